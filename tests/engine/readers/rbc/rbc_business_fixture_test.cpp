// The RBC business reader on generated statements, judged by the shared checks: the
// statement as printed passes; each variant of the layout reads as it prints.
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/run_findings.h"

namespace cw::rbc_business {
namespace {

using testing::findings;

// Ledgers become word documents in three forms: a text layer, a scan, and a scan made because the
// text layer was refused. The acquisition decides which of READER, OCR_READER and ROUTE_READER
// claims the document. The reader turns it into a ParsedStatement, and check_statement judges that
// against the same words, so a test can separate what was read from whether it adds up. Ledger
// flags such as merged_totals must be set before the statement is built.
WordDocument text_layer(const fixture::Document& document) { return fixture::to_word_document(document); }

// Compared as a list, the reasons show up by name when a test that expects none fails.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

TEST(RbcBusinessFixture, GeneratedStatementReadsAndPasses) {
  const WordDocument words = text_layer(fixture::rbc_business_statement(fixture::rbc_business_ledger()));
  EXPECT_EQ(READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
  // Page 3 belongs to the statement but holds no transactions, so the two page lists differ.
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  ASSERT_EQ(statement.rows.size(), 10u);
  EXPECT_EQ(statement.rows[2].description().value(), "Online Banking payment - 4821 TORONTO HYDRO ELECTRIC");
  // The first two rows share a date, and the balance is printed on the second of them; the first
  // must stay without one and not borrow it.
  EXPECT_EQ(statement.rows[1].date(), statement.rows[0].date());
  EXPECT_FALSE(statement.rows[0].balance().has_value());
  EXPECT_TRUE(statement.rows[1].balance().has_value());
  ASSERT_NE(statement.identity.product, std::nullopt);
  EXPECT_EQ(statement.identity.product->value(), "RBC Digital Choice Business account package");
  ASSERT_NE(statement.identity.account_label, std::nullopt);
  EXPECT_EQ(statement.identity.account_label->value(), "01234 123-456-7");
  const StatementResult result = check_statement(statement, READER, words, RunContext{}, "document_1", "CAD");
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

// The jitter moves the boxes off their exact places, so a reader passes here only if its position
// limits leave some room.
WordDocument scanned(const fixture::Document& document) {
  return fixture::to_word_document(document,
                                   fixture::WordOptions{.acquisition = "ocr", .ocr = fixture::OcrShape{.jitter = 0.4}});
}

// Detection, reading and checks run in one step, so two ledgers that differ in one flag can be
// compared by their results.
StatementResult checked_scan(const fixture::RbcBusinessLedger& ledger) {
  const WordDocument words = scanned(fixture::rbc_business_statement(ledger));
  EXPECT_EQ(OCR_READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = OCR_READER.read(words);
  EXPECT_EQ(parsed.size(), 1u);
  return check_statement(parsed.front(), OCR_READER, words, RunContext{}, "document_1", "CAD");
}

TEST(RbcBusinessFixture, TotalLinesAsOneBoxEachUseTheirWordTwice) {
  fixture::RbcBusinessLedger ledger = fixture::rbc_business_ledger();
  // The unmerged scan is the control: it passes under the same jitter, so the later failure comes
  // from the merged boxes.
  const StatementResult separate = checked_scan(ledger);
  EXPECT_EQ(separate.disposition, DISPOSITION_PASS) << findings(separate);
  ledger.merged_totals = true;
  const StatementResult merged = checked_scan(ledger);
  EXPECT_EQ(merged.disposition, DISPOSITION_FAILED);
  // The total and the count of each line carry the same box.
  int twice = 0;
  for (const Finding& finding : merged.findings) {
    if (finding.as_text() == "integrity.injectivity:word_used_twice") {
      // This counts findings, not words. Both reused boxes are reported in a single finding, which
      // is why the detail says words=2 and the count ends at 1.
      ++twice;
      EXPECT_EQ(finding.detail, "words=2");
    }
  }
  EXPECT_EQ(twice, 1) << findings(merged);
}

TEST(RbcBusinessFixture, DeclaredRouteReadsTheSameBoxesAsTheScanRoute) {
  const fixture::Document document = fixture::rbc_business_statement(fixture::rbc_business_ledger());
  const WordDocument refused = fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = "ocr_text_layer_refused", .ocr = fixture::OcrShape{.jitter = 0.4}});
  // The three readers must not compete for one document: on this acquisition one of them answers
  // 1.0 and the others 0.0.
  EXPECT_EQ(ROUTE_READER.detect(refused), 1.0);
  EXPECT_EQ(OCR_READER.detect(refused), 0.0);
  EXPECT_EQ(READER.detect(refused), 0.0);
  const std::vector<ParsedStatement> parsed = ROUTE_READER.read(refused);
  ASSERT_EQ(parsed.size(), 1u);
  // read does not depend on detect: OCR_READER claims nothing of this document, yet reads it to an
  // equal statement.
  EXPECT_EQ(parsed, OCR_READER.read(refused));
  const StatementResult result = check_statement(parsed.front(), ROUTE_READER, refused, RunContext{}, "document_1", "CAD");
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

// The description column starts at the left edge of the joined caption less a small margin, as the
// columns test shows with 34 in place of 74. The printed dates then lie inside the description
// column and are taken for text, so the rows have no date to stand on.
TEST(RbcBusinessFixture, DateDescriptionAsOneBoxReadsNoDate) {
  fixture::RbcBusinessLedger ledger = fixture::rbc_business_ledger();
  ledger.joined_date_caption = true;
  const WordDocument words = scanned(fixture::rbc_business_statement(ledger));
  const std::vector<ParsedStatement> parsed = OCR_READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_TRUE(parsed.front().rows.empty());
  std::size_t undated = 0;
  // A comparison adds 1 when true, so this counts the findings with that reason.
  for (const ReadFinding& finding : parsed.front().read_findings) undated += finding.reason == "row_date_not_printed_on_page";
  // Ten is the number of rows the same ledger gives when its captions are separate, so each lost
  // row leaves its own finding.
  EXPECT_EQ(undated, 10u) << ::testing::PrintToString(reasons(parsed.front()));
  const StatementResult result = check_statement(parsed.front(), OCR_READER, words, RunContext{}, "document_1", "CAD");
  // A statement without rows must not pass as an empty one.
  EXPECT_EQ(result.disposition, DISPOSITION_FAILED);
}

}  // namespace
}  // namespace cw::rbc_business
