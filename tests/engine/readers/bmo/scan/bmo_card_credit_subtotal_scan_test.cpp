// A first-generation BMO Mastercard of two cards, the first card's rows closing in credit:
// its subtotal prints "1,948.90 CR", the CR a blank after the figure, which the first
// engine boxes as one word. That subtotal closes the first card's section; were it lost,
// the second card's subtotal would be held against both cards' rows. Scanned by the
// office scanner, the clean statement PASSes, its twin printed one cent off does not.
#include <gtest/gtest.h>

#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

fixture::BmoCardLedger credit_subtotal_ledger() {
  fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
  ledger.opening = "3,000.00";
  ledger.second_card = {"XXXX XXXX XXXX 5678", "JOHN SAMPLE"};
  ledger.subtotal_cr_apart = true;
  // The first card's charges come to 898.31: a payment of 2,847.21 leaves it 1,948.90 in credit.
  ledger.pages[0][0].figure = "2,847.21";
  return ledger;
}

TEST(BmoCardCreditSubtotalScan, CleanPassesAndTwinDoesNot) {
  const fixture::Document clean = fixture::with_logo_pictured(fixture::bmo_card_statement(credit_subtotal_ledger()));
  const fixture::ScanOptions office = fixture::office_scanner(200.0);
  const fixture::OcrTableRow row{.instance = "BMO_MASTERCARD_OCR", .twin_page = 1, .twin_figure = "84.37"};
  // The shape itself: the figure and its CR, two words a blank apart.
  EXPECT_NO_THROW(fixture::word_index(clean, 1, "1,948.90"));

  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", office));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", office));
  EXPECT_TRUE(fixture::table_passes(row, read, nullptr)) << fixture::table_outcome(read);
}

}  // namespace
}  // namespace cw::testing
