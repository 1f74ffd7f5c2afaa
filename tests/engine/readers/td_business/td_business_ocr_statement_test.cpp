// The OCR reader on OCR-shaped generated statements, judged by the shared checks.
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/readers/td/internal/td_business_ocr.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_findings.h"
#include "tests/support/word_at.h"

namespace cw::td_business_ocr {
namespace {

using testing::findings;

// Only the acquisition label varies between callers; the words are OCR-shaped even when the label
// says "text_layer". That lets a test show that detection depends on the label and not on the
// shape of the words.
WordDocument scanned(const fixture::Document& document, std::string acquisition = "ocr") {
  return fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = std::move(acquisition), .ocr = fixture::OcrShape{.jitter = 0.6}});
}

TEST(TdBusinessOcrStatement, ScanShapedStatementPasses) {
  const WordDocument words = scanned(fixture::td_business_statement(fixture::td_business_ocr_ledger()));
  // The two readers divide the work by acquisition, so exactly one of them claims this document.
  EXPECT_EQ(READER.detect(words), 1.0);
  EXPECT_EQ(ROUTE_READER.detect(words), 0.0);
  const std::vector<ParsedStatement> parsed = READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  // Findings are listed one by one instead of only checking for an empty list, so a failing run
  // names each reason and its page.
  for (const ReadFinding& finding : statement.read_findings)
    ADD_FAILURE() << finding.reason << " page " << *finding.page;
  // An assertion, because the lines below index into the rows.
  ASSERT_EQ(statement.rows.size(), 10u);
  // "0CT5" is 5 October; "83.15OCT15" is one credit box carrying its own date.
  EXPECT_EQ(iso(statement.rows[2].date().value()), "2024-10-05");
  EXPECT_EQ(statement.rows[6].credit()->value(), Decimal::from_text("83.15"));
  // The rule records that the amount was cut from a box it shared with a date, which keeps such
  // rows distinguishable from those with a separate amount box.
  EXPECT_EQ(statement.rows[6].credit()->rule(), "money.figure_before_date");
  EXPECT_EQ(iso(statement.rows[6].date().value()), "2024-10-15");
  const ReadControl* count = statement.control(CREDIT_COUNT, 1);
  ASSERT_NE(count, nullptr);
  // The lookup names page 1 because each transaction page has its own control box. The rule shows
  // that this count shared the label's box.
  EXPECT_EQ(std::get<CountValue>(count->value).value(), 2);
  EXPECT_EQ(std::get<CountValue>(count->value).rule(), "count.after_label");
  // No page is given here: the closing balance belongs to the whole statement.
  const ReadControl* closing = statement.control(CLOSING_BALANCE);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(std::get<MoneyValue>(closing->value).value(), Decimal::from_text("3527.62"));

  // The currency "CAD" is supplied by the caller as an argument, as a user would assert it. The
  // word document is passed along with the parsed statement so that the checks can compare the
  // two.
  const StatementResult result = check_statement(statement, READER, words, RunContext{}, "document_1", "CAD");
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

TEST(TdBusinessOcrStatement, DeclaredRouteReadsTheSameWordsAndNothingElse) {
  const fixture::Document document = fixture::td_business_statement(fixture::td_business_ocr_ledger());
  // The same printed document is scanned under different labels, so differing detection results
  // can only come from the label.
  const WordDocument refused = scanned(document, "ocr_text_layer_refused");
  EXPECT_EQ(ROUTE_READER.detect(refused), 1.0);
  EXPECT_EQ(READER.detect(refused), 0.0);
  EXPECT_EQ(READER.detect(scanned(document, "text_layer")), 0.0);
  // Compares the complete parsed statements, so any difference between the two routes in rows,
  // controls or findings fails here.
  EXPECT_EQ(ROUTE_READER.read(refused), READER.read(refused));
  EXPECT_EQ(ROUTE_READER.status, SupportStatus::kExperimental);
  // A document without pages gives no statement at all. Callers that take the first element of the
  // result must allow for that.
  EXPECT_TRUE(
      READER.read(WordDocument{.document_ref = "d", .content_digest = "d", .acquisition = "ocr", .pages = {}}).empty());
}

TEST(TdBusinessOcrStatement, BarcodeBoxesTallerThanFortyPointsAreDropped) {
  const WordDocument words = scanned(fixture::td_business_statement(fixture::td_business_ocr_ledger()));
  int tall = 0;
  // The comparison is strict, so a word exactly BARCODE_HEIGHT tall is not counted.
  for (const Word& word : words.pages.front().words) tall += word.height() > BARCODE_HEIGHT ? 1 : 0;
  EXPECT_EQ(tall, 1);
  // One word fewer than the page holds, matching the single tall box counted above: nothing else
  // on the page is dropped.
  EXPECT_EQ(page_words(words.pages.front()).size(), words.pages.front().words.size() - 1);
}

// The barcode printed one digit a line down the left margin never reaches a line;
// what else stands at the margin is read.
TEST(TdBusinessOcrStatement, MarginBarcodeDigitsAreDropped) {
  struct Case {
    const char* text;
    double x0;
    bool kept;
  };
  // A box is dropped only when it is a single digit, ignoring surrounding blanks, and starts left
  // of 40. So " 7 " at 39.9 goes and "4" at 40.0 stays. "12", "I" and a line that merely begins
  // with a digit stay even inside the margin.
  const Case cases[] = {
      {"4", 14.0, false},   {" 7 ", 39.9, false},           {"4", 40.0, true},
      {"12", 14.0, true},   {"8 MOBILE DEPOSIT", 35.0, true}, {"I", 14.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The document holds just this one word, so the size of the result is either 1 or 0.
    const WordDocument words = testing::word_document({{testing::word_at(c.text, c.x0, 600.0, 5.0)}}, "ocr");
    EXPECT_EQ(page_words(words.pages.front()).size(), c.kept ? 1u : 0u);
  }
}

TEST(TdBusinessOcrStatement, StatementsSplitAtFirstPagesAndChangedPeriods) {
  const fixture::TdBusinessLedger october = fixture::td_business_ocr_ledger();
  fixture::TdBusinessLedger november = october;
  november.period = "OCT31/24 - NOV29/24";
  for (auto& page : november.pages) {
    // Keeps only the last digit of each day, so a date ending in 5 becomes "NOV05". Amounts are
    // left as they were, which is enough here because only the page lists are compared.
    for (auto& entry : page) entry.date = "NOV0" + entry.date.substr(entry.date.size() - 1);
  }
  // Page 1 of N opens a statement.
  const WordDocument two =
      scanned(fixture::bound({fixture::td_business_statement(october), fixture::td_business_statement(november)}));
  std::vector<std::vector<int>> pages;
  for (const ParsedStatement& statement : READER.read(two)) pages.push_back(statement.pages);
  EXPECT_EQ(pages, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));

  // Without markers a changed printed period opens one.
  fixture::TdBusinessLedger unmarked_october = october;
  unmarked_october.page_markers = false;
  fixture::TdBusinessLedger unmarked_november = november;
  unmarked_november.page_markers = false;
  // Without cheques November has no third page, which is why the expected list ends at page 5.
  // October keeps its cheque page, and that page stays with October although it has no marker.
  unmarked_november.cheques.clear();
  const WordDocument by_period = scanned(fixture::bound(
      {fixture::td_business_statement(unmarked_october), fixture::td_business_statement(unmarked_november)}));
  // The list is reused, so the first document's pages must be removed before the second is read.
  pages.clear();
  for (const ParsedStatement& statement : READER.read(by_period)) pages.push_back(statement.pages);
  EXPECT_EQ(pages, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5}}));
}

TEST(TdBusinessOcrStatement, OneCentOnPageTwoFailsThatPage) {
  fixture::Document document = fixture::td_business_statement(fixture::td_business_ocr_ledger());
  // Page indexes in the fixtures start at 0, so 1 is the printed page 2.
  const std::size_t total = fixture::td_business_word(document, 1, "83.57");
  // The change is made on the fixture document, before scanning, so the altered total passes
  // through the same OCR shaping as every other word.
  document = fixture::with_text(document, 1, total, "83.58");
  const WordDocument words = scanned(document);
  const StatementResult result =
      check_statement(READER.read(words).front(), READER, words, RunContext{}, "document_1", "CAD");
  EXPECT_EQ(result.disposition, DISPOSITION_FAILED);
  const CheckResult* page = result.check("page_controls");
  ASSERT_NE(page, nullptr);
  // The count still agrees, 2 against 2, so the failure comes from the one-cent difference in the
  // total alone.
  EXPECT_EQ(page->detail, "page=2;count=2/2");
}

}  // namespace
}  // namespace cw::td_business_ocr
