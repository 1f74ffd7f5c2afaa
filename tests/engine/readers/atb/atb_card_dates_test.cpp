// The one rule that places an ATB row date, through its three entry points: the
// printed word, the month and day, and the placer the checks re-derive with.
#include <gtest/gtest.h>

#include "engine/readers/atb/internal/atb_card.h"
#include "engine/readers/dates.h"
#include "tests/support/word_at.h"

namespace cw::atb_card {
namespace {

Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

ReadIdentity period(const Date& start, const Date& end) {
  const Word word = testing::word_at("DEC 5 to JAN 4, 2025", 40, 700);
  return ReadIdentity{.period_start = DateValue::make({.value = start, .words = {word}, .rule = "r"}),
                      .period_end = DateValue::make({.value = end, .words = {word}, .rule = "r"})};
}

TEST(AtbCardDates, OneRuleThroughEveryEntryPoint) {
  struct Case {
    const char* text;
    Date start;
    Date end;
    const char* date;  // empty: none
    const char* reason;
  };
  const Date start = day(2024, 12, 5);
  const Date end = day(2025, 1, 4);
  const Case cases[] = {
      {"Dec 28", start, end, "2024-12-28", ""},
      {"Jan 02", start, end, "2025-01-02", ""},
      // Before the start: placed within 31 days, never 32.
      {"Nov 30", start, end, "2024-11-30", ""},
      {"Nov 04", start, end, "2024-11-04", ""},
      {"Nov 03", start, end, "", "row_date_outside_period"},
      {"Jan 05", start, end, "", "row_date_outside_period"},
      {"Dec 05", start, end, "2024-12-05", ""},
      {"Feb 30", start, end, "", "row_date_outside_period"},
      {"Jan 00", start, end, "", "row_date_outside_period"},
      {"JAN 02", start, end, "", "row_date_unreadable"},
      {"Sept 5", start, end, "", "row_date_unreadable"},
      {"Jan 123", start, end, "", "row_date_unreadable"},
      {"Jan  2", start, end, "", "row_date_unreadable"},
      {"Jan 02 ", start, end, "", "row_date_unreadable"},
      {"Abc 12", start, end, "", "row_date_unreadable"},
      {"Dec 31", day(2025, 1, 3), day(2025, 2, 2), "2024-12-31", ""},
      {"Feb 29", day(2024, 3, 1), day(2024, 3, 31), "2024-02-29", ""},
      {"Feb 29", day(2025, 3, 1), day(2025, 3, 31), "", "row_date_outside_period"},
      {"Jan 10", day(2024, 1, 1), day(2025, 2, 1), "", "row_year_ambiguous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [date, reason] = row_date(c.text, c.start, c.end);
    EXPECT_EQ(date ? iso(*date) : "", c.date);
    EXPECT_EQ(reason, c.reason);
    // The checks re-derive through the placer: the same date from the same month and day.
    const std::optional<PrintedDate> printed = last_month_day(c.text);
    if (*c.date && printed) {
      const std::optional<Date> again = place(printed->month, printed->day, period(c.start, c.end), 1);
      ASSERT_TRUE(again.has_value());
      EXPECT_EQ(iso(*again), c.date);
      EXPECT_EQ(placed(printed->month, printed->day, c.start, c.end).first, date);
    }
  }
  // Never after the period end, whatever tail the engine passes; never without a period.
  EXPECT_FALSE(place(1, 5, period(start, end), 1).has_value());
  EXPECT_FALSE(place(12, 28, ReadIdentity{}, 0).has_value());
}

}  // namespace
}  // namespace cw::atb_card
