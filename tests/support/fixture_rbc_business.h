#pragma once
// An RBC "Business Account Statement" generated from a ledger: the account package
// printed over "Royal Bank of Canada", the Account Summary with both counts, then
// per activity page a header line, the table's own "Opening balance", date groups
// (the date on a group's first line, the balance on each day's last row, wrapped
// descriptions with the amount on their last line, a foreign-currency row whose
// last line prints the exchange detail "USD 871.46 @ 1.3770"), "Closing balance" with "Account
// Fees:" below it on the last activity page, "n of m" markers, and optionally a page
// of cheque images captioned "Serial #: n Amount: $x". Every word is set at the
// font's own spacing, as the statement prints it.
#include <string>
#include <vector>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The ledger and what the layout prints differently from one statement to the next.
// An entry's `date` is printed as "05 Aug"; its `continuation`, when set, is the
// second line of a wrapped description, which carries the amount.
struct RbcBusinessLedger : AccountLedger {
  std::string period_start = "August 4, 2025";
  std::string period_end = "September 3, 2025";
  std::string package = "RBC Digital Choice Business account package";
  std::string account = "01234 123-456-7";
  // The fees line below the closing balance, as printed after "Account Fees:".
  std::string fees = "$19.95";
  bool page_markers = true;
  // As a recogniser may box them: each summary total line (label, operator and
  // figure) as one box, and the "Date Description" captions as one box.
  bool merged_totals = false;
  bool joined_date_caption = false;
};

// Two activity pages and a page of two cheque images: 3 pages.
RbcBusinessLedger rbc_business_ledger();
// One page: the summary, the activity header and "No activity for this statement period".
RbcBusinessLedger rbc_business_no_activity_ledger();
// The ledger one period on: the period after `ledger`'s, same rows, balances carried.
RbcBusinessLedger rbc_business_next_ledger(const RbcBusinessLedger& ledger, std::string start, std::string end);
Document rbc_business_statement(const RbcBusinessLedger& ledger);

// The index of the first word of page `page` (0-based) whose text is `text`; throws
// NotFound when there is none.
std::size_t rbc_business_word(const Document& document, std::size_t page, const std::string& text);

}  // namespace cw::fixture
