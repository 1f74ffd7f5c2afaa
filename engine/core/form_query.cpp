/*
 * Splits a raw query into pairs, then decodes each name and value separately, so an escaped "&" or
 * "=" stays part of the text.
 */
#include "engine/core/form_query.h"

#include "engine/core/unicode.h"

namespace cw {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Both hex digits must be present; otherwise the "%" is kept as an ordinary character, as in "%4".
bool escape_at(std::string_view raw, std::size_t pos) {
  return raw[pos] == '%' && pos + 2 < raw.size() && hex_value(raw[pos + 1]) >= 0 && hex_value(raw[pos + 2]) >= 0;
}

std::string form_text(std::string_view raw) {
  std::string out;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    if (!escape_at(raw, pos)) {
      const auto byte = static_cast<unsigned char>(raw[pos]);
      out += byte == '+' ? std::string(" ") : encode_utf8(byte);
      ++pos;
      continue;
    }
    // Adjacent escapes are joined before decoding because one character may span several: "%C3%A9"
    // is a single é. An escaped "%2B" stays a plus.
    std::string escaped;
    while (pos < raw.size() && escape_at(raw, pos)) {
      escaped.push_back(static_cast<char>(hex_value(raw[pos + 1]) * 16 + hex_value(raw[pos + 2])));
      pos += 3;
    }
    for (std::size_t at = 0; at < escaped.size();) {
      const auto [code_point, length] = decode_utf8(escaped, at);
      out += encode_utf8(code_point);
      at += length;
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::vector<std::string>> form_query(std::string_view raw) {
  std::map<std::string, std::vector<std::string>> values;
  while (true) {
    const std::size_t amp = raw.find('&');
    const std::string_view pair = raw.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // "a=&b=1" keeps only b, while "=x" is kept under an empty name.
    if (equals != std::string_view::npos && equals + 1 < pair.size())
      values[form_text(pair.substr(0, equals))].push_back(form_text(pair.substr(equals + 1)));
    if (amp == std::string_view::npos) return values;
    raw.remove_prefix(amp + 1);
  }
}

}  // namespace cw
