/*
 * Pins the Unicode helpers on characters where ASCII rules give a different answer, such as
 * superscripts, sharp s and wide spaces.
 */
#include "engine/core/unicode.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(UnicodeTest, Properties) {
  EXPECT_EQ(general_category(U'A'), "Lu");
  EXPECT_EQ(general_category(U'\u00a0'), "Zs");
  EXPECT_EQ(numeric_type(U'\u00b2'), "Digit");
  EXPECT_EQ(numeric_type(U'\u00bd'), "Numeric");
  EXPECT_EQ(decimal_digit_value(U'\u0663'), 3);
  // Superscript two is a digit to is_digit but has no decimal value, so it must give -1 and not 2.
  EXPECT_EQ(decimal_digit_value(U'\u00b2'), -1);
  EXPECT_TRUE(is_digit(U'\u00b2'));
  EXPECT_TRUE(is_alpha(U'\u00e9'));
  EXPECT_FALSE(is_alpha(U'1'));
}

TEST(UnicodeTest, CaseMappingIsFull) {
  // The literal is split because the hex escape would otherwise swallow the e as a third digit.
  EXPECT_EQ(case_fold("Stra\xc3\x9f" "e"), "strasse");
  EXPECT_EQ(to_upper("stra\xc3\x9f" "e"), "STRASSE");
  EXPECT_EQ(to_lower("CAF\xc3\x89"), "caf\xc3\xa9");
}

TEST(UnicodeTest, WhitespaceHelpers) {
  EXPECT_EQ(strip("\xc2\xa0 a b\t\n"), "a b");
  EXPECT_EQ(collapse_whitespace("  a \xe3\x80\x80  b "), "a b");
  // U+001F separates words too, and the double space adds no empty part: a, b, c.
  const auto parts = split_whitespace("a\x1f" "b  c");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], "b");
  EXPECT_EQ(code_point_count("caf\xc3\xa9"), 4u);
  EXPECT_FALSE(is_valid_utf8("\xc3"));
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(UnicodeTest, CompatibilityDecompositionAndCombiningClasses) {
  EXPECT_EQ(nfkd("Café"), "Cafe\u0301");
  EXPECT_EQ(nfkd("ﬁ①"), "fi1");
  EXPECT_EQ(nfkd("Ø"), "Ø");
  EXPECT_EQ(combining_class(U'\u0301'), 230);
  EXPECT_EQ(combining_class(U'\u0327'), 202);
  EXPECT_EQ(combining_class(U'e'), 0);
}

}  // namespace
}  // namespace cw
