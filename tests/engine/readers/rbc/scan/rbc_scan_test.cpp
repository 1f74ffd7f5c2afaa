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
  // On the skewed scan the card numbers' line and the panel's "PAYMENT SUMMARY" heading,
  // printed 6 points apart, come within the 5-point line tolerance, and a card line must
  // hold the numbers alone: the account goes unread and the statement is refused as
  // unidentified, never passed. The text layer refused at input is read unskewed.
  bool scan_joins_card_line;
};

fixture::Document business() { return fixture::rbc_business_statement(fixture::rbc_business_ledger()); }
fixture::Document card() { return fixture::rbc_card_statement(fixture::default_rbc_card_ledger()); }

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {{"rbc-business-account-statement", business, false},
                           {"rbc-business-card-statement", card, true}};

// The route's own instance: PASS, or FAILED naming its findings (UNIDENTIFIED only where
// the scan joins the card line, above); never an error.
ReadOrNamed read_by(std::string profile, std::string acquisition, bool may_lose_account) {
  ReadOrNamed expected{.profile = std::move(profile), .acquisition = std::move(acquisition), .support_status = "EXPERIMENTAL"};
  if (may_lose_account) expected.unidentified_by = "identity:identity_not_established missing=account";
  return expected;
}

class RbcScan : public ::testing::TestWithParam<Layout> {};

TEST_P(RbcScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = GetParam().document();
  const RunResult result = run_pdf(fixture::to_scan_pdf(document, fixture::ScanOptions{.dpi = 200}),
                                   scan_road_services(static_cast<int>(document.pages.size())));
  expect_read_or_named(result, read_by(std::string(GetParam().name) + "-ocr-g1", "ocr", GetParam().scan_joins_card_line));
}

TEST_P(RbcScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const RunResult result =
      run_pdf(fixture::to_pdf(GetParam().document(), fixture::FontMode::kEmbeddedConflicting), text_layer_services());
  expect_read_or_named(result, read_by(std::string(GetParam().name) + "-refused-text-ocr-g1", "ocr_text_layer_refused", false));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RbcScan, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

}  // namespace
}  // namespace cw::testing
