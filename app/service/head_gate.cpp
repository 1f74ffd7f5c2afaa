#include "app/service/head_gate.h"

#include <algorithm>

#include "app/service/http_error.h"
#include "engine/core/json.h"

namespace cw {
namespace {

bool is_space_or_tab(char c) { return c == ' ' || c == '\t'; }

// A control character other than the tab, which a field value may hold.
bool holds_control(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
  });
}

bool same_name(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
  }
}

}  // namespace

HeadReader::State HeadReader::feed(std::string_view bytes) {
  if (state_ != State::kReading) {
    bytes_.append(bytes);
    return state_;
  }
  bytes_.append(bytes);
  while (state_ == State::kReading) {
    const std::size_t end = bytes_.find('\n', scanned_);
    if (end == std::string::npos) break;
    const std::string_view text(bytes_.data() + scanned_, end - scanned_);
    scanned_ = end + 1;
    if (scanned_ > MAX_HEAD_BYTES) {
      refuse(431, status_sentence(431));
      break;
    }
    // Only CRLF ends a line; the transport would skip a line ending in LF alone.
    if (text.empty() || text.back() != '\r') {
      refuse(400, status_sentence(400));
      break;
    }
    line(text.substr(0, text.size() - 1));
  }
  // Still reading: every byte so far belongs to the head.
  if (state_ == State::kReading && bytes_.size() > MAX_HEAD_BYTES) refuse(431, status_sentence(431));
  return state_;
}

void HeadReader::line(std::string_view text) {
  if (!request_line_seen_) {
    // The transport judges the request line itself.
    request_line_seen_ = true;
    return;
  }
  if (text.empty()) {
    if (!host_) return refuse(403, NOT_AVAILABLE);
    state_ = State::kComplete;
    return;
  }
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon == std::string_view::npos ? 0 : colon);
  // No name, a folded line, or space before the colon: not a header line.
  if (colon == std::string_view::npos || name.empty() ||
      std::any_of(name.begin(), name.end(), [](char c) { return is_space_or_tab(c) || holds_control({&c, 1}); }))
    return refuse(400, status_sentence(400));
  std::string_view value = text.substr(colon + 1);
  while (!value.empty() && is_space_or_tab(value.front())) value.remove_prefix(1);
  while (!value.empty() && is_space_or_tab(value.back())) value.remove_suffix(1);
  if (holds_control(value)) return refuse(400, status_sentence(400));
  fields_.emplace_back(name, value);
  if (same_name(name, "Host")) {
    // One Host only: two could be read differently by two readers.
    if (host_) return refuse(400, status_sentence(400));
    host_ = std::string(value);
    if (!policy_.hosts.contains(*host_)) return refuse(403, NOT_AVAILABLE);
  } else if (same_name(name, "Origin")) {
    if (origin_) return refuse(400, status_sentence(400));
    origin_ = std::string(value);
    // An Origin, empty or not, must be one of the service's own.
    if (!policy_.origins.contains(*origin_)) return refuse(403, NOT_AVAILABLE);
  }
}

void HeadReader::refuse(int status, std::string_view detail) {
  state_ = State::kRefused;
  refusal_ = Refusal{status, detail};
}

std::string refusal_reply(int status, std::string_view detail) {
  const std::string body = json_text(Json{{"detail", std::string(detail)}});
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason_phrase(status)) + "\r\n";
  for (const auto& [name, value] : SECURITY_HEADERS) reply += std::string(name) + ": " + std::string(value) + "\r\n";
  reply += "Connection: close\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  return reply;
}

}  // namespace cw
