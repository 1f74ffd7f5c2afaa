// An RBC business card statement closing in the holder's favour, its box printing each
// credit balance with its minus a blank apart ("- $1,436.11"). The second engine's page
// read loses that minus and misreads a digit, so the word is read closer; closer, the
// second engine reads the minus and the figure, and the first engine the figure alone,
// leaving the short mark out of its boxes. Scanned by the office scanner, the clean
// statement PASSes and its twin one cent off does not.
#include <gtest/gtest.h>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

TEST(RbcCardCreditBalanceScan, MinusApartCleanPassesAndTwinDoesNot) {
  fixture::CardLedger ledger = fixture::default_rbc_card_ledger();
  // The foreign purchase refunded (the charges come to 1,123.66), the second card's
  // section opening on it, and the table broken before the Staples and hotel rows.
  for (fixture::CardTransaction& row : ledger.transactions) {
    const std::string& description = row.description.front();
    row.section_heading.clear();
    row.page_break_before = description.starts_with("STAPLES") || description.starts_with("HOTEL");
    if (description.starts_with("GITHUB")) {
      row.payment = true;
      row.section_heading = {"JOHN DOE", "4516 07** **** 5678"};
    }
  }
  ledger.transactions.front().section_heading = {"JANE DOE", "4516 07** **** 1234"};
  ledger.opening = -fixture::card_totals(ledger).charges - Decimal::from_text("312.45");
  ledger.minus_apart = true;
  const fixture::Document clean = fixture::with_logo_pictured(fixture::rbc_card_statement(ledger));
  ASSERT_NO_THROW(fixture::word_index(clean, 0, "$1,436.11"));
  const fixture::OcrTableRow row{.instance = "RBC_CARD_OCR", .twin_page = 0, .twin_figure = "112.87"};
  fixture::expect_scans_of_shape(row, clean, {fixture::office_scanner(200.0)});
}

}  // namespace
}  // namespace cw::testing
