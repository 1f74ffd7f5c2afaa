// The Amex statement at its real size and spacing, read by the real OCR engines on the
// two OCR routes: a degraded scan, and a text layer whose font map is refused. Each
// gives PASS, or FAILED naming what stopped it, never an engine error.
#include <gtest/gtest.h>

#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

// The first engine reads the masked account "XXXX XXXXX1 23456" of a 200 dpi scan as one
// run of characters without its blanks, which no repair mends, so the statement may be
// refused as unidentified for want of its account, never passed.
TEST(AmexCardScanTest, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = fixture::amex_card_statement(fixture::amex_card_ledger());
  const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = 200}),
                                   scan_road_services(static_cast<int>(document.pages.size())));
  expect_read_or_named(result, {.profile = "amex-card-statement-ocr-g1",
                                .acquisition = "ocr",
                                .support_status = "EXPERIMENTAL",
                                .unidentified_by = "identity:identity_not_established missing=account"});
}

TEST(AmexCardScanTest, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const RunResult result = run_pdf(fixture::to_pdf(fixture::amex_card_statement(fixture::amex_card_ledger()),
                                                   fixture::FontMode::kEmbeddedConflicting),
                                   text_layer_services());
  expect_read_or_named(result, {.profile = "amex-card-statement-refused-text-ocr-g1",
                                .acquisition = "ocr_text_layer_refused",
                                .support_status = "EXPERIMENTAL"});
}

}  // namespace
}  // namespace cw::testing
