// First-generation BMO Mastercard scans of shapes the kit's own statement does not
// print, each scanned by the office scanner: the clean file PASSes, a twin printed one
// cent off does not.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

const fixture::OcrTableRow kRow{.instance = "BMO_MASTERCARD_OCR", .twin_page = 1, .twin_figure = "84.37"};

RunResult scanned(const fixture::Document& document) {
  return fixture::run_table_scan(fixture::table_scan(document, "ocr", fixture::office_scanner(200.0)));
}

// The rewards figure printed a few points after its label, which the first engine boxes
// with it ("Rewards points this period $12.50"): a rewards figure, not an unaccounted one.
TEST(BmoCardFileShapesScan, RewardsFigureBoxedWithItsLabel) {
  fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
  ledger.rewards_figure_gap = 4.0;
  const fixture::Document clean = fixture::with_logo_pictured(fixture::bmo_card_statement(ledger));

  const RunResult twin = scanned(fixture::table_twin(kRow, clean));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);
  const RunResult read = scanned(clean);
  EXPECT_TRUE(fixture::table_passes(kRow, read, nullptr)) << fixture::table_outcome(read);
}

// The next month's rows, dated a month on.
fixture::BmoCardLedger next_month(fixture::BmoCardLedger ledger) {
  ledger.period = "Oct. 5, 2024 - Nov. 4, 2024";
  ledger.closing_date = "Nov. 4, 2024";
  for (auto& page : ledger.pages) {
    for (fixture::BmoCardRow& row : page) {
      for (std::string* date : {&row.transacted, &row.posted}) {
        if (date->starts_with("Sept.")) *date = "Oct." + date->substr(5);
        else if (date->starts_with("Oct.")) *date = "Nov." + date->substr(4);
      }
    }
  }
  return ledger;
}

// Two monthly statements in one file, the second of two cards whose first closes in
// credit on the file's page 6 ("1,948.90 CR", the CR a blank apart). Each statement
// PASSes; a row a cent off in either leaves that one without its PASS.
TEST(BmoCardFileShapesScan, TwoStatementsInOneFile) {
  const fixture::BmoCardLedger first = fixture::bmo_card_ledger();
  fixture::BmoCardLedger second = next_month(fixture::bmo_card_ledger());
  second.opening = fixture::printed_amount(fixture::bmo_card_closing(first));
  second.second_card = {"XXXX XXXX XXXX 5678", "JOHN SAMPLE"};
  second.subtotal_cr_apart = true;
  // The first card's charges come to 898.31: a payment of 2,847.21 leaves it 1,948.90 in credit.
  second.pages[0][0].figure = "2,847.21";
  fixture::Document clean = fixture::with_logo_pictured(fixture::bmo_card_statement(first));
  const fixture::Document later = fixture::with_logo_pictured(fixture::bmo_card_statement(second));
  const std::size_t later_first_page = clean.pages.size();
  clean.pages.insert(clean.pages.end(), later.pages.begin(), later.pages.end());
  ASSERT_NO_THROW(fixture::word_index(clean, later_first_page + 1, "1,948.90"));

  const RunResult read = scanned(clean);
  ASSERT_EQ(read.statements.size(), 2u) << fixture::table_outcome(read);
  EXPECT_TRUE(fixture::table_passes(kRow, read, nullptr)) << fixture::table_outcome(read);

  struct Twin {
    const char* which;
    std::size_t page;
    std::size_t statement;
  };
  for (const Twin& twin : {Twin{"first", 1, 0}, Twin{"second", later_first_page + 1, 1}}) {
    SCOPED_TRACE(twin.which);
    const RunResult result =
        scanned(fixture::with_text(clean, twin.page, fixture::word_index(clean, twin.page, "84.37"), "84.38"));
    ASSERT_EQ(result.statements.size(), 2u) << fixture::table_outcome(result);
    EXPECT_NE(result.statements[twin.statement].disposition, "PASS") << fixture::table_outcome(result);
  }
}

}  // namespace
}  // namespace cw::testing
