#pragma once
// A BMO Business Banking statement generated from a ledger: the title, period line and
// the bank's web address in the branch box; a "Summary of account" with its caption
// line and one account line of four figures; "Transaction details" from a dated
// "Opening balance" row, a balance on every row, wrapped exchange detail, the caption
// line repeated on later pages, and a "Closing totals" row followed by a notice.
#include <string>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct BmoBusinessLedger : AccountLedger {
  // As the period line prints it.
  std::string period_end = "January 15, 2024";
  // The table's opening row and Closing totals row dates, and the summary's caption date.
  std::string opening_date = "Dec 16";
  std::string closing_date = "Jan 15";
  std::string closing_caption = "Jan 15, 2024";
  std::string web_address = "www.bmo.com";
  // After an overdrawn figure.
  std::string negative_suffix = "OD";
  // A second account line in the summary block.
  bool second_account = false;
  // False: later pages print no caption line.
  bool later_captions = true;
  // Every page opens with a dated "Opening balance" row.
  bool opening_each_page = false;
  // Page 1 prints its number too ("Page 1 of 3"), as later pages do.
  bool first_page_number = false;
};

AccountLayout bmo_business_layout(const BmoBusinessLedger& ledger);
// Two pages: December rows on page 1 (one with exchange detail), January rows on page 2.
BmoBusinessLedger bmo_business_ledger();
Document bmo_business_statement(const BmoBusinessLedger& ledger);

}  // namespace cw::fixture
