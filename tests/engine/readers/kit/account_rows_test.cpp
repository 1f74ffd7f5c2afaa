/*
 * Checks how a caption maps to control ids, what a balance brought forward keeps, and which words
 * count as figures near a caption. The words are built by hand with word_at from a text, a left
 * edge, a bottom edge and sometimes a width, so each expected result follows from coordinates in
 * the test. The window cases move one word across one edge at a time and expect one hit or none.
 */
#include "engine/readers/kit/account_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/readers/dates.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

TEST(KitAccountRows, ControlIdsByCaption) {
  EXPECT_EQ(count_total_ids("Credits").count_id, CREDIT_COUNT);
  EXPECT_EQ(count_total_ids("Credits").total_id, TOTAL_CREDITS);
  EXPECT_EQ(count_total_ids("Debits").count_id, DEBIT_COUNT);
  EXPECT_EQ(count_total_ids("Debits").total_id, TOTAL_DEBITS);
}

TEST(KitAccountRows, BalanceForwardIsTheStatementsOnTheFirstPageOnly) {
  const MoneyValue balance = *money_value(word_at("10.00", 500, 600));
  // The flag decides whether the page is kept: with true the result has no page, although 3 was
  // passed.
  EXPECT_EQ(balance_forward(balance, true, 3, {}).page, std::nullopt);
  EXPECT_EQ(balance_forward(balance, false, 3, {}).page, 3);
  EXPECT_EQ(balance_forward(balance, false, 3, {}).control_id, OPENING_BALANCE);
}

TEST(KitAccountRows, FiguresInTheWindowBelowOrBesideTheCaption) {
  static const Regex figure(R"(^[\d,]+(\.\d\d)?$)");
  // Caption bottom 200, right edge 460; the window reaches 12 below, 1 above, 2 left.
  const Word caption = word_at("Credits", 430, 200, 30);
  struct Case {
    std::string_view name;
    Word word;
    bool inside;
  };
  // Bottom edges from 188 to 201 are inside, both ends included, but the left edge must be
  // strictly greater than 460 - 2 = 458.
  const Case cases[] = {
      {"beside", word_at("3", 475, 200, 6), true},
      {"lowest edge", word_at("3", 475, 188, 6), true},
      {"below the window", word_at("3", 475, 187.99, 6), false},
      {"highest edge", word_at("3", 475, 201, 6), true},
      {"above the window", word_at("3", 475, 201.01, 6), false},
      {"starts just inside the lead", word_at("3", 458.01, 200, 6), true},
      {"starts at the lead", word_at("3", 458, 200, 6), false},
      {"not a figure", word_at("Total", 475, 200, 6), false},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // The caption lies on the searched line as well and must not be counted, or the size would be
    // one too many.
    const std::vector<std::vector<Word>> lines = {{caption, item.word}};
    const auto found = figures_in_window(lines, caption, {.drop = 12, .rise = 1, .lead = 2}, figure);
    EXPECT_EQ(found.size(), item.inside ? 1u : 0u);
  }
  // Left to right, whatever the lines' order. The figures found point into the lines,
  // which must outlive them.
  const std::vector<std::vector<Word>> lines = {{word_at("9.99", 520, 199)}, {caption, word_at("2", 475, 200, 6)}};
  // Line order would put the word at 520 before the one at 475. Its bottom edge of 199 is still
  // inside the window.
  const auto both = figures_in_window(lines, caption, {.drop = 12, .rise = 1, .lead = 2}, figure);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->text, "2");
  EXPECT_EQ(both[1]->text, "9.99");
}

}  // namespace
}  // namespace cw::reader_kit
