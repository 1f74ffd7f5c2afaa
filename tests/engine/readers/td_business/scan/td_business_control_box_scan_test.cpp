// A TD Business Chequing statement whose control box prints its "Credits" and "Debits"
// labels 61 points left of where the layout prints them, left of the date column: the
// labels are not the box's, so no page has its control box and the statement is FAILED,
// genuine or one cent off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/fixture_td_business.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

bool carries(const StatementResult& statement, std::string_view reason) {
  return std::any_of(statement.findings.begin(), statement.findings.end(),
                     [&](const Finding& finding) { return finding.reason == reason; });
}

TEST(TdBusinessControlBoxScan, LabelsLeftOfTheDateColumnLeaveNoPageControlled) {
  fixture::TdBusinessLedger ledger = fixture::td_business_printed_margin_ledger();
  ledger.control_label_shift = 61.0;
  const fixture::Document clean = fixture::td_business_statement(ledger);
  const fixture::OcrTableRow row{.instance = "TD_BUSINESS_CHEQUING_OCR", .twin_page = 0, .twin_figure = "183.40"};
  const fixture::ScanOptions office = fixture::office_scanner(200.0);
  const struct {
    const char* why;
    fixture::Document document;
  } cases[] = {{"genuine", clean}, {"one row a cent more", fixture::table_twin(row, clean)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult read = fixture::run_table_scan(fixture::table_scan(c.document, "ocr", office));
    ASSERT_EQ(read.statements.size(), 1u) << fixture::table_outcome(read);
    const StatementResult& statement = read.statements.front();
    EXPECT_EQ(statement.disposition, "FAILED") << fixture::table_outcome(read);
    EXPECT_TRUE(carries(statement, "page_control_missing")) << fixture::table_outcome(read);
  }
}

}  // namespace
}  // namespace cw::testing
