// A second-generation BMO Mastercard scanned by the office scanner, its restated figures
// in the shapes the first engine boxes as one word with a blank inside: the panel's
// operators with their figures ("+ $922.66"), and the subtotal in credit with its CR
// ("403.77 CR"). The clean statement PASSes, its twin printed one cent off does not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/fixture_bmo_card.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

struct Shape {
  std::string name;
  bool operator_boxed;
  bool subtotal_in_credit;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

fixture::BmoCardLedger ledger_of(const Shape& shape) {
  fixture::BmoCardLedger ledger = fixture::bmo_card_g2_ledger();
  ledger.g2_operator_boxed = shape.operator_boxed;
  if (shape.subtotal_in_credit) {
    // The charges come to 922.66: a payment of 1,326.43 leaves the card 403.77 in credit.
    ledger.pages[0][0].figure = "1,326.43";
    ledger.subtotal_cr_apart = true;
  }
  return ledger;
}

class BmoCardG2BoxedFiguresScan : public ::testing::TestWithParam<Shape> {};

TEST_P(BmoCardG2BoxedFiguresScan, CleanPassesAndTwinDoesNot) {
  const fixture::Document clean = fixture::with_logo_pictured(fixture::bmo_card_statement(ledger_of(GetParam())));
  const fixture::ScanOptions office = fixture::office_scanner(200.0);
  const fixture::OcrTableRow row{.instance = "BMO_MASTERCARD_G2_OCR", .twin_page = 0, .twin_figure = "84.37"};

  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", office));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", office));
  EXPECT_TRUE(fixture::table_passes(row, read, nullptr)) << fixture::table_outcome(read);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BmoCardG2BoxedFiguresScan,
                         ::testing::Values(Shape{"operator_boxed_with_its_figure", true, false},
                                           Shape{"subtotal_boxed_with_its_cr", false, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

}  // namespace
}  // namespace cw::testing
