// The year of a printed month and day: the nearest to the printed period, the earlier
// year on a tie, and the same date whether the reader writes it or the checks
// re-derive it from the row's words.
#include <gtest/gtest.h>

#include "engine/readers/dates.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "tests/support/word_at.h"

namespace cw::eqbank_account {
namespace {

using testing::word_at;

// Dereferences the result of make_date unchecked, so callers may pass only days the calendar has;
// 29 February is used with 2024, a leap year.
Date day(int y, unsigned m, unsigned d) { return *make_date(y, m, d); }

// An end passed as nullopt stays unset in the identity, which is how the tests below build a
// half-known period. Both ends carry the same placeholder word.
ReadIdentity period(std::optional<Date> start, std::optional<Date> end) {
  const Word word = word_at("period", 300, 700);
  ReadIdentity identity{};
  if (start) identity.period_start = DateValue::make({.value = *start, .words = {word}, .rule = "r"});
  if (end) identity.period_end = DateValue::make({.value = *end, .words = {word}, .rule = "r"});
  return identity;
}

// Distance is counted from the nearer end of the period, and a date inside it is at distance zero.
// Oct 15 against April 2025 is a true tie: 168 days from Oct 15, 2024 to Apr 1, and 168 from Apr
// 30 to Oct 15, 2025, so 2024 wins. Jun 3 is 195 days before Dec 15, 2024 but 140 after Jan 14,
// 2025, so 2025 wins. In the period longer than a year both Jan 15ths lie inside, again a tie.
TEST(EqBankDates, NearestYearForEachPrintedDate) {
  struct Case {
    std::string name;
    std::string printed;
    Date start;
    Date end;
    std::optional<Date> expected;
  };
  const std::vector<Case> cases = {
      {"inside", "Jan 9", day(2025, 1, 1), day(2025, 1, 31), day(2025, 1, 9)},
      {"a day after the end", "Feb 1", day(2025, 1, 1), day(2025, 1, 31), day(2025, 2, 1)},
      {"a day before the start", "Dec 31", day(2025, 1, 1), day(2025, 1, 31), day(2024, 12, 31)},
      {"across the year end", "Dec 20", day(2024, 12, 15), day(2025, 1, 14), day(2024, 12, 20)},
      {"in the tail across the year end", "Jan 15", day(2024, 12, 15), day(2025, 1, 14), day(2025, 1, 15)},
      {"far outside, still the nearest year", "Jun 3", day(2024, 12, 15), day(2025, 1, 14), day(2025, 6, 3)},
      {"a tie goes to the earlier year", "Oct 15", day(2025, 4, 1), day(2025, 4, 30), day(2024, 10, 15)},
      {"29 February in its only leap year", "Feb 29", day(2025, 1, 1), day(2025, 1, 31), day(2024, 2, 29)},
      {"a day no year has", "Feb 30", day(2025, 1, 1), day(2025, 1, 31), std::nullopt},
      {"a period longer than a year", "Jan 15", day(2024, 1, 1), day(2025, 3, 31), day(2024, 1, 15)},
      {"a day with a leading zero", "Jan 09", day(2025, 1, 1), day(2025, 1, 31), day(2025, 1, 9)},
  };
  const RowDates row_dates = *READER.row_dates;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Word word = word_at(c.printed, 50, 500);
    EXPECT_EQ(row_date(word, c.start, c.end), c.expected);
    // The checks' re-derivation from the same words, whatever the tail.
    const std::optional<PrintedDate> printed = row_dates.printed(c.printed);
    // Holds for "Feb 30" too: the text parses as a month and a day, and only placing it in a year
    // yields nullopt.
    ASSERT_TRUE(printed.has_value());
    // The tail must not influence the year: Feb 1, one day past the end, gets the same date with a
    // tail of 0 as with 1.
    for (int tail : {0, 1}) {
      EXPECT_EQ(row_dates.place(printed->month, printed->day, period(c.start, c.end), tail), c.expected);
    }
  }
}

TEST(EqBankDates, NoPlaceWithoutBothEndsOfThePeriod) {
  EXPECT_EQ(place(1, 9, period(day(2025, 1, 1), std::nullopt), 1), std::nullopt);
  EXPECT_EQ(place(1, 9, period(std::nullopt, day(2025, 1, 31)), 1), std::nullopt);
  EXPECT_EQ(row_date(word_at("Jan 9", 50, 500), std::nullopt, day(2025, 1, 31)), std::nullopt);
  EXPECT_EQ(row_date(word_at("Jan 9", 50, 500), day(2025, 1, 1), std::nullopt), std::nullopt);
}

TEST(EqBankDates, OnlyAMonthAbbreviationAndADayAreARowDate) {
  // The period is one in which plain "Jan 9" does get a date, so each nullopt here comes from the
  // printed form alone: case, full stop, year, full month name, missing space, a third digit, or
  // order.
  for (const std::string text : {"JAN 9", "Jan. 9", "Jan 9 2025", "January 9", "Jan9", "Jan 123", "9 Jan"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(row_date(word_at(text, 50, 500), day(2025, 1, 1), day(2025, 1, 31)), std::nullopt);
  }
}

}  // namespace
}  // namespace cw::eqbank_account
