/*
 * Checks calendar arithmetic and two date readers, the second of which also takes compact and ISO
 * week forms. Results are mostly compared as the text iso() prints, so a mismatch can come from
 * the reader or from the printer.
 */
#include "engine/core/date.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(DateTest, IsoRoundTripAndValidity) {
  EXPECT_EQ(iso(*parse_iso_date("2024-02-29")), "2024-02-29");
  EXPECT_FALSE(parse_iso_date("2023-02-29").has_value());
  EXPECT_FALSE(parse_iso_date("2024-2-29").has_value());
  EXPECT_FALSE(make_date(2024, 13, 1).has_value());
  EXPECT_EQ(iso_month(*make_date(2024, 3, 5)), "2024-03");
  EXPECT_EQ(iso(add_days(*make_date(2024, 12, 31), 1)), "2025-01-01");
  // The start day is not counted: 31 days of January plus 29 of February in a leap year give 60.
  EXPECT_EQ(days_between(*make_date(2024, 1, 1), *make_date(2024, 3, 1)), 60);
  EXPECT_EQ(last_day_of_month(2023, 2), 28u);
}

TEST(DateTest, WholeTextIso8601Dates) {
  struct Case {
    const char* text;
    const char* date;  // nullptr: refused
  };
  // Week 1 of 2024 starts on Monday 1 January, so W05 starts 28 days later, on 29 January, and its
  // day 3 is the 31st. A week without a day means its Monday. Around New Year the calendar year
  // can differ from the week year.
  const Case cases[] = {
      {"2024-03-15", "2024-03-15"},
      {"20240315", "2024-03-15"},
      {"2024-W05", "2024-01-29"},
      {"2024W05", "2024-01-29"},
      {"2024-W05-3", "2024-01-31"},
      {"2024W053", "2024-01-31"},
      {"2020-W53-7", "2021-01-03"},
      {"2020-W01-1", "2019-12-30"},
      {"0001-01-01", "0001-01-01"},
      {"9999-12-31", "9999-12-31"},
      {"2021-W53", nullptr},  // 2021 has 52 ISO weeks
      {"2024-W05-8", nullptr},
      {"2024-W05-0", nullptr},
      {"2024-W00", nullptr},
      {"2024-02-30", nullptr},
      {"20240230", nullptr},
      {"0000-01-01", nullptr},
      {"2024-075", nullptr},  // ordinal dates are not read
      {"2024075", nullptr},
      {"2024-03", nullptr},
      {"202403", nullptr},
      {"+2024-03-15", nullptr},
      {"12024-03-15", nullptr},
      {"2024-03-15T10:00", nullptr},
      {" 2024-03-15", nullptr},
      {"2024-03-15 ", nullptr},
      {"2024-0315", nullptr},
      {"2024W05-3", nullptr},
      {"2024-w05", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Date> date = parse_iso8601_date(c.text);
    if (c.date == nullptr) {
      EXPECT_FALSE(date.has_value());
    } else {
      // Ends the test here, since the next line would dereference an empty optional.
      ASSERT_TRUE(date.has_value());
      EXPECT_EQ(iso(*date), c.date);
    }
  }
}

}  // namespace
}  // namespace cw
