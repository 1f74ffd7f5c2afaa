// A TD Visa statement whose interest rate chart prints each rate a blank before its "%"
// ("19.99 %"), which the first engine boxes as one word, "19.99%". A rate that is not
// money-shaped leaves its chart line with a single figure, so the chart is not one and
// its figures stay unaccounted: the statement is FAILED, and its twin does not pass.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

TEST(TdVisaRateChartScan, RateBoxedWithItsPercentSign) {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  ledger.rate_percent_gap = fixture::text_width(" ", 8.0, fixture::Face::kRegular);
  const fixture::Document clean = fixture::with_logo_pictured(fixture::td_visa_statement(ledger));
  const fixture::OcrTableRow row{.instance = "TD_VISA_OCR", .twin_page = 0, .twin_figure = "84.12"};
  const fixture::ScanOptions office = fixture::office_scanner(200.0);

  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", office));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);
  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", office));
  ASSERT_EQ(read.statements.size(), 1u) << fixture::table_outcome(read);
  const StatementResult& statement = read.statements.front();
  EXPECT_EQ(statement.disposition, "FAILED") << fixture::table_outcome(read);
  EXPECT_TRUE(std::any_of(statement.findings.begin(), statement.findings.end(),
                          [](const Finding& finding) { return finding.reason == "unaccounted_money_words"; }))
      << fixture::table_outcome(read);
}

}  // namespace
}  // namespace cw::testing
