#pragma once
// The service compresses its own replies. The transport, left to itself, uses
// brotli at its slowest setting whenever the client offers it (and browsers
// always do): a 150-page run's reply of 15 MB took 81 s to compress. Fast gzip
// takes a fraction of a second and still shrinks the JSON to about a tenth.
#include <cstddef>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace cw {

// Replies smaller than this go as they are: a packet's worth gains nothing.
inline constexpr std::size_t COMPRESS_FROM_BYTES = 1400;
// zlib's fastest level: most of the size gone at many times level 6's speed.
inline constexpr int GZIP_LEVEL = 1;

// Whether an Accept-Encoding value takes gzip: "gzip" (or "x-gzip") or "*"
// listed with a weight above zero, gzip not refused by name.
bool accepts_gzip(std::string_view accept_encoding);

// Media types worth compressing: text and the JSON and XML the routes write.
bool compressible_type(std::string_view content_type);

// Gzip-compresses a reply the route gave whole when the client takes it and it
// is worth it, and hands every reply of a compressible type to the transport as
// a body of known length, which the transport sends as it is.
void compress_reply(const httplib::Request& request, httplib::Response& response);

// The bytes as one gzip member at `level`.
std::string gzip_bytes(std::string_view bytes, int level = GZIP_LEVEL);

}  // namespace cw
