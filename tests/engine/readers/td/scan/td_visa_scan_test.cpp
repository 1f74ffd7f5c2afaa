#include <gtest/gtest.h>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

// The statement at its printed size and spacing.
fixture::Document printed_statement() { return fixture::td_visa_statement(fixture::default_td_visa_ledger()); }

TEST(TdVisaScanTest, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const RunResult result =
      run_pdf(fixture::to_pdf(printed_statement(), fixture::FontMode::kEmbeddedConflicting), text_layer_services());
  expect_read_or_named(result, {.profile = "td-visa-statement-refused-text-ocr-g1",
                                .acquisition = "ocr_text_layer_refused",
                                .support_status = "EXPERIMENTAL"});
}

// At 200 and 300 dpi, an office scanner's usual settings, with its usual wear.
TEST(TdVisaScanTest, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = printed_statement();
  for (double dpi : {200.0, 300.0}) {
    SCOPED_TRACE(dpi);
    const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = dpi}),
                                     scan_road_services(static_cast<int>(document.pages.size())));
    expect_read_or_named(result,
                         {.profile = "td-visa-statement-ocr-g1", .acquisition = "ocr", .support_status = "EXPERIMENTAL"});
  }
}

// As an office scanner makes it: 200 dpi grey, a slight turn, blur, noise, JPEG at 85.
// Its payments print a thin leading minus, and its row dates a month and a day set
// a word space apart. The clean statement passes; a row printed a cent more does not.
TEST(TdVisaScanTest, OfficeScanPassesCleanAndNotACentOff) {
  const fixture::ScanOptions office{.dpi = 200.0, .jpeg_quality = 85};
  const fixture::Document clean = printed_statement();
  const fixture::Document twin =
      fixture::with_text(clean, 0, fixture::word_index(clean, 0, "84.12"), fixture::one_cent_more("84.12"));
  const auto disposition = [&](const fixture::Document& document) {
    const RunResult result =
        run_pdf(fixture::to_scan_pdf(document, office), scan_road_services(static_cast<int>(document.pages.size())));
    std::string findings;
    for (const StatementResult& statement : result.statements) {
      for (const Finding& finding : statement.findings) findings += finding.as_text() + "\n";
    }
    EXPECT_EQ(result.statements.size(), 1u) << findings;
    return result.statements.empty() ? std::string() : result.statements.front().disposition + "\n" + findings;
  };
  const std::string read_clean = disposition(clean);
  EXPECT_EQ(read_clean.substr(0, read_clean.find('\n')), "PASS") << read_clean;
  const std::string read_twin = disposition(twin);
  EXPECT_NE(read_twin.substr(0, read_twin.find('\n')), "PASS") << read_twin;
}

}  // namespace
}  // namespace cw::testing
