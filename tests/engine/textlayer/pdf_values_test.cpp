/*
 * Compares content_number with std::from_chars by bit pattern, so a wrong last digit or a lost
 * sign on zero fails. A fixed list covers signs, bare points, long digit strings and malformed
 * text; a seeded generator then adds 20000 short decimals. Both tests take library_bits as their
 * reference.
 */
#include "engine/textlayer/internal/pdf_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace cw {
namespace {

// The library's own reading of a number, which the shortcut for short decimals must
// match to the bit (a negative zero included).
std::uint64_t library_bits(std::string_view text) {
  // std::from_chars rejects a leading plus, so one is dropped first; "+-5" therefore reads as -5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters are ignored, so "12abc" gives 12, while text with no leading number gives
  // positive zero.
  return std::bit_cast<std::uint64_t>(error == std::errc() ? value : 0.0);
}

TEST(ContentNumber, ReadsAsTheLibraryDoes) {
  for (const std::string_view text :
       {"0", "72", "-12", "+3.25", "0.5", ".5", "-.5", "5.", "-0", "-0.0", "+0", "612.0000", "0.1", "0.3",
        "123456789012345", "12345678901234.5", ".000000000000001", "1234567890123456", "9007199254740993",
        "0.1000000000000000055511151231257827", "1.2.3", "12abc", "1e5", "-", ".", "+", "", "--5", "+-5",
        "1,5", "\xc2\xbd"}) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(content_number(text)), library_bits(text));
  }
}

TEST(ContentNumber, ShortDecimalsAtRandomReadAsTheLibraryDoes) {
  std::mt19937_64 random(20261220);
  for (int round = 0; round < 20000; ++round) {
    std::string text = random() % 3 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 17);
    // Ranges from -1 (no point) to digits (point last): for 3 digits, -1 to 3.
    const int point = static_cast<int>(random() % static_cast<std::uint64_t>(digits + 2)) - 1;
    for (int index = 0; index < digits; ++index) {
      if (index == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (point == digits) text += '.';
    SCOPED_TRACE(text);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(content_number(text)), library_bits(text));
  }
}

}  // namespace
}  // namespace cw
