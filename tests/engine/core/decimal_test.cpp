/*
 * Checks a decimal type that carries its number of places: arithmetic, hashing, reading, rounding,
 * division and printing. Results are mostly compared as text, because equality ignores trailing
 * zeros and would not notice a wrong scale. The optional-returning readers report refused text as
 * empty, while from_text throws. Where small results would print with an exponent, the cases use
 * plain() instead of to_string().
 */
#include "engine/core/decimal.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/errors.h"

namespace cw {
namespace {

TEST(DecimalTest, AddsExactlyAndKeepsTheLargerScale) {
  EXPECT_EQ((Decimal::from_text("12.5") + Decimal::from_text("7.25")).to_string(), "19.75");
  // A zero still brings its scale: 0.00 has two places, so the sum has two as well.
  EXPECT_EQ((Decimal::from_parts(0, 2) + Decimal::from_text("12.5")).to_string(), "12.50");
  EXPECT_EQ((Decimal::from_text("0.10") - Decimal::from_text("0.3")).to_string(), "-0.20");
}

TEST(DecimalTest, EqualityAndHashAreByValue) {
  const Decimal a = Decimal::from_text("12.5");
  const Decimal b = Decimal::from_text("12.50");
  EXPECT_EQ(a, b);
  // Values that compare equal must hash alike, or the set below could keep 12.5 and 12.50 as two
  // entries.
  EXPECT_EQ(std::hash<Decimal>{}(a), std::hash<Decimal>{}(b));
  EXPECT_EQ(b.to_string(), "12.50");
  std::unordered_set<Decimal> set{a, b};
  EXPECT_EQ(set.size(), 1u);
  EXPECT_LT(Decimal::from_text("-1"), Decimal::from_text("0.001"));
  EXPECT_GT(Decimal::from_text("100.0"), Decimal::from_text("99.999"));
}

TEST(DecimalTest, NegatingZeroNeverGivesMinusZero) {
  EXPECT_EQ((-Decimal::from_text("0.00")).to_string(), "0.00");
  EXPECT_EQ(Decimal::from_text("-0.00").to_string(), "0.00");
  EXPECT_EQ((-Decimal::from_text("1.50")).to_string(), "-1.50");
  EXPECT_EQ(Decimal::from_text("-1.50").abs().to_string(), "1.50");
}

TEST(DecimalTest, ParsesPrintedDigitsOnly) {
  struct Case {
    const char* text;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {"1234.50", "1234.50"},
      {"+3", "3"},
      {".5", "0.5"},
      {"7.", "7"},
      {"\xd9\xa1\xd9\xa2.\xd9\xa5", "12.5"},  // Arabic-Indic digits read by value
      {"", nullptr},
      {"-", nullptr},
      {"1,234.50", nullptr},
      {"1.2.3", nullptr},
      {" 1", nullptr},
      {"1e5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = Decimal::parse(c.text);
    if (c.expected == nullptr) {
      EXPECT_FALSE(value.has_value());
    } else {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(value->to_string(), c.expected);
    }
  }
  EXPECT_THROW(Decimal::from_text("abc"), InvalidValue);
}

TEST(DecimalTest, NumbersReadWithExponentsWithinWhatTheTypeHolds) {
  struct Case {
    const char* text;
    const char* plain;  // nullptr: not a number
  };
  // The exponent shifts the places: 1.50e1 has two places less one, giving 15.0, and -2.5E-1 has
  // one plus one, giving -0.25. Places stop at zero, so 1E+2 is written out as 100. The smallest
  // step held is 1E-34, so 1E-35 is refused rather than rounded to zero. A zero is accepted
  // whatever its large positive exponent. Outer spaces are allowed here, unlike in parse.
  const Case cases[] = {
      {"1E+2", "100"},
      {"1E-7", "0.0000001"},
      {" 12.50 ", "12.50"},
      {"1.50e1", "15.0"},
      {"-2.5E-1", "-0.25"},
      {"+7", "7"},
      {"0E+999999999", "0"},
      {"1E-34", "0.0000000000000000000000000000000001"},
      {"NaN", nullptr},
      {"Infinity", nullptr},
      {"-inf", nullptr},
      {"1E-35", nullptr},
      {"1E+40", nullptr},
      {"1E-999999999", nullptr},
      {"1E", nullptr},
      {"E5", nullptr},
      {"1,5", nullptr},
      {"", nullptr},
      {"123456789012345678901234567890123456789012", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = Decimal::parse_number(c.text);
    if (c.plain == nullptr) {
      EXPECT_FALSE(value.has_value());
    } else {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(value->plain(), c.plain);
    }
  }
  // The statement grammars' reading stays without exponents.
  EXPECT_FALSE(Decimal::parse("1E+2").has_value());
}

TEST(DecimalTest, OverflowThrows) {
  const Decimal big = Decimal::from_text("99999999999999999999999999999999999999");
  EXPECT_THROW(big + Decimal::from_text("1"), OverflowError);
  // This one fails while the text is read, before any arithmetic.
  EXPECT_THROW(Decimal::from_text("999999999999999999999999999999999999999"), OverflowError);
}

TEST(DecimalTest, RescalesOnlyWithoutLoss) {
  EXPECT_EQ(Decimal::from_text("12.5").rescaled(2)->to_string(), "12.50");
  // Only a trailing zero is dropped here; taking 12.505 to two places would lose its 5, so that
  // gives no value.
  EXPECT_EQ(Decimal::from_text("12.50").rescaled(1)->to_string(), "12.5");
  EXPECT_FALSE(Decimal::from_text("12.505").rescaled(2).has_value());
}

TEST(DecimalTest, RoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int places;
    const char* rounded;
  };
  // The dropped digits are judged together: 0.5249999 is below half and gives 0.52, while rounding
  // digit by digit would pass through 0.525 and reach 0.53. An exact half moves away from zero on
  // both sides, and -0.004 loses its sign when it becomes zero.
  const Case cases[] = {
      {"425.238", 2, "425.24"},   {"0.525", 2, "0.53"},       {"0.5249999", 2, "0.52"},
      {"-0.525", 2, "-0.53"},     {"-0.5249", 2, "-0.52"},    {"-0.004", 2, "0.00"},
      {"2.5", 0, "3"},            {"-2.5", 0, "-3"},          {"1.4999", 0, "1"},
      {"12.5", 2, "12.50"},       {"7", 2, "7.00"},           {"0.995", 2, "1.00"},
      {"99.995", 2, "100.00"},    {"1.000000000000000000000000000005", 29, "1.00000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    const Decimal rounded = Decimal::from_text(c.value).rounded_half_up(c.places);
    EXPECT_EQ(rounded.to_string(), c.rounded) << c.value << " to " << c.places;
    EXPECT_EQ(rounded.scale(), c.places) << c.value;
  }
  EXPECT_THROW(Decimal::from_text("1.5").rounded_half_up(-1), InvalidValue);
  EXPECT_THROW(Decimal::from_text("1.5").rounded_half_up(Decimal::kMaxScale + 1), InvalidValue);
  // The value would not change, but two added places need two more digits than the type can hold.
  EXPECT_THROW(Decimal::from_text("99999999999999999999999999999999999999").rounded_half_up(2), OverflowError);
}

TEST(DecimalTest, DividesToTwentyEightSignificantDigits) {
  struct Case {
    const char* dividend;
    const char* divisor;
    const char* quotient;  // Python's decimal module at its default precision
  };
  // For exact quotients, 14.6900 / 1.13 keeps 4 - 2 = 2 places, and 1 / 4 takes the two it needs
  // beyond zero. For ties, the 28 digits kept from the number ending in 7850 end in an even 8 and
  // stay, while those from 7950 end in 9 and go up to 80. This differs from rounded_half_up, which
  // sends every half away from zero. In the last case 28 digits would need 36 places, so it stops
  // at 34 with 26 threes.
  const Case cases[] = {
      {"1", "3", "0.3333333333333333333333333333"},
      {"2", "3", "0.6666666666666666666666666667"},  // the 29th digit rounds up
      {"-2", "3", "-0.6666666666666666666666666667"},
      {"0.65", "1.13", "0.5752212389380530973451327434"},
      {"1", "4", "0.25"},
      // An exact quotient keeps the dividend's places less the divisor's.
      {"10.00", "2", "5.00"},
      {"14.6900", "1.13", "13.00"},
      {"1.0", "0.5", "2"},
      {"5", "-0.25", "-20"},
      {"0", "5.00", "0"},
      // Ties at the 29th digit go to the even digit.
      {"123456789012345678901234567850", "1", "123456789012345678901234567800"},
      {"123456789012345678901234567950", "1", "123456789012345678901234568000"},
      {"123456789012345678901234567890", "1", "123456789012345678901234567900"},
      // Rounding up past the last nine keeps 28 digits.
      {"9.9999999999999999999999999999", "1", "10.00000000000000000000000000"},
      {"0.0001", "3", "0.00003333333333333333333333333333"},
      // Past the places this type holds, the quotient is rounded there.
      {"0.00000001", "3", "0.0000000033333333333333333333333333"},
  };
  for (const Case& c : cases) {
    const Decimal quotient = Decimal::from_text(c.dividend).divided_by(Decimal::from_text(c.divisor));
    EXPECT_EQ(quotient.plain(), c.quotient) << c.dividend << " / " << c.divisor;
  }
  EXPECT_THROW(Decimal::from_int(1).divided_by(Decimal::from_text("0.00")), InvalidValue);
  // Both operands fit on their own; it is the quotient that grows too large.
  EXPECT_THROW(Decimal::from_text("100000000000").divided_by(Decimal::from_text("0.000000000000000000000000000001")),
               OverflowError);
}

TEST(DecimalTest, TextFollowsPythonStr) {
  // The exponent form starts when the first significant digit lies beyond the sixth place:
  // 0.000001 is still written out, 0.0000001 is not.
  EXPECT_EQ(Decimal::from_text("0.0000001").to_string(), "1E-7");
  EXPECT_EQ(Decimal::from_text("0.000001").to_string(), "0.000001");
  EXPECT_EQ(Decimal::from_text("0.0000001").plain(), "0.0000001");
  EXPECT_EQ(Decimal::from_text("0.05").to_string(), "0.05");
}

}  // namespace
}  // namespace cw
