/*
 * Pins the month lists that are built from "YYYY-MM" text. Ranges include both ends, stop after 36
 * months and stay within the years 0001 to 9999. Text that is not a month raises InvalidValue,
 * while a well-formed start that cannot give a list yields an empty one, so a caller has to handle
 * both.
 */
#include "engine/readiness/readiness/months.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace cw::readiness {
namespace {

using Months = std::vector<std::string>;

// With "2024-02-30" as the last month, "2024-02" sorts before it and is listed, while "2024-03"
// sorts after it and ends the list.
TEST(MonthsBetween, ListsAtMostThirtySixMonthsFromTheFirst) {
  const struct {
    const char* name;
    const char* first;
    const char* last;
    Months expected;
  } cases[] = {
      {"one month", "2024-03", "2024-03", {"2024-03"}},
      {"across a year end", "2024-11", "2025-02", {"2024-11", "2024-12", "2025-01", "2025-02"}},
      {"first after last", "2024-05", "2024-04", {}},
      {"last is only compared as text", "2024-01", "2024-02-30", {"2024-01", "2024-02"}},
      // The last year a month is written in: nothing runs on into a fifth digit.
      {"the last two months there are", "9999-11", "9999-12", {"9999-11", "9999-12"}},
      {"the very last month", "9999-12", "9999-12", {"9999-12"}},
      {"into the last year", "9998-12", "9999-01", {"9998-12", "9999-01"}},
      {"the first months there are", "0001-01", "0001-02", {"0001-01", "0001-02"}},
  };
  for (const auto& c : cases) EXPECT_EQ(months_between(c.first, c.last), c.expected) << c.name;

  // Forty months asked for: the first 36, from the first on, no error.
  const Months cut = months_between("2021-01", "2024-04");
  // Three full years are kept and the four months of 2024 are dropped. The assert stops the test
  // here on a wrong size, before the lines below index into the list.
  ASSERT_EQ(cut.size(), 36u);
  EXPECT_EQ(cut.front(), "2021-01");
  EXPECT_EQ(cut[11], "2021-12");
  EXPECT_EQ(cut[12], "2022-01");
  EXPECT_EQ(cut.back(), "2023-12");
}

TEST(YearMonths, TwelveMonthsFromAnyStart) {
  EXPECT_EQ(year_months("2024-01"), (Months{"2024-01", "2024-02", "2024-03", "2024-04", "2024-05", "2024-06",
                                            "2024-07", "2024-08", "2024-09", "2024-10", "2024-11", "2024-12"}));
  EXPECT_EQ(year_months("2024-04"), (Months{"2024-04", "2024-05", "2024-06", "2024-07", "2024-08", "2024-09",
                                            "2024-10", "2024-11", "2024-12", "2025-01", "2025-02", "2025-03"}));
  // The latest start that still has twelve months: one month on, the list would need a month in
  // year 10000.
  const Months last_year = year_months("9999-01");
  ASSERT_EQ(last_year.size(), 12u);
  EXPECT_EQ(last_year.front(), "9999-01");
  EXPECT_EQ(last_year.back(), "9999-12");
  EXPECT_EQ(year_months("0001-01").front(), "0001-01");
}

TEST(YearMonths, NoneForAYearThatWouldRunPastTheLastYear) {
  // The year 0000 lies below the first year and gets the same empty list. There is no shortened
  // list and no error.
  for (const char* start : {"9999-02", "9999-12", "0000-01"}) EXPECT_EQ(year_months(start), Months{}) << start;
}

TEST(MonthsBetween, RefusesAYearOrMonthThatIsNotANumber) {
  // Common number parsers accept a sign or a leading space, so "+1" and " 1" check that both
  // places must be digits. "2024-1" checks that a single digit is not enough.
  for (const char* first : {"2024-xx", "20a4-01", "2024-1", "", "2024-+1", "2024- 1"}) {
    EXPECT_THROW(months_between(first, "2025-01"), InvalidValue) << first;
    EXPECT_THROW(year_months(first), InvalidValue) << first;
  }
}

TEST(CurrentMonth, OfTheGivenDayOrToday) {
  EXPECT_EQ(current_month(make_date(2024, 2, 29)), "2024-02");
  EXPECT_EQ(current_month(), iso_month(today()));
}

}  // namespace
}  // namespace cw::readiness
