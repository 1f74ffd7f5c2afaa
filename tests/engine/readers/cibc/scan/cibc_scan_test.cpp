// Both CIBC layouts through the real recognisers, at their printed size and spacing (no
// widened blanks): a degraded 200 dpi scan on the OCR route, and a PDF whose text layer
// the gate refuses on the declared route. Never an engine or reader error: the route's
// own instance gives PASS or FAILED naming its findings.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

struct Layout {
  const char* name;
  const char* ocr_id;
  const char* route_id;
  fixture::Document (*document)();
};

fixture::Document account() { return fixture::cibc_account_statement(fixture::cibc_account_ledger()); }
fixture::Document card() { return fixture::cibc_card_statement(fixture::cibc_card_ledger()); }

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {
    {"account", "cibc-account-statement-ocr-g1", "cibc-account-statement-refused-text-ocr-g1", account},
    {"card", "cibc-card-statement-ocr-g1", "cibc-card-statement-refused-text-ocr-g1", card},
};

// The route's own instance: PASS, or FAILED naming its findings; never an error.
ReadOrNamed read_by(std::string profile, std::string acquisition) {
  return ReadOrNamed{.profile = std::move(profile), .acquisition = std::move(acquisition), .support_status = "EXPERIMENTAL"};
}

class CibcScan : public ::testing::TestWithParam<Layout> {};

TEST_P(CibcScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = GetParam().document();
  const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = 200}),
                                   scan_road_services(static_cast<int>(document.pages.size())));
  expect_read_or_named(result, read_by(GetParam().ocr_id, "ocr"));
}

TEST_P(CibcScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const RunResult result =
      run_pdf(fixture::to_pdf(GetParam().document(), fixture::FontMode::kEmbeddedConflicting), text_layer_services());
  expect_read_or_named(result, read_by(GetParam().route_id, "ocr_text_layer_refused"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CibcScan, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw::testing
