// TD Visa scans of a shape the kit's own statement does not print: three cards, each a
// section under its holder's name and number, a purchase interest charge, an amount
// past due in the payment summary and points redeemed in the rewards summary, over
// two table pages and the rate chart's page. Scanned by the office scanner at 200 dpi
// and in lighter print, the clean statement PASSes and its twin one cent off does not.
// The same statement printing its page markers "Page n of 3" in lower case is not read
// as numbered: a page marker reads "OF" in capitals, so it is FAILED on a scan as it is
// from its text.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/fixture_card_statement.h"
#include "tests/support/ocr_table.h"
#include "tests/support/ocr_table_expect.h"

namespace cw::testing {
namespace {

fixture::CardLedger three_cards_with_interest_and_past_due() {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  ledger.transactions[0].section_heading = {"JANE DOE", "4520 12** **** 1111"};
  ledger.transactions[3].section_heading = {"JOHN DOE", "4520 12** **** 2222"};
  ledger.transactions[7].section_heading = {"ALEX DOE", "4520 12** **** 3333"};
  const Date closing = *make_date(2024, 2, 14);
  ledger.transactions.push_back(fixture::CardTransaction{.transacted = closing,
                                                         .posted = closing,
                                                         .description = {"PURCHASE INTEREST"},
                                                         .amount = Decimal::from_text("29.82"),
                                                         .charge = fixture::CardCharge::kInterest});
  ledger.past_due = Decimal::from_text("50.00");
  ledger.points_redeemed = "2,500";
  return ledger;
}

TEST(TdVisaShapesScan, ThreeCardsInterestPastDueAndPointsRedeemed) {
  const fixture::Document clean = fixture::with_logo_pictured(fixture::td_visa_statement(three_cards_with_interest_and_past_due()));
  ASSERT_EQ(clean.pages.size(), 3u);
  const fixture::OcrTableRow row{.instance = "TD_VISA_OCR", .twin_page = 0, .twin_figure = "84.12"};
  fixture::expect_scans_of_shape(row, clean);
}

TEST(TdVisaShapesScan, PageMarkersInLowerCaseAreNotRead) {
  fixture::CardLedger ledger = three_cards_with_interest_and_past_due();
  ledger.page_marker_title_case = true;
  const fixture::Document clean = fixture::with_logo_pictured(fixture::td_visa_statement(ledger));
  const RunResult read = fixture::run_table_scan(fixture::table_scan(clean, "ocr", fixture::office_scanner(200.0)));
  ASSERT_EQ(read.statements.size(), 1u) << fixture::table_outcome(read);
  const StatementResult& statement = read.statements.front();
  EXPECT_EQ(statement.disposition, "FAILED") << fixture::table_outcome(read);
  EXPECT_TRUE(std::any_of(statement.findings.begin(), statement.findings.end(),
                          [](const Finding& finding) { return finding.reason == "page_marker_unreadable"; }))
      << fixture::table_outcome(read);
}

}  // namespace
}  // namespace cw::testing
