/*
 * Rewrites a finished reply in place so that it leaves gzipped, or plain where the client does not
 * take gzip. The reply's size, existing encoding and media type are tested first, and only then
 * are the client's accepted encodings read. The resulting bytes move into a shared buffer that a
 * content provider sends. It has to run after the route has filled the body; a reply that already
 * streams from a provider has an empty body and passes unchanged. No state is kept between calls.
 */
#include "app/service/reply_compression.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

#include <httplib.h>

#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr std::array<std::string_view, 5> COMPRESSIBLE_APPLICATION_TYPES = {
    "application/json", "application/javascript", "application/xml", "application/manifest+json", "image/svg+xml"};

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A weight of "0", "0.0" or "0.000" refuses; any other digit takes.
bool weight_above_zero(std::string_view parameters) {
  std::size_t at = 0;
  while (at <= parameters.size()) {
    const std::size_t end = std::min(parameters.find(';', at), parameters.size());
    const std::string_view parameter = trimmed(parameters.substr(at, end - at));
    // The first "q" decides: "q=0.5" holds a 5 and takes, while "q=" holds no digit and refuses.
    // With no "q" at all the coding is taken.
    if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
      const std::string_view value = trimmed(parameter.substr(2));
      return value.find_first_of("123456789") != std::string_view::npos;
    }
    at = end + 1;
  }
  return true;
}

}  // namespace

// Gzip by name and "*" are kept apart so that the name wins in either order: "gzip;q=0, *" is
// refused, "br, *;q=0.5" is taken, and an empty value takes nothing.
bool accepts_gzip(std::string_view accept_encoding) {
  std::optional<bool> named;
  std::optional<bool> any;
  std::size_t at = 0;
  while (at <= accept_encoding.size()) {
    const std::size_t end = std::min(accept_encoding.find(',', at), accept_encoding.size());
    const std::string_view item = accept_encoding.substr(at, end - at);
    const std::size_t semicolon = std::min(item.find(';'), item.size());
    const std::string coding = to_lower(trimmed(item.substr(0, semicolon)));
    // Without a semicolon the start is held to the item's end, because substr throws past it; the
    // empty parameters then count as taken.
    const bool taken = weight_above_zero(item.substr(std::min(semicolon + 1, item.size())));
    // One refusal among repeated names stands: "gzip, x-gzip;q=0" is refused.
    if (coding == "gzip" || coding == "x-gzip") named = named.value_or(true) && taken;
    if (coding == "*") any = taken;
    at = end + 1;
  }
  return named.value_or(any.value_or(false));
}

bool compressible_type(std::string_view content_type) {
  const std::string media = to_lower(trimmed(content_type.substr(0, std::min(content_type.find(';'), content_type.size()))));
  if (media.starts_with("text/")) return media != "text/event-stream";
  return std::find(COMPRESSIBLE_APPLICATION_TYPES.begin(), COMPRESSIBLE_APPLICATION_TYPES.end(), media) !=
         COMPRESSIBLE_APPLICATION_TYPES.end();
}

std::string gzip_bytes(std::string_view bytes, int level) {
  z_stream stream{};
  // 15 window bits, plus 16 for the gzip wrapper.
  if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("the reply could not be compressed");
  // The bound is zlib's worst case for this input, so a single finishing call has room for the
  // whole output.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int done = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Tested after deflateEnd, so the compressor's memory is released on failure too.
  if (done != Z_STREAM_END) throw std::runtime_error("the reply could not be compressed");
  return out;
}

void compress_reply(const httplib::Request& request, httplib::Response& response) {
  if (response.body.size() < COMPRESS_FROM_BYTES || response.has_header("Content-Encoding")) return;
  const std::string type = response.get_header_value("Content-Type");
  if (!compressible_type(type)) return;
  // Repeated headers are joined into one list, "gzip" and "br" becoming "gzip,br,". The empty item
  // after the last comma names no coding.
  std::string offered;
  for (std::size_t index = 0; index < request.get_header_value_count("Accept-Encoding"); ++index)
    offered += request.get_header_value("Accept-Encoding", index) + ",";
  auto body = std::make_shared<std::string>();
  if (accepts_gzip(offered)) {
    *body = gzip_bytes(response.body);
    response.set_header("Content-Encoding", "gzip");
  } else {
    body->swap(response.body);
  }
  // Frees the uncompressed text before sending starts, so a slow client does not hold both copies
  // in memory.
  response.body.clear();
  response.body.shrink_to_fit();
  // Set on the plain reply as well, so that a cache keeps the two forms apart.
  response.set_header("Vary", "Accept-Encoding");
  // Setting the provider adds the type again, and headers may repeat, so the old one goes first.
  response.headers.erase("Content-Type");
  response.set_content_provider(body->size(), type,
                                [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                  return true;
                                });
}

}  // namespace cw
