// A first-generation BMO Mastercard scanned a little turned, either way. Its credit box
// stands beside the summary panel, each of its lines 5.5 points above the panel's next:
// a turn that lowers the right of the page brings a credit box line down beside a panel
// label, and the label's figure, further right and lower still, must stay that label's
// (else the summary's purchases are lost and its components disagree).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/fixture_bmo_card.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

struct Turn {
  std::string name;
  double degrees;
};

void PrintTo(const Turn& turn, std::ostream* out) { *out << turn.name; }

class BmoCardTurnedScan : public ::testing::TestWithParam<Turn> {};

TEST_P(BmoCardTurnedScan, CleanPassesAndTwinDoesNot) {
  fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
  ledger.credit_box_drop = 8.5;
  const fixture::Document clean = fixture::with_logo_pictured(fixture::bmo_card_statement(ledger));
  fixture::ScanOptions options = fixture::office_scanner(200.0);
  options.skew_degrees = GetParam().degrees;

  const fixture::OcrTableRow row{.instance = "BMO_MASTERCARD_OCR", .twin_page = 1, .twin_figure = "84.37"};
  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", options));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", options));
  EXPECT_TRUE(fixture::table_passes(row, read, nullptr)) << fixture::table_outcome(read);
}

INSTANTIATE_TEST_SUITE_P(Turns, BmoCardTurnedScan,
                         ::testing::Values(Turn{"right_lowered", -0.3}, Turn{"right_raised", 0.35}),
                         [](const ::testing::TestParamInfo<Turn>& info) { return info.param.name; });

}  // namespace
}  // namespace cw::testing
