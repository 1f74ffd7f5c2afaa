// The BMO Mastercard's two generations read by the real engines: a scan, and a text layer
// refused for its conflicting font map, each on the route's own instance.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

struct Generation {
  const char* name;
  fixture::BmoCardLedger (*ledger)();
};
const Generation GENERATIONS[] = {{"g1", fixture::bmo_card_ledger}, {"g2", fixture::bmo_card_g2_ledger}};

// Read by `profile`: PASS, or FAILED naming what stopped it; never an engine or reader
// error, never another instance, never refused at detection or unidentified.
ReadOrNamed read_by(std::string profile, std::string acquisition) {
  return ReadOrNamed{.profile = std::move(profile), .acquisition = std::move(acquisition)};
}

TEST(BmoCardScan, DegradedScanGoesThroughTheOcrInstance) {
  for (const Generation& generation : GENERATIONS) {
    SCOPED_TRACE(generation.name);
    const fixture::Document document = fixture::bmo_card_statement(generation.ledger());
    const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = 200}),
                                     scan_road_services(static_cast<int>(document.pages.size())));
    expect_read_or_named(result, read_by(std::string("bmo-mastercard-statement-ocr-") + generation.name, "ocr"));
  }
}

TEST(BmoCardScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  for (const Generation& generation : GENERATIONS) {
    SCOPED_TRACE(generation.name);
    const RunResult result =
        run_pdf(fixture::to_pdf(fixture::bmo_card_statement(generation.ledger()), fixture::FontMode::kEmbeddedConflicting),
                text_layer_services());
    expect_read_or_named(result, read_by(std::string("bmo-mastercard-statement-refused-text-ocr-") +
                                                     generation.name,
                                                 "ocr_text_layer_refused"));
  }
}

}  // namespace
}  // namespace cw::testing
