/*
 * Exercises a Reading from gathering to freezing: rows, controls, findings and excluded words go
 * in, and a ParsedStatement comes out. The helpers build money values and rows from words at fixed
 * positions, so a test names only the text it cares about. Closing is a step of its own that reads
 * the gathered rows, controls and transaction pages, so it runs before freeze, which consumes the
 * Reading as an rvalue.
 */
#include "engine/readers/kit/reading.h"

#include <gtest/gtest.h>

#include "engine/readers/kit/account_rows.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/dates.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// The result of money_value is dereferenced unchecked, so the text must read as money.
MoneyValue money_at(std::string_view text, double x0 = 400) { return *money_value(word_at(text, x0, 500)); }

// A nullopt balance makes a row that printed none. The row's own words are just the date and the
// description: the words behind the amount and the balance are not listed, which the word counts
// below depend on.
ReadRow row_of(std::string_view text, std::optional<std::string_view> balance) {
  const Word date = word_at("JUL02", 430, 500);
  const Word description = word_at(text, 60, 500, 80);
  return account_row({.page = 2,
                      .date = DateValue::make({.value = *make_date(2024, 7, 2), .words = {date}, .rule = "date.t"}),
                      .text = std::string(text),
                      .description = {description},
                      .text_rule = "text.as_printed",
                      .amount = money_at("12.50", 250),
                      .debit = true,
                      .balance = balance ? std::optional<MoneyValue>(money_at(*balance)) : std::nullopt,
                      .words = {date, description}});
}

TEST(KitReading, ContinuationJoinsTextAndWords) {
  Reading reading;
  reading.rows.push_back(row_of("DEPOSIT", "100.00"));
  const Word more = word_at("FROM 1234", 60, 490, 60);
  reading.continue_last_row({more}, "FROM 1234", "text.as_printed");
  reading.continue_last_row({word_at("REF", 60, 480)}, "REF", "text.as_printed");

  // ASSERT rather than EXPECT, because front() below needs a row to exist.
  ASSERT_EQ(reading.rows.size(), 1u);
  const ReadRow& row = reading.rows.front();
  // Continuations join in call order, with " | " between the printed lines.
  EXPECT_EQ(row.description().value(), "DEPOSIT | FROM 1234 | REF");
  EXPECT_EQ(row.description().words().size(), 3u);
  // Two words from row_of plus one from each continuation; index 2 is therefore the first
  // continuation's word.
  EXPECT_EQ(row.words().size(), 4u);
  EXPECT_EQ(row.words()[2], more);
  // Everything else the row printed stays as it was.
  EXPECT_EQ(row.debit()->value().to_string(), "12.50");
  EXPECT_EQ(row.balance()->value().to_string(), "100.00");
  EXPECT_EQ(row.page(), 2);
}

TEST(KitReading, ExclusionsAndFindingsInOrder) {
  Reading reading;
  const Word fee = word_at("5.00", 300, 700);
  const Word used = word_at("9.99", 340, 700);
  const Word text = word_at("Fees", 200, 700);
  // Of the three words only 5.00 is set apart: "Fees" does not read as money, and 9.99 is skipped
  // because its id is passed as already used.
  reading.exclude_money_words({text, fee, used}, "layout.footer", {used.word_id});
  // exclude takes words whatever their text, so "Fees" goes in here.
  reading.exclude({text}, "layout.caption");
  reading.record_finding("unreadable_line", 3, "y=700");
  reading.record_finding("page_marker_unreadable");

  ASSERT_EQ(reading.excluded.size(), 2u);
  EXPECT_EQ(reading.excluded[0], Exclusion(fee, "layout.footer"));
  EXPECT_EQ(reading.excluded[1], Exclusion(text, "layout.caption"));
  EXPECT_EQ(reading.findings, (std::vector<ReadFinding>{{"unreadable_line", 3, "y=700"}, {"page_marker_unreadable"}}));
}

TEST(KitReading, ClosingBalanceFromTheFinalRow) {
  struct Case {
    std::string_view name;
    bool transaction_page;
    // A nullopt entry is a row without a balance, while an empty vector means no rows at all.
    std::vector<std::optional<std::string_view>> balances;  // one row each
    std::optional<std::string_view> closing;
    std::optional<std::string_view> finding;
    // Matters only when there are no rows: no_closing then leaves neither a closing nor a finding,
    // while close_at_opening takes the opening or, lacking one, records a finding.
    EmptyTables empty = EmptyTables::no_closing;
    // Balance-forward figures read before closing, the first of them on page 2.
    std::vector<std::string_view> openings = {};
  };
  const Case cases[] = {
      {"no transaction page", false, {}, std::nullopt, NO_TRANSACTION_PAGE},
      {"no rows", true, {}, std::nullopt, std::nullopt},
      {"final row prints it", true, {"10.00", "20.00"}, "20.00", std::nullopt},
      // An earlier balance would hide the rows after it.
      {"final row prints none", true, {"10.00", std::nullopt}, std::nullopt, CLOSING_NOT_ON_FINAL_ROW},
      // A table holding only its balance forward closes at the first one read.
      {"no rows, closes at the opening", true, {}, "7.00", std::nullopt, EmptyTables::close_at_opening,
       {"7.00", "8.00"}},
      {"no rows and no opening", true, {}, std::nullopt, CLOSING_NOT_ON_FINAL_ROW, EmptyTables::close_at_opening},
      {"rows close at the final row all the same", true, {"10.00"}, "10.00", std::nullopt,
       EmptyTables::close_at_opening, {"7.00"}},
      {"no transaction page, whatever the rule", false, {}, std::nullopt, NO_TRANSACTION_PAGE,
       EmptyTables::close_at_opening, {"7.00"}},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    Reading reading;
    if (item.transaction_page) reading.transaction_pages.push_back(2);
    for (const auto& balance : item.balances) reading.rows.push_back(row_of("ROW", balance));
    int page = 2;
    for (std::string_view opening : item.openings) {
      // Only the first figure passes true, the flag with which the last test obtains its
      // OPENING_BALANCE control. With 7.00 on page 2 and 8.00 on page 3, the closing is 7.00.
      reading.controls.push_back(balance_forward(money_at(std::string(opening)), page == 2, page, {}));
      ++page;
    }
    reading.close_from_final_row(item.empty);
    const ParsedStatement parsed = std::move(reading).freeze(ReadIdentity{}, {1, 2});
    const ReadControl* closing = parsed.control(CLOSING_BALANCE);
    // Both sides become optional strings, so a missing control compares equal to an expected
    // absence.
    EXPECT_EQ(closing ? std::optional<std::string>(std::get<MoneyValue>(closing->value).value().to_string())
                      : std::nullopt,
              item.closing ? std::optional<std::string>(*item.closing) : std::nullopt);
    // The locator is the same even when the closing was taken from the opening figure.
    if (closing) { EXPECT_EQ(closing->locator, std::string(LOCATOR_FINAL_BALANCE_ROW)); }
    EXPECT_EQ(parsed.read_findings.size(), item.finding ? 1u : 0u);
    // The size check above does not stop the test on failure, so emptiness is tested again before
    // front().
    if (item.finding && !parsed.read_findings.empty()) {
      EXPECT_EQ(parsed.read_findings.front().reason, *item.finding);
    }
    // The pages come from the argument to freeze, not from the transaction pages: page 1 is kept
    // though nothing was read on it.
    EXPECT_EQ(parsed.pages, (std::vector<int>{1, 2}));
  }
}

TEST(KitReading, FreezeKeepsEverythingGathered) {
  Reading reading;
  reading.transaction_pages = {2, 3};
  reading.rows.push_back(row_of("ROW", "1.00"));
  reading.controls.push_back(balance_forward(money_at("5.00"), true, 2, {}));
  reading.record_finding("ambiguous_row", 3);
  reading.exclude({word_at("1.00", 1, 1)}, "rule");
  // Asked before freeze, since the Reading is moved from afterwards.
  EXPECT_TRUE(reading.has_control(OPENING_BALANCE));
  EXPECT_FALSE(reading.has_control(CLOSING_BALANCE));
  const ParsedStatement parsed = std::move(reading).freeze(ReadIdentity{}, {1, 2, 3});
  EXPECT_EQ(parsed.transaction_pages, (std::vector<int>{2, 3}));
  EXPECT_EQ(parsed.rows.size(), 1u);
  // close_from_final_row was not called, so the row's 1.00 balance adds no closing control: freeze
  // derives none itself.
  EXPECT_EQ(parsed.controls.size(), 1u);
  EXPECT_EQ(parsed.read_findings.size(), 1u);
  EXPECT_EQ(parsed.excluded.size(), 1u);
}

}  // namespace
}  // namespace cw::reader_kit
