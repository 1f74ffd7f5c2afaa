// Both RBC layouts through the real recognisers, at their printed size and spacing (no
// widened blanks): a degraded 200 dpi scan on the OCR route, and a PDF whose text layer
// the gate refuses on the declared route. Never an engine or reader error, never a PASS
// by anything but the route's own instance.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

struct Layout {
  const char* name;
  fixture::Document (*document)();
  // The first engine miscounts runs of asterisks in a masked card number ("07** ****"
  // reads "07* * *** *"), and the repairs do not mend it, so the number goes unread and
  // the statement is refused as unidentified, never passed.
  bool masked_by_asterisks;
};

fixture::Document business() { return fixture::rbc_business_statement(fixture::rbc_business_ledger()); }
fixture::Document card() { return fixture::rbc_card_statement(fixture::default_rbc_card_ledger()); }

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {{"rbc-business-account-statement", business, false},
                           {"rbc-business-card-statement", card, true}};

// The route's own instance: PASS, or FAILED naming its findings (UNIDENTIFIED only where
// the layout's masked number defeats the first engine); never an error.
ReadOrNamed read_by(std::string profile, std::string acquisition, bool masked_by_asterisks) {
  ReadOrNamed expected{.profile = std::move(profile), .acquisition = std::move(acquisition), .support_status = "EXPERIMENTAL"};
  if (masked_by_asterisks) expected.unidentified_by = "identity:identity_not_established missing=account";
  return expected;
}

class RbcScan : public ::testing::TestWithParam<Layout> {};

TEST_P(RbcScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = GetParam().document();
  const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = 200}),
                                   scan_road_services(static_cast<int>(document.pages.size())));
  expect_read_or_named(result, read_by(std::string(GetParam().name) + "-ocr-g1", "ocr", GetParam().masked_by_asterisks));
}

TEST_P(RbcScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const RunResult result =
      run_pdf(fixture::to_pdf(GetParam().document(), fixture::FontMode::kEmbeddedConflicting), text_layer_services());
  expect_read_or_named(result, read_by(std::string(GetParam().name) + "-refused-text-ocr-g1", "ocr_text_layer_refused", GetParam().masked_by_asterisks));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RbcScan, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace cw::testing
