// An RBC business card statement on one page: every row on page 1 and no rate chart
// page after it, a shape the kit's own statement (which runs on to a second page) does
// not print. Scanned by the office scanner at 200 dpi and in lighter print, the clean
// statement PASSes and its twin one cent off does not.
#include <gtest/gtest.h>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

TEST(RbcCardOnePageScan, CleanPassesAndTwinDoesNot) {
  fixture::CardLedger ledger = fixture::default_rbc_card_ledger();
  for (fixture::CardTransaction& transaction : ledger.transactions) transaction.page_break_before = false;
  ledger.rate_chart_page = false;
  const fixture::Document clean = fixture::rbc_card_statement(ledger);
  ASSERT_EQ(clean.pages.size(), 1u);
  const fixture::OcrTableRow row{.instance = "RBC_CARD_OCR", .twin_page = 0, .twin_figure = "28.37"};
  fixture::expect_scans_of_shape(row, clean);
}

}  // namespace
}  // namespace cw::testing
