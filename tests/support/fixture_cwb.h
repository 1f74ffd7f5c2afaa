#pragma once
// A Canadian Western Bank "Statement of Accounts" generated from a ledger: the bank's
// name "CWB" in the masthead; a right panel printing the title (page 1 only), the
// statement date and, on later pages, "Page: n of m"; the account line "CWB Business
// Account" and twelve digits; a table under "Date Description Withdrawals($)
// Deposits($) Balance($)" (each caption one word) from its Balance Forward line,
// continued on page 2 under a repeated header after a "(Continued" line, to the
// "TOTAL:" line; withdrawals and negative balances with a trailing minus; wrapped
// descriptions below their row; then a page of cheque images, each captioned by its
// date, "Chq#:n" and amount, with the amount also printed inside the image. Words
// stand at the layout's own size and spacing.
#include <string>
#include <vector>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// An entry's `date` prints as one word ("JAN 02"); a cheque's number and amount
// ("45.00") print in its caption and inside its image.
struct CwbLedger : AccountLedger {
  std::string opening_date = "JAN 01";
  std::string statement_date = "31JAN2024";
  // Per page (missing entries: the statement date); empty prints none.
  std::vector<std::string> page_dates = {};
  // Per page (missing entries: none on page 1, "Page: n of m" later); empty prints none.
  std::vector<std::string> markers = {};
  // Pages (0-based) printing the title; page 1 alone by default.
  std::vector<std::size_t> title_pages = {0};
  std::string account = "012345678901";
  // Each cheque's date as its caption prints it ("2024-01-15"), in cheque order.
  std::vector<std::string> cheque_dates = {};
};

// Page 1: the Balance Forward line and five rows; page 2: four rows and TOTAL:;
// page 3: two cheque images.
CwbLedger cwb_ledger();
Document cwb_statement(const CwbLedger& ledger);

}  // namespace cw::fixture
