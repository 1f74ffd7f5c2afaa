/*
 * Tests the conversions behind the workbook cells one by one, without building a file. They cover
 * writing a number or cell value as text, telling date formats from number formats, and turning a
 * serial number into a date or time.
 */
#include "engine/readers/internal/xlsx_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cw::internal {
namespace {

Date day(int year, unsigned month, unsigned d) { return *make_date(year, month, d); }

// Whole values keep a ".0" up to 1e15, while 1e16 goes over to an exponent; at the small end
// 0.00001 is still written out and 1.5e-7 is not. The longest case needs 17 digits to give the
// same double back.
TEST(XlsxValuesTest, FloatsAreTheirShortestDecimalNeverRounded) {
  const struct {
    double value;
    std::string_view text;
  } cases[] = {
      {1234.5, "1234.5"},  {100.0, "100.0"},   {0.1, "0.1"},         {0.00001, "0.00001"},
      {0.000025, "0.000025"}, {1.5e-7, "1.5E-7"}, {1e16, "1E+16"},   {-12.25, "-12.25"},
      {1e15, "1000000000000000.0"}, {123456789012345678.0, "1.2345678901234568E+17"}, {0.0, "0.0"},
      {1234.5678, "1234.5678"},  // no rounding to cents
      {0.0001, "0.0001"},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(std::string(example.text));
    EXPECT_EQ(float_text(example.value), example.text);
  }
}

// A date-time at midnight shows its date alone. Microseconds appear only when they are not zero,
// padded to six digits: 250 becomes ".000250".
TEST(XlsxValuesTest, DisplayOfEachKind) {
  EXPECT_EQ(display(EmptyCell{}), "");
  EXPECT_EQ(display(DateTime{.date = day(2024, 3, 31), .time = {}}), "2024-03-31");
  EXPECT_EQ(display(DateTime{.date = day(2024, 3, 31), .time = {.hour = 14, .minute = 5}}), "2024-03-31T14:05:00");
  EXPECT_EQ(display(DateTime{.date = day(2024, 3, 31), .time = {.second = 1, .microsecond = 500000}}),
            "2024-03-31T00:00:01.500000");
  EXPECT_EQ(display(day(2024, 1, 5)), "2024-01-05");
  EXPECT_EQ(display(std::string("  padded\t")), "padded");
  EXPECT_EQ(display(WholeNumber{"-12"}), "-12");
  EXPECT_EQ(display(true), "True");
  EXPECT_EQ(display(false), "False");
  EXPECT_EQ(display(TimeOfDay{.hour = 9, .minute = 30}), "09:30:00");
  EXPECT_EQ(display(TimeOfDay{.hour = 9, .microsecond = 250}), "09:00:00.000250");
}

// Letters such as d or y count only where they stand for a date part: not in quotes, after a
// backslash or in a colour like [Red]. The bracketed [h] does count.
TEST(XlsxValuesTest, DateFormatsAreToldFromNumberFormats) {
  const struct {
    std::string_view code;
    bool date;
  } cases[] = {
      {"yyyy-mm-dd", true},       {"d-mmm-yy", true},   {"h:mm AM/PM", true}, {"[h]:mm", true},
      {"General", false},         {"0.00", false},      {"#,##0.00", false},  {"[Red]0.00", false},
      {"\"Days\" 0", false},      {"0.00;[Red]yyyy", false},  // only the first section counts
      {"\\d0", false},            // an escaped letter shows no date
      {"[$-409]mmmm d", true},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(std::string(example.code));
    EXPECT_EQ(is_date_format(example.code), example.date);
  }
  // The brackets alone mark an elapsed time; the same codes without them are a time of day.
  EXPECT_TRUE(is_duration_format("[h]:mm:ss"));
  EXPECT_FALSE(is_duration_format("h:mm:ss"));
}

// The first two serials lie 1462 days apart and name the same day in the two systems. A serial
// below one has no date, so 0.75 of 24 hours gives 18:00 alone.
TEST(XlsxValuesTest, SerialsInBothDateSystems) {
  EXPECT_EQ(from_serial(45382, false), XlsxValue(DateTime{.date = day(2024, 3, 31), .time = {}}));
  EXPECT_EQ(from_serial(43920, true), XlsxValue(DateTime{.date = day(2024, 3, 31), .time = {}}));
  EXPECT_EQ(from_serial(0.75, false), XlsxValue(TimeOfDay{.hour = 18}));
  // Serials before 1 March 1900 in the 1900 system: 1 is 1 January 1900.
  EXPECT_EQ(from_serial(1, false), XlsxValue(DateTime{.date = day(1900, 1, 1), .time = {}}));
  // The 1900 system counts a 29 February 1900 that never was, as serial 60. So 1 March is 61,
  // although it was the sixtieth day of the year.
  EXPECT_EQ(from_serial(61, false), XlsxValue(DateTime{.date = day(1900, 3, 1), .time = {}}));
  // A serial far beyond the calendar, or one that is not a number, gives no value instead of a
  // wrong date.
  EXPECT_EQ(from_serial(1e9, false), std::nullopt);
  EXPECT_EQ(from_serial(std::nan(""), false), std::nullopt);
}

}  // namespace
}  // namespace cw::internal
