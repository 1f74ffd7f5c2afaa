// The statement read on hand-placed pages: which pages are transaction pages, where a
// table starts, what is done with figures above it, and when the summary's Payments
// figure is the printed debit total.
#include <gtest/gtest.h>

#include <functional>

#include "engine/readers/amex/amex_card.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "tests/engine/readers/phrase_words.h"

namespace cw::amex_card {
namespace {

using testing::add;
using testing::figure_at;
using testing::word_document;
using testing::words_of;

constexpr double kEdge = 560.0;

std::vector<Word> summary_page(const char* other_credits = "0.00") {
  std::vector<Word> page;
  add(page, words_of("Amex Bank of Canada", 40, 760));
  add(page, words_of("Jan 5, 2024 - Feb 4, 2024", 400, 740));
  add(page, words_of("ACCOUNT SUMMARY", 40, 700));
  double y = 686;
  for (const auto& [text, figure] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Previous Balance", "1,000.00"},
           {"Less Payments", "800.00"},
           {"Less Other Credits", other_credits},
           {"Equals New Balance", "200.00"}}) {
    add(page, words_of(text, 40, y));
    page.push_back(figure_at(figure, 290, y));
    y -= 14;
  }
  return page;
}

// A transaction page: the caption line at y 700, then the lines from 680 down, 14 apart.
std::vector<Word> table_page(int number, std::initializer_list<std::pair<const char*, const char*>> lines) {
  std::vector<Word> page = words_of("Date Date Details", 40, 700, number);
  add(page, words_of("Amount ($)", kEdge - 50, 700, number));
  double y = 680;
  for (const auto& [text, figure] : lines) {
    add(page, words_of(text, 40, y, number));
    if (*figure) page.push_back(figure_at(figure, kEdge, y, number));
    y -= 14;
  }
  return page;
}

std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

std::size_t excluded_under(const ParsedStatement& statement, std::string_view rule) {
  return static_cast<std::size_t>(std::count_if(statement.excluded.begin(), statement.excluded.end(),
                                                [&](const Exclusion& exclusion) { return exclusion.second == rule; }));
}

TEST(AmexCardReadTest, PaymentsBoundOnlyWhereTheRowsShowItIsTheDebitTotal) {
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    bool bound;
    std::vector<std::string> findings;
  };
  const auto payments = [](const char* total, std::initializer_list<std::pair<const char*, const char*>> after = {}) {
    std::vector<std::pair<const char*, const char*>> lines = {
        {"New Payments", ""}, {"Jan 18 Jan 18 PAYMENT THANK YOU", "-800.00"}};
    if (*total) lines.push_back({"Total of Payment Activity", total});
    lines.push_back({"New Transactions for JANE SAMPLE", ""});
    lines.insert(lines.end(), after.begin(), after.end());
    std::vector<Word> page = table_page(2, {});
    double y = 680;
    for (const auto& [text, figure] : lines) {
      add(page, words_of(text, 40, y, 2));
      if (*figure) page.push_back(figure_at(figure, kEdge, y, 2));
      y -= 14;
    }
    return page;
  };
  std::vector<Word> charge_inside = table_page(2, {{"New Payments", ""},
                                                   {"Jan 18 Jan 18 PAYMENT THANK YOU", "-800.00"},
                                                   {"Jan 19 Jan 19 FEE", "2.50"},
                                                   {"Total of Payment Activity", "-797.50"}});
  std::vector<Word> two_figures = payments("-800.00");
  two_figures.push_back(figure_at("-800.00", 480, 680 - 2 * 14, 2));
  const std::vector<Case> cases = {
      {"every condition holds", {summary_page(), payments("-800.00", {{"Jan 20 Jan 20 STAPLES", "17.89"}})}, true, {}},
      {"other credits not nil", {summary_page("5.00"), payments("-800.00")}, false, {}},
      {"a refund outside the section", {summary_page(), payments("-800.00", {{"Jan 20 Jan 20 RETURN", "-5.00"}})}, false, {}},
      {"a charge inside the section", {summary_page(), charge_inside}, false, {"payments_total_repeat_disagrees"}},
      {"no total of payment activity", {summary_page(), payments("")}, false, {}},
      {"a total that differs", {summary_page(), payments("-700.00")}, true, {"payments_total_repeat_disagrees"}},
      {"a total line with two figures", {summary_page(), two_figures}, true, {"payments_total_repeat_disagrees"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<ParsedStatement> read = READER.read(word_document(c.pages));
    ASSERT_EQ(read.size(), 1u);
    const ParsedStatement& statement = read.front();
    EXPECT_EQ(reasons(statement), c.findings);
    const ReadControl* debit_total = statement.control(TOTAL_DEBITS);
    EXPECT_EQ(debit_total != nullptr, c.bound);
    EXPECT_EQ(excluded_under(statement, "amex.payments_not_the_debit_total"), c.bound ? 0u : 1u);
    if (debit_total) {
      EXPECT_EQ(std::get<MoneyValue>(debit_total->value).value().plain(), "800.00");
      EXPECT_EQ(debit_total->label_words.size(), 2u);
    }
    EXPECT_EQ(statement.controls.front().control_id, "opening_balance");
    EXPECT_EQ(statement.transaction_pages, std::vector<int>{2});
  }
}

TEST(AmexCardReadTest, WhereTheTableStarts) {
  struct Case {
    const char* why;
    double below_caption;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"1 point below the caption's bottom is above the table", 1.0, {"figure_above_table"}},
      {"1.5 points below it is the body", 1.5, {"unreadable_line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> page = table_page(2, {});
    // Small print, so its line is grouped apart from the caption line's.
    page.push_back(testing::word_at("Ref", 200, 700 - c.below_caption, 15, 3, 2));
    page.push_back(testing::word_at("12.00", 220, 700 - c.below_caption, 25, 3, 2));
    const ParsedStatement statement = READER.read(word_document({summary_page(), page})).front();
    EXPECT_EQ(reasons(statement), c.findings);
  }
}

TEST(AmexCardReadTest, PagesWithoutATable) {
  const ParsedStatement alone = READER.read(word_document({summary_page()})).front();
  EXPECT_EQ(reasons(alone), std::vector<std::string>{"no_transaction_page"});
  EXPECT_EQ(alone.controls.size(), 2u);
  EXPECT_TRUE(alone.rows.empty());
  EXPECT_EQ(alone.pages, std::vector<int>{1});
  // The Payments figure is excluded: nothing closed a payments section.
  EXPECT_EQ(excluded_under(alone, "amex.payments_not_the_debit_total"), 1u);

  // A notice continues onto the next page outside the tables, not past a table page.
  std::vector<Word> notice = words_of("About Your Account", 40, 700, 2);
  const std::vector<Word> continued = words_of("Reported at 30,60,90 days", 40, 700, 3);
  std::vector<Word> continued_after_table = words_of("Reported at 30,60,90 days", 40, 700, 4);
  const ParsedStatement straight = READER.read(word_document({summary_page(), notice, continued})).front();
  EXPECT_EQ(reasons(straight), std::vector<std::string>{"no_transaction_page"});
  EXPECT_EQ(excluded_under(straight, "amex.notice_page_prose"), 1u);
  const ParsedStatement broken =
      READER.read(word_document({summary_page(), notice, table_page(3, {}), continued_after_table})).front();
  EXPECT_EQ(reasons(broken), std::vector<std::string>{"page_not_read"});
  EXPECT_EQ(broken.read_findings.front().page, std::optional<int>(4));
}

// The caption printed in two lines 8 points apart, as the first engine boxes it: the
// "Amount ($)" box stands taller than the words beside it, so its middle lies within
// the OCR tolerance of the upper line too, which the grouping meets first. The caption
// is still the lower line's, where that box lies nearer; a box as near the upper line
// stays there, and the page is no table page.
TEST(AmexCardReadTest, CaptionWhoseAmountBoxLeansIntoTheLineAbove) {
  struct Case {
    const char* why;
    double amount_y0;
    bool table;
  };
  const Case cases[] = {
      {"nearer the lower line: the caption", 703.0, true},
      {"nearer the upper line: no caption", 705.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> page = words_of("Transaction Posting", 40, 708, 2);
    add(page, words_of("Date Date Details", 40, 700, 2));
    page.push_back(testing::word_at("Amount ($)", kEdge - 50, c.amount_y0, 50, 8, 2));
    add(page, words_of("Jan 20 Jan 20 STAPLES", 40, 680, 2));
    page.push_back(figure_at("17.89", kEdge, 680, 2));
    const WordDocument document = word_document({summary_page(), page}, "ocr");
    // Detection counts the caption as a mark by the same rule.
    EXPECT_EQ(OCR_READER.detect(document), c.table ? 1.0 : 0.75);
    const ParsedStatement statement = OCR_READER.read(document).front();
    EXPECT_EQ(statement.transaction_pages, c.table ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(statement.rows.size(), c.table ? 1u : 0u);
  }
}

}  // namespace
}  // namespace cw::amex_card
