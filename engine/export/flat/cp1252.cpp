/*
 * Encodes UTF-8 text in Windows-1252, one byte per character, and gives no text at all if a single
 * character has no byte. Callers can therefore use it as a test as well as a conversion.
 */
#include "engine/export/flat/cp1252.h"

#include <array>

#include "engine/core/unicode.h"

namespace cw {
namespace {

// Bytes 0x80 to 0x9F; zero where the code page defines no character.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> byte_of(char32_t c) {
  // Outside 0x80 to 0x9F the byte equals the code point, so U+00E9 becomes 0xE9.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t at = 0; at < kHighControls.size(); ++at) {
    // The position gives the byte: U+2019 is entry 18, counted from zero, so it becomes 0x80 + 18
    // = 0x92.
    if (kHighControls[at] != 0 && kHighControls[at] == c) return static_cast<char>(0x80 + at);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> encode_cp1252(std::string_view text) {
  std::string bytes;
  for (const char32_t c : to_code_points(text)) {
    const std::optional<char> byte = byte_of(c);
    if (!byte) return std::nullopt;
    bytes += *byte;
  }
  return bytes;
}

}  // namespace cw
