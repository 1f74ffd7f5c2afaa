// The ATB BusinessCard statement through the real recognisers, at its printed size and
// spacing: a degraded 200 dpi scan on the OCR route, the same scan under a text layer the
// gate refuses on the declared route, and an agreeing embedded font without a named
// encoding, which only OCR can vouch for. Each is read by its route's instance, PASS or
// FAILED naming what stopped it; never an engine or reader error, never unidentified.
#include <gtest/gtest.h>

#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

fixture::Document statement() { return fixture::atb_card_statement(fixture::atb_card_ledger()); }

TEST(AtbCardScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = statement();
  const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = 200}),
                                   scan_road_services(static_cast<int>(document.pages.size())));
  expect_read_or_named(result, {.profile = "atb-business-card-statement-ocr-g1",
                                .acquisition = "ocr",
                                .support_status = "EXPERIMENTAL"});
}

// The same degraded scan under its own words, drawn invisibly in a font whose map the gate
// refuses: read from the pixels by the declared route's instance.
TEST(AtbCardScan, DegradedScanUnderARefusedTextLayerIsReadByTheDeclaredRoute) {
  const RunResult result =
      run_pdf(fixture::to_scan_pdf(statement(), fixture::ScanOptions{.dpi = 200, .keep_words = true}),
              text_layer_services());
  ASSERT_EQ(result.inputs.size(), 1u);
  ASSERT_TRUE(result.inputs[0].reading_route.has_value());
  EXPECT_EQ(result.inputs[0].reading_route->route, "ocr_text_layer_refused");
  expect_read_or_named(result, {.profile = "atb-business-card-statement-refused-text-ocr-g1",
                                .acquisition = "ocr_text_layer_refused",
                                .support_status = "EXPERIMENTAL"});
}

// Without the named encoding beside the agreeing map, only OCR can confirm the text layer.
TEST(AtbCardScan, AgreeingMapIsConfirmedByOcr) {
  const RunResult result = run_pdf(
      fixture::without_named_encoding(fixture::to_pdf(statement(), fixture::FontMode::kEmbeddedAgreeing)),
      text_layer_services());
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.profile_id, "atb-business-card-statement-text-g1");
  EXPECT_EQ(read.acquisition_mode, "text_layer_ocr_confirmed");
  std::string findings;
  for (const std::string& finding : read.finding_texts()) findings += finding + "\n";
  EXPECT_TRUE(read.disposition == "PASS" || !read.findings.empty()) << read.disposition;
  std::cout << "[ disposition ] " << read.disposition << "\n" << findings;
}

}  // namespace
}  // namespace cw::testing
