// An RBC business card statement whose amount caption prints "AMOUNT ($)", a blank
// before its unit, which the first engine boxes as one word: the amount column's edge is
// that box's right end, so the column split leaves every amount whole. Scanned by the
// office scanner, the clean statement PASSes, its twin printed one cent off does not.
#include <gtest/gtest.h>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

TEST(RbcCardAmountCaptionScan, CleanPassesAndTwinDoesNot) {
  fixture::CardLedger ledger = fixture::default_rbc_card_ledger();
  ledger.amount_caption = "AMOUNT ($)";
  const fixture::Document clean = fixture::with_logo_pictured(fixture::rbc_card_statement(ledger));
  const fixture::ScanOptions office = fixture::office_scanner(200.0);
  const fixture::OcrTableRow row{.instance = "RBC_CARD_OCR", .twin_page = 0, .twin_figure = "28.37"};

  const RunResult twin = fixture::run_table_scan(fixture::table_scan(fixture::table_twin(row, clean), "ocr", office));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", office));
  EXPECT_TRUE(fixture::table_passes(row, read, nullptr)) << fixture::table_outcome(read);
}

}  // namespace
}  // namespace cw::testing
