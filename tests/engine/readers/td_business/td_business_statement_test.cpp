// The reader on generated statements, judged by the shared statement checks.
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/td/internal/td_business.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_findings.h"

namespace cw::td_business {
namespace {

using testing::findings;

using fixture::td_business_ledger;
using fixture::td_business_statement;
using fixture::td_business_word;

// The statement prints no currency: the user asserts it, as they would in a run.
StatementResult checked(const fixture::Document& document) {
  // Takes a fixture the whole way, from printed page to words to parsed statement to checks, so a
  // change made to the fixture is judged as if it had been printed that way.
  const WordDocument words = fixture::to_word_document(document);
  const std::vector<ParsedStatement> parsed = READER.read(words);
  EXPECT_EQ(parsed.size(), 1u);
  return check_statement(parsed.front(), READER, words, RunContext{}, "document_1", "CAD");
}

TEST(TdBusinessStatement, GeneratedStatementPasses) {
  const fixture::Document document = td_business_statement(td_business_ledger());
  const WordDocument words = fixture::to_word_document(document);
  EXPECT_EQ(detect(words), 1.0);
  const ParsedStatement parsed = READER.read(words).front();
  EXPECT_EQ(parsed.pages, (std::vector<int>{1, 2, 3}));
  // Page 3 belongs to the statement but holds only cheque images, so it is missing from the
  // transaction pages.
  EXPECT_EQ(parsed.transaction_pages, (std::vector<int>{1, 2}));
  // Stops the test here if rows are missing, since the lines below index up to row 9.
  ASSERT_EQ(parsed.rows.size(), 10u);
  EXPECT_EQ(parsed.rows[0].description().value(), "DEPOSIT | BRANCH 123");
  // The day's first row prints no balance; its last does.
  EXPECT_FALSE(parsed.rows[0].balance().has_value());
  EXPECT_EQ(parsed.rows[1].balance()->value(), Decimal::from_text("7250.00"));
  EXPECT_EQ(iso(parsed.rows[9].date().value()), "2024-07-31");

  // Without a page the lookup returns the statement's own opening balance. With page 2 it returns
  // the BALANCE FORWARD printed there, stored under the same control id. The page is what keeps
  // 5000.00 and 8246.65 apart.
  const ReadControl* opening = parsed.control(OPENING_BALANCE);
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(std::get<MoneyValue>(opening->value).value(), Decimal::from_text("5000.00"));
  const ReadControl* forward = parsed.control(OPENING_BALANCE, 2);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(std::get<MoneyValue>(forward->value).value(), Decimal::from_text("8246.65"));
  const ReadControl* closing = parsed.control(CLOSING_BALANCE);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(std::get<MoneyValue>(closing->value).value(), Decimal::from_text("3527.62"));
  // The closing balance is not printed under a label of its own: it is taken from the balance on
  // the last row, and the locator records that origin.
  EXPECT_EQ(closing->locator, std::string(LOCATOR_FINAL_BALANCE_ROW));
  const ReadControl* credits = parsed.control(CREDIT_COUNT, 1);
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(std::get<CountValue>(credits->value).value(), 2);

  // Both cheque captions' amounts are set apart by name; the page is no transaction page.
  int captions = 0;
  // Counted by rule, so exclusions made for other reasons would not change the result.
  for (const auto& [word, rule] : parsed.excluded) captions += rule == EXCLUDE_CHEQUE_CAPTION ? 1 : 0;
  EXPECT_EQ(captions, 2);
  EXPECT_TRUE(parsed.read_findings.empty());

  const StatementResult result = check_statement(parsed, READER, words, RunContext{}, "document_1", "CAD");
  // The findings are printed on failure, because the disposition alone would not say which check
  // objected.
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
  ASSERT_TRUE(result.identity.has_value());
}

TEST(TdBusinessStatement, OneCentOnPageTwoFailsThatPagesControl) {
  fixture::Document document = td_business_statement(td_business_ledger());
  // Page 2's credits total: 83.15 + 0.42.
  const std::size_t total = td_business_word(document, 1, "83.57");
  // Only the printed total changes; the rows still add up to 83.57, so the two disagree by the
  // smallest possible amount.
  document = fixture::with_text(document, 1, total, fixture::one_cent_more("83.57"));
  const StatementResult result = checked(document);
  EXPECT_EQ(result.disposition, DISPOSITION_FAILED);
  const CheckResult* page = result.check(PAGE_CONTROLS_CHECK);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->status, FAIL);
  // The detail is optional and is dereferenced on the next line.
  ASSERT_TRUE(page->detail.has_value());
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The rest of the detail may change without breaking the test.
  EXPECT_EQ(page->detail->rfind("page=2;", 0), 0u) << *page->detail;
}

TEST(TdBusinessStatement, FinalRowWithoutBalanceIsReported) {
  fixture::TdBusinessLedger ledger = td_business_ledger();
  // The last row then prints no balance, which removes the only source of the closing balance.
  ledger.final_balance = false;
  const WordDocument words = fixture::to_word_document(td_business_statement(ledger));
  const ParsedStatement parsed = READER.read(words).front();
  EXPECT_EQ(parsed.control(CLOSING_BALANCE), nullptr);
  ASSERT_EQ(parsed.read_findings.size(), 1u);
  EXPECT_EQ(parsed.read_findings[0].reason, "closing_balance_not_printed_on_final_row");
  // The finding concerns the statement as a whole, so it names no page.
  EXPECT_FALSE(parsed.read_findings[0].page.has_value());
  const StatementResult result = check_statement(parsed, READER, words, RunContext{}, "document_1", "CAD");
  // Only a pass is ruled out; which other disposition results is left open.
  EXPECT_NE(result.disposition, DISPOSITION_PASS);
}

TEST(TdBusinessStatement, WithoutAHeaderLineNothingIsATransactionPage) {
  fixture::Document document = td_business_statement(td_business_ledger());
  for (fixture::Page& page : document.pages) {
    for (fixture::TextItem& item : page.words) {
      // Two added spaces are enough for the caption to go unrecognised, and with it the whole
      // header line. Every page is changed, because one intact header would still give a
      // transaction page.
      if (item.text == "DEPOSIT/CREDIT") item.text = "DEPOSIT / CREDIT";
    }
  }
  const ParsedStatement parsed = READER.read(fixture::to_word_document(document)).front();
  EXPECT_TRUE(parsed.transaction_pages.empty());
  EXPECT_TRUE(parsed.rows.empty());
  // Page findings come first in page order, then the one for the statement. Page 3 is not listed:
  // its amounts are explained by their cheque captions, so it counts as read even here.
  std::vector<ReadFinding> expected = {{.reason = "page_not_read", .page = 1},
                                       {.reason = "page_not_read", .page = 2},
                                       {.reason = "no_transaction_page"}};
  EXPECT_EQ(parsed.read_findings, expected);
  // A document without pages is never detected; read anyway, it is one statement with nothing read.
  const ParsedStatement empty =
      READER.read(WordDocument{.document_ref = "d", .content_digest = "d", .acquisition = "text_layer", .pages = {}})
          .front();
  EXPECT_EQ(empty.read_findings, (std::vector<ReadFinding>{{.reason = "no_transaction_page"}}));
}

TEST(TdBusinessStatement, StrayFigureOnTheChequePageLeavesItUnread) {
  fixture::Document document = td_business_statement(td_business_ledger());
  // Index 2 is page 3, the cheque page. The added 12.00 has no caption to explain it, and one
  // unexplained figure is enough to report the page.
  document = fixture::with_stray_word(document, 2, fixture::TextItem{.text = "12.00", .x = 300, .baseline = 100});
  const ParsedStatement parsed = READER.read(fixture::to_word_document(document)).front();
  // A single finding also shows that the stray figure does not disturb the reading of pages 1 and
  // 2.
  ASSERT_EQ(parsed.read_findings.size(), 1u);
  EXPECT_EQ(parsed.read_findings[0], (ReadFinding{.reason = "page_not_read", .page = 3}));
}

TEST(TdBusinessStatement, UnsplitCountInTheControlBoxIsAFindingNotAnError) {
  fixture::Document document = td_business_statement(td_business_ledger());
  // Page 1's debit count, printed ",3": the figure shape, but no count.
  const std::size_t debits = td_business_word(document, 0, "Debits");
  // The count is the word right after its label, hence the index plus one.
  document = fixture::with_text(document, 0, debits + 1, ",3");
  const ParsedStatement parsed = READER.read(fixture::to_word_document(document)).front();
  EXPECT_EQ(parsed.control(DEBIT_COUNT, 1), nullptr);
  // Count and total are stored separately, so the unreadable count is dropped while the total on
  // the same line survives.
  EXPECT_NE(parsed.control(TOTAL_DEBITS, 1), nullptr);
  ASSERT_EQ(parsed.read_findings.size(), 1u);
  EXPECT_EQ(parsed.read_findings[0], (ReadFinding{.reason = "page_control_unreadable", .page = 1}));
}

}  // namespace
}  // namespace cw::td_business
