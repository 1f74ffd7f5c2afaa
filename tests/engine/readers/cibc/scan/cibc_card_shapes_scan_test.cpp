// A CIBC card scan of a shape the kit's own statement does not print: charges of three
// cards, each under its own number and total, the third card's running on to a page
// of its own under the captions again, before the interest page. Scanned by the office
// scanner at 200 dpi and in lighter print, the clean statement PASSes and its twin one
// cent off does not.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_cibc_card.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

fixture::CibcCardLedger three_cards_over_four_pages() {
  fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
  const std::string second = "4500 12** **** 7788";
  const std::string third = "4500 12** **** 9900";
  for (fixture::CibcCardEntry& entry : ledger.entries) {
    if (entry.description.starts_with("AIR CANADA")) entry.card = second;
    if (entry.description.starts_with("AMAZON") || entry.description.starts_with("ROGERS")) entry.card = third;
  }
  for (int extra = 0; extra < 8; ++extra) {
    const unsigned day = 2 + static_cast<unsigned>(extra);
    ledger.entries.insert(ledger.entries.end() - 1,
                          fixture::CibcCardEntry{.transacted = *make_date(2024, 1, day),
                                                 .posted = *make_date(2024, 1, day + 1),
                                                 .description = "SUPPLIER " + std::to_string(100 + extra) + " TORONTO ON",
                                                 .amount = Decimal::from_parts(1234 + 977 * extra, 2),
                                                 .category = "Retail and Grocery",
                                                 .card = extra % 2 == 0 ? third : second,
                                                 .page_break_before = extra == 4});
  }
  return ledger;
}

TEST(CibcCardShapesScan, ThreeCardsOverSeveralPages) {
  const fixture::Document clean = fixture::cibc_card_statement(three_cards_over_four_pages());
  ASSERT_EQ(clean.pages.size(), 4u);
  const fixture::OcrTableRow row{.instance = "CIBC_CARD_OCR", .twin_page = 1, .twin_figure = "84.12"};
  fixture::expect_scans_of_shape(row, clean);
}

}  // namespace
}  // namespace cw::testing
