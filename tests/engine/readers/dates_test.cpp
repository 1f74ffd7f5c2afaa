/*
 * Checks the helpers that turn printed words into months, dates and amounts, and that judge from
 * page markers whether a statement is whole. Reading and placing are separate steps: the parsers
 * return the month and day as printed, even impossible ones, and the placing functions then find
 * the year or refuse. Most refusals come back as an empty optional, in places with a reason beside
 * it. The tests share no state, so they can run in any order.
 */
#include "engine/readers/dates.h"

#include <gtest/gtest.h>

#include "tests/engine/readers/word_builder.h"

namespace cw {
namespace {

using testing::date;
using testing::word;

TEST(DatesTest, MonthTablesAreExactAndInCalendarOrder) {
  // `MONTH_NAMES` is indexed from 0, while `find` returns the calendar number: September is at
  // index 8 and is found as 9.
  EXPECT_EQ(MONTH_NAMES[8], "September");
  EXPECT_EQ(MONTHS_FULL.find("September"), 9);
  EXPECT_EQ(MONTHS_TITLE.find("Sep"), 9);
  EXPECT_EQ(MONTHS_UPPER.find("SEP"), 9);
  // The tables match whole entries with exact case. "Sept. 9" is still read by `last_month_day`,
  // which is more lenient.
  EXPECT_FALSE(MONTHS_TITLE.contains("Sept"));
  EXPECT_FALSE(MONTHS_TITLE.contains("jan"));
  EXPECT_FALSE(MONTHS_UPPER.contains("Jan"));
  EXPECT_EQ(MONTHS_TITLE.entries.front().first, "Jan");
  EXPECT_EQ(MONTHS_UPPER.entries.back(), (std::pair<std::string_view, int>{"DEC", 12}));
}

TEST(DatesTest, NormCollapsesEveryKindOfWhitespace) {
  // C2 A0 is the no-break space in UTF-8. The literal is broken before "due" because "d" is a hex
  // digit and would be taken into the escape.
  EXPECT_EQ(norm(" Opening\tbalance\n\xC2\xA0" "due  "), "Opening balance due");
  EXPECT_EQ(norm("   "), "");
  // The zero-width space is not whitespace.
  EXPECT_EQ(norm("a\xE2\x80\x8B" "b"), "a\xE2\x80\x8B" "b");
}

TEST(DatesTest, CompactTextGluesSplitFragments) {
  EXPECT_EQ(compact_text({}), "");
  // Two words or three, the glued text is the same, so a caption can be compared without regard to
  // how it was boxed.
  EXPECT_EQ(compact_text({word("Opening"), word("balance")}), compact_text({word("Opening"), word("bal"), word("ance")}));
  // Blanks inside a word go as well, including the ideographic space, E3 80 80 in UTF-8.
  EXPECT_EQ(compact_text({word("Open ing"), word("\xE3\x80\x80" "bal")}), "Openingbal");
}

TEST(DatesTest, MoneyValueKeepsItsWordsAndRule) {
  const Word figure = word("1,234.56-");
  const std::optional<MoneyValue> single = money_value(figure);
  ASSERT_TRUE(single.has_value());
  // The overload for one word must agree with a list holding just that word, its kept words and
  // rule included.
  EXPECT_EQ(single, money_value(std::vector<Word>{figure}));
  EXPECT_EQ(single->value(), Decimal::from_text("-1234.56"));
  EXPECT_EQ(single->rule(), "money.signed_suffix");

  // Words are joined with one space, so a sign printed apart still reads.
  const std::optional<MoneyValue> spaced = money_value({word("-"), word("12.34")}, MONEY_SPACED_SIGN);
  ASSERT_TRUE(spaced.has_value());
  EXPECT_EQ(spaced->value(), Decimal::from_text("-12.34"));
  // The sign's box is kept as a source word along with the figure's.
  EXPECT_EQ(spaced->words().size(), 2u);

  EXPECT_FALSE(money_value(word("12.3")).has_value());
  EXPECT_FALSE(money_value(std::vector<Word>{}).has_value());
  // An unknown rule name counts as a refusal. `COUNT_INTEGER` below is known but not a money rule,
  // and that throws.
  EXPECT_FALSE(money_value(word("12.34"), "money.unknown").has_value());
  // Only a refusal becomes none; a caller's defect passes through.
  EXPECT_THROW((void)money_value(word("12"), COUNT_INTEGER), GrammarKindMismatch);
}

// Either `placed` holds a date and `reason` is empty, or `placed` is empty and `reason` says why.
struct PeriodCase {
  int month;
  int day;
  Date start;
  Date end;
  int tail_days;
  std::optional<Date> placed;
  std::string_view reason;
};

TEST(DatesTest, DateInPeriodPlacesByTheOneDeclaredRule) {
  // The year isn't printed, so a date is placed if exactly one year puts it in the period. January
  // 1 fits a period from 2023-01-01 to 2024-01-01 twice and is refused as ambiguous. With a tail
  // of 5, a period ending December 31 reaches January 5, so January 3 is placed; November 30,
  // before the start, is not helped by it.
  const PeriodCase cases[] = {
      // A leap day exists only in the leap year of the period.
      {2, 29, date(2023, 12, 1), date(2024, 3, 1), 0, date(2024, 2, 29), ""},
      {2, 29, date(2022, 12, 1), date(2023, 3, 1), 0, std::nullopt, "row_date_outside_period"},
      // Dates that never exist.
      {2, 30, date(2023, 1, 1), date(2024, 12, 31), 0, std::nullopt, "row_date_outside_period"},
      {13, 1, date(2023, 1, 1), date(2024, 12, 31), 0, std::nullopt, "row_date_outside_period"},
      {1, 0, date(2023, 1, 1), date(2024, 12, 31), 0, std::nullopt, "row_date_outside_period"},
      {1, 99, date(2023, 1, 1), date(2024, 12, 31), 0, std::nullopt, "row_date_outside_period"},
      // Both ends included: the same day in two years has no tie-break.
      {1, 1, date(2023, 1, 1), date(2024, 1, 1), 0, std::nullopt, "row_year_ambiguous"},
      // A period across the new year.
      {12, 20, date(2023, 12, 15), date(2024, 1, 14), 0, date(2023, 12, 20), ""},
      {1, 10, date(2023, 12, 15), date(2024, 1, 14), 0, date(2024, 1, 10), ""},
      // The tail widens the period after its end only.
      {1, 3, date(2023, 12, 1), date(2023, 12, 31), 5, date(2024, 1, 3), ""},
      {1, 3, date(2023, 12, 1), date(2023, 12, 31), 0, std::nullopt, "row_date_outside_period"},
      {11, 30, date(2023, 12, 1), date(2023, 12, 31), 5, std::nullopt, "row_date_outside_period"},
      // A start after the end places nothing.
      {6, 1, date(2024, 7, 1), date(2024, 5, 1), 0, std::nullopt, "row_date_outside_period"},
  };
  for (const PeriodCase& example : cases) {
    SCOPED_TRACE(std::to_string(example.month) + "/" + std::to_string(example.day) + " in " + iso(example.start) +
                 ".." + iso(example.end));
    const auto [placed, reason] = date_in_period(example.month, example.day, example.start, example.end,
                                                 example.tail_days);
    EXPECT_EQ(placed, example.placed);
    EXPECT_EQ(reason, example.reason);
  }
}

TEST(DatesTest, PlacingNeedsTheBoundsItUses) {
  ReadIdentity identity = testing::period(date(2023, 12, 15), date(2024, 1, 14));
  EXPECT_EQ(place_in_period(1, 10, identity, 0), date(2024, 1, 10));
  // December 5 is before the period's start, December 15, and is placed all the same: this
  // function looks at the end alone.
  EXPECT_EQ(place_by_period_end(12, 5, identity, 1), date(2023, 12, 5));

  identity.period_start.reset();
  EXPECT_EQ(place_in_period(1, 10, identity, 0), std::nullopt);
  // Placing by the period end never needs the start.
  EXPECT_EQ(place_by_period_end(1, 10, identity, 0), date(2024, 1, 10));

  identity.period_end.reset();
  EXPECT_EQ(place_by_period_end(1, 10, identity, 0), std::nullopt);
}

TEST(DatesTest, YearOfPeriodEnd) {
  // A month later in the year than the end's month belongs to the year before: 12 is greater than
  // 1, so 2023.
  EXPECT_EQ(year_of_period_end(12, 5, date(2024, 1, 31)), date(2023, 12, 5));
  // The end's month takes the end's year whatever the day.
  EXPECT_EQ(year_of_period_end(1, 31, date(2024, 1, 15)), date(2024, 1, 31));
  EXPECT_EQ(year_of_period_end(2, 29, date(2024, 1, 31)), std::nullopt);  // 2023 is a common year
  EXPECT_EQ(year_of_period_end(0, 1, date(2024, 1, 31)), std::nullopt);
  EXPECT_EQ(year_of_period_end(13, 1, date(2024, 1, 31)), std::nullopt);
}

struct PrintedCase {
  std::string_view raw;
  std::optional<PrintedDate> printed;
};

TEST(DatesTest, LastMonthDayReadsTheRightmostMonthAndDay) {
  // Blanks are dropped before matching, which explains most refusals. "Posted Jan 05" becomes
  // "PostedJan05", where the month no longer starts a word, and "Jan 05 2024" becomes "Jan052024",
  // whose digits are too many for a day. In "Jan 5, 2024" the comma ends the day in time. Digits
  // in front of the month do no harm, and a later word that is no month, like "Xyz07", leaves the
  // earlier date standing.
  const PrintedCase cases[] = {
      {"JAN 05 JAN 07", PrintedDate{1, 7, std::nullopt}},
      {"jan5", PrintedDate{1, 5, std::nullopt}},
      {"J an05", PrintedDate{1, 5, std::nullopt}},  // split fragments read as one
      {"Jan 5, 2024", PrintedDate{1, 5, std::nullopt}},
      {"1,234.56Jan05", PrintedDate{1, 5, std::nullopt}},
      {"Jan05 Xyz07", PrintedDate{1, 5, std::nullopt}},
      {"DEC 31 jAN 2", PrintedDate{1, 2, std::nullopt}},
      {"Sept. 9", PrintedDate{9, 9, std::nullopt}},
      {"Market 12", PrintedDate{3, 12, std::nullopt}},  // a word beginning with a month reads as it
      {"Jan00", PrintedDate{1, 0, std::nullopt}},       // no range test here
      {"Feb31", PrintedDate{2, 31, std::nullopt}},
      {"Jan 2024", std::nullopt},
      {"Jan 05 2024", std::nullopt},
      {"Jan051", std::nullopt},
      {"Posted Jan 05", std::nullopt},  // glued letters hide the month
      {"12.50CR Jan05", std::nullopt},
      {"Mai 3", std::nullopt},
      {"", std::nullopt},
  };
  for (const PrintedCase& example : cases) {
    SCOPED_TRACE(std::string(example.raw));
    EXPECT_EQ(last_month_day(example.raw), example.printed);
  }
}

TEST(DatesTest, IsoAndSlashDatesReturnTheNumbersAsPrinted) {
  EXPECT_EQ(iso_date("2024-01-05"), (PrintedDate{1, 5, 2024}));
  EXPECT_EQ(iso_date("2024 - 01 - 05\n"), (PrintedDate{1, 5, 2024}));
  // No range test: month 13 and day 45 come back as printed, and refusing them is left to the
  // placing step.
  EXPECT_EQ(iso_date("2024-13-45"), (PrintedDate{13, 45, 2024}));
  // Month and day need two digits each, here and in the slash form.
  EXPECT_EQ(iso_date("2024-1-05"), std::nullopt);
  EXPECT_EQ(mm_dd_yyyy("01/05/2024"), (PrintedDate{1, 5, 2024}));
  // With 31 in second place the order can't be mistaken: month first, then day.
  EXPECT_EQ(mm_dd_yyyy("12/31/2024"), (PrintedDate{12, 31, 2024}));
  EXPECT_EQ(mm_dd_yyyy("1/5/2024"), std::nullopt);
}

// One marker for each page in page order, empty where it couldn't be read. `closed_index` counts
// pages from 0 and names the one where the table closed, if it did.
struct MarkerCase {
  std::vector<std::optional<PageMarker>> markers;
  std::optional<int> closed_index;
  std::optional<std::string_view> finding;
};

TEST(DatesTest, PageMarkersShowWhetherPagesAreMissing) {
  using M = PageMarker;
  const std::optional<PageMarker> unread;
  const std::optional<std::string_view> none;
  const std::string_view missing = "statement_pages_missing";
  const std::string_view unreadable = "page_marker_unreadable";
  // Without a closing page the numbers 1 up to the count must all occur. With one, those up to the
  // closing page's own number suffice: "1 of 3" and "2 of 3" closed on the second page is whole,
  // "2 of 3" closed on the first lacks page 1. An unread marker up to the closing page, or two
  // different counts, gives "unreadable" even where a number is missing too. A single page without
  // a marker is accepted.
  const MarkerCase cases[] = {
      {{}, std::nullopt, none},
      {{unread}, std::nullopt, none},
      {{unread}, 0, none},
      {{M{1, 1}}, std::nullopt, none},
      {{M{1, 2}}, std::nullopt, missing},
      {{M{1, 2}}, 0, none},  // nothing after the closing page can hold a row
      {{M{2, 2}}, std::nullopt, missing},
      {{M{1, 2}, M{1, 2}}, std::nullopt, missing},
      {{M{1, 2}, M{2, 2}, M{3, 2}}, std::nullopt, none},  // numbers above the count are never required
      {{M{1, 3}, M{2, 3}}, std::nullopt, missing},
      {{M{1, 3}, M{2, 3}}, 1, none},
      {{M{2, 3}, M{3, 3}}, 0, missing},
      {{M{1, 3}, M{3, 3}}, std::nullopt, missing},
      {{M{1, 3}, unread, M{3, 3}}, std::nullopt, unreadable},
      {{unread, unread}, std::nullopt, unreadable},
      {{unread, M{2, 2}}, 1, unreadable},
      {{M{1, 2}, M{2, 2}, unread}, 1, none},  // unread after the closing page does not count
      {{M{1, 2}, M{2, 2}, unread}, std::nullopt, unreadable},
      {{M{1, 3}, M{2, 3}, M{1, 4}}, std::nullopt, unreadable},
      {{M{1, 2}, M{2, 2}, M{1, 3}}, 1, unreadable},  // a second count counts wherever it stands
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    // Counts from 1, so the number in a failure message is the case's position in the table.
    SCOPED_TRACE("case " + std::to_string(index + 1));
    EXPECT_EQ(page_markers_finding(cases[index].markers, cases[index].closed_index), cases[index].finding);
  }
}

}  // namespace
}  // namespace cw
