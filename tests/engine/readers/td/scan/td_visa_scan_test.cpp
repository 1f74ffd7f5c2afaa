#include <gtest/gtest.h>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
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

}  // namespace
}  // namespace cw::testing
