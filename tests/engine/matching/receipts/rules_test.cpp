/*
 * Checks the rules that pair a bank row with receipts: fits, is_candidate and holds. fits looks at
 * date window, card tail and direction; is_candidate also wants the amounts equal; holds judges a
 * whole set of receipts against one row. The helpers build a row and a receipt that agree in every
 * respect, so a case changes just what it is about. Dates, amounts and tails are optional where a
 * document may lack them, and a missing one is not treated alike throughout: no date rules a pair
 * out, no tail does not.
 */
#include "engine/matching/receipts/rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::matching {
namespace {

// The optional is passed on as it is, so that a case can give std::nullopt in the same place for a
// missing date.
std::optional<Date> day(int year, unsigned month, unsigned day_of_month) {
  return make_date(year, month, day_of_month);
}
// Amounts are built from text so that they stay exact; 12.51 against 12.50 has to differ by
// precisely one cent.
Decimal money(const char* text) { return Decimal::from_text(text); }

// A money-out row of 12.50 dated 10 March 2025, no card tail.
BankRow row_of(std::optional<Date> date = day(2025, 3, 10), std::optional<Direction> direction = Direction::kOut,
               std::optional<std::string> tail = std::nullopt, const char* amount = "12.50") {
  return BankRow{.key = "run/st/0", .date = date, .amount = money(amount), .direction = direction, .card_tail = tail};
}
// A receipt of 12.50 dated 10 March 2025, no card tail.
Receipt receipt_of(std::optional<Date> date = day(2025, 3, 10), std::optional<Decimal> amount = money("12.50"),
                   Direction direction = Direction::kOut, std::optional<std::string> tail = std::nullopt) {
  return Receipt{.key = "batch/doc", .date = date, .amount = amount, .direction = direction, .card_tail = tail};
}

// The two expected results part ways just where the amount is at fault: a total a cent off, or
// none read, still fits but is no candidate.
TEST(CandidateRules, OnePairAtATime) {
  struct Case {
    const char* why;
    BankRow row;
    Receipt receipt;
    bool fits;
    bool candidate;
  };
  // The window is laid around the receipt's date and the row's date is tested against it. With 10
  // days after, 27 February 2024 reaches 8 March, as 29 February counts as a day; 9 March is out.
  // Tails are compared from the end over the shorter length: 34 against 1234 compares 34, while
  // x1234 against 01234 compares five characters and fails on the first.
  const Case cases[] = {
      // The window of a receipt of 10 March with the default policy: 3 days before, 10 after.
      {"the same day", row_of(), receipt_of(), true, true},
      {"three days before is the first day in", row_of(day(2025, 3, 7)), receipt_of(), true, true},
      {"ten days after is the last day in", row_of(day(2025, 3, 20)), receipt_of(), true, true},
      {"four days before is out", row_of(day(2025, 3, 6)), receipt_of(), false, false},
      {"eleven days after is out", row_of(day(2025, 3, 21)), receipt_of(), false, false},
      {"the window counts calendar days across February of a leap year", row_of(day(2024, 3, 8)),
       receipt_of(day(2024, 2, 27)), true, true},
      {"one day past that", row_of(day(2024, 3, 9)), receipt_of(day(2024, 2, 27)), false, false},
      {"across a year end", row_of(day(2025, 1, 3)), receipt_of(day(2024, 12, 28)), true, true},
      {"a row without a date", row_of(std::nullopt), receipt_of(), false, false},
      {"a receipt without a date", row_of(), receipt_of(std::nullopt), false, false},
      // Card end digits: only the characters both tails keep are compared.
      {"a shorter row tail", row_of(day(2025, 3, 10), Direction::kOut, "34"),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "1234"), true, true},
      {"the same tail", row_of(day(2025, 3, 10), Direction::kOut, "1234"),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "1234"), true, true},
      {"a masked receipt tail", row_of(day(2025, 3, 10), Direction::kOut, "1234"),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "x1234"), true, true},
      {"a mask character counts where both keep it", row_of(day(2025, 3, 10), Direction::kOut, "x1234"),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "01234"), false, false},
      {"a different last digit", row_of(day(2025, 3, 10), Direction::kOut, "1235"),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "1234"), false, false},
      {"letters of either case", row_of(day(2025, 3, 10), Direction::kOut, "ab12"),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "AB12"), true, true},
      {"an empty tail compares nothing", row_of(day(2025, 3, 10), Direction::kOut, ""),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "1234"), true, true},
      {"a bank row has no tail", row_of(), receipt_of(day(2025, 3, 10), money("12.50"), Direction::kOut, "1234"), true,
       true},
      // Directions: a receipt is money out, a credit note money in.
      {"a money-out row and a credit note", row_of(), receipt_of(day(2025, 3, 10), money("12.50"), Direction::kIn),
       false, false},
      {"a money-in row and a credit note", row_of(day(2025, 3, 10), Direction::kIn),
       receipt_of(day(2025, 3, 10), money("12.50"), Direction::kIn), true, true},
      {"a row whose direction is not known", row_of(day(2025, 3, 10), std::nullopt), receipt_of(), false, false},
      // Amounts: exact decimals, compared by value.
      {"12.5 is 12.50", row_of(), receipt_of(day(2025, 3, 10), money("12.5")), true, true},
      {"a cent apart", row_of(), receipt_of(day(2025, 3, 10), money("12.51")), true, false},
      {"no total read", row_of(), receipt_of(day(2025, 3, 10), std::nullopt), true, false},
  };
  const Policy policy;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Both functions get the same row, receipt and policy, so a case that fails in one and passes
    // in the other points at the amount rule.
    EXPECT_EQ(fits(c.row, c.receipt, policy), c.fits);
    EXPECT_EQ(is_candidate(c.row, c.receipt, policy), c.candidate);
  }
}

TEST(CandidateRules, TheWindowFollowsThePolicy) {
  // Zero on both sides leaves a window of one day, the receipt's own date.
  const Policy narrow{.days_before = 0, .days_after = 0};
  EXPECT_TRUE(fits(row_of(), receipt_of(), narrow));
  EXPECT_FALSE(fits(row_of(day(2025, 3, 11)), receipt_of(), narrow));
  // A negative reach closes that side of the window past the receipt's own date.
  const Policy late{.days_before = -2, .days_after = 5};
  // For a receipt of 10 March the window runs from 12 March (10 plus 2) to 15 March (10 plus 5),
  // so the 11th is out and the 12th is the first day in.
  EXPECT_FALSE(fits(row_of(day(2025, 3, 11)), receipt_of(), late));
  EXPECT_TRUE(fits(row_of(day(2025, 3, 12)), receipt_of(), late));
  // No policy value overflows the calendar.
  const Policy wide{.days_before = INT64_MAX, .days_after = INT64_MAX};
  EXPECT_TRUE(fits(row_of(day(1990, 1, 1)), receipt_of(), wide));
  EXPECT_TRUE(fits(row_of(day(2090, 1, 1)), receipt_of(), wide));
}

TEST(ConfirmedMatchHolds, OnTheCurrentFigures) {
  // The row of 10 March lies in both windows: the receipt of 9 March reaches from 6 to 19 March,
  // the one of 12 March from 9 to 22 March.
  const BankRow fifty = row_of(day(2025, 3, 10), Direction::kOut, std::nullopt, "50.00");
  const Receipt thirty = receipt_of(day(2025, 3, 9), money("30.00"));
  const Receipt twenty = receipt_of(day(2025, 3, 12), money("20.00"));
  struct Case {
    const char* why;
    BankRow row;
    std::vector<Receipt> receipts;
    bool holds;
  };
  // A set holds when each receipt fits the row and has a total, and the totals add up to the row's
  // amount exactly. The receipt of 14 March fails because its window opens on 11 March, though
  // 30.00 and 20.00 still add to 50.00. In the case without a total the other two parts also reach
  // 50.00, so an unread total may not be passed over as zero. An empty set adds to zero, which
  // equals a row of 0.00 and not one of 12.50.
  const Case cases[] = {
      {"one receipt that is a candidate", row_of(), {receipt_of()}, true},
      {"one receipt whose total changed", row_of(), {receipt_of(day(2025, 3, 10), money("12.51"))}, false},
      {"one receipt that lost its date", row_of(), {receipt_of(std::nullopt)}, false},
      {"30.00 and 20.00 for 50.00", fifty, {thirty, twenty}, true},
      {"30.00 and 20.00 for 50.01",
       row_of(day(2025, 3, 10), Direction::kOut, std::nullopt, "50.01"),
       {thirty, twenty},
       false},
      {"one part outside the window", fifty, {thirty, receipt_of(day(2025, 3, 14), money("20.00"))}, false},
      {"one part without a total",
       fifty,
       {thirty, receipt_of(day(2025, 3, 10), std::nullopt), receipt_of(day(2025, 3, 10), money("20.00"))},
       false},
      {"one part with another card",
       row_of(day(2025, 3, 10), Direction::kOut, "1234", "50.00"),
       {thirty, receipt_of(day(2025, 3, 10), money("20.00"), Direction::kOut, "9999")},
       false},
      {"a part listed twice is simply added twice",
       row_of(day(2025, 3, 10), Direction::kOut, std::nullopt, "40.00"),
       {twenty, twenty},
       true},
      {"no receipts for a row of zero", row_of(day(2025, 3, 10), Direction::kOut, std::nullopt, "0.00"), {}, true},
      {"no receipts for a row of 12.50", row_of(), {}, false},
  };
  // The same match serves all cases, naming one document even where two receipts or none are
  // passed. The expected results therefore follow from the row and receipts handed in, not from
  // the list in the match.
  const Match match{.row = "run/st/0", .documents = {"batch/doc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(holds(match, c.row, c.receipts, Policy{}), c.holds);
  }
}

}  // namespace
}  // namespace cw::matching
