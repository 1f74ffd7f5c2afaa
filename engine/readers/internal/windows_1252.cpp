// The Windows-1252 code page as the Unicode consortium maps it: 0x80 to 0x9F differ
// from Latin-1, and five of those bytes have no character at all.
#include <array>
#include <string>

#include "engine/core/unicode.h"
#include "engine/readers/internal/csv.h"

namespace cw::internal {
namespace {

constexpr char32_t kUndefined = 0xFFFFFFFF;

constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,  // 0x88
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,  // 0x98
};

constexpr std::array<char32_t, 256> build_table() {
  std::array<char32_t, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) table[byte] = static_cast<char32_t>(byte);
  for (std::size_t index = 0; index < kHighControls.size(); ++index) table[0x80 + index] = kHighControls[index];
  return table;
}

constexpr std::array<char32_t, 256> kWindows1252 = build_table();
static_assert(kWindows1252[0x80] == 0x20AC && kWindows1252[0x81] == kUndefined && kWindows1252[0xE9] == 0xE9);

}  // namespace

std::optional<std::string> decode_windows_1252(std::string_view bytes, bool replace_undefined) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 2);
  for (const char byte : bytes) {
    char32_t code_point = kWindows1252[static_cast<unsigned char>(byte)];
    if (code_point == kUndefined) {
      if (!replace_undefined) return std::nullopt;
      code_point = 0xFFFD;
    }
    if (code_point < 0x80) {
      text.push_back(static_cast<char>(code_point));
    } else {
      text += encode_utf8(code_point);
    }
  }
  return text;
}

}  // namespace cw::internal
