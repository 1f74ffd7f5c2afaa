#pragma once
// A CIBC business "Account Statement" generated from a bank ledger: page 1 with the
// title, the period and account number in the right-hand panel, the four-line account
// summary and the transaction table from its "Opening balance" line; later pages from
// "Balance forward"; the date printed once per day, a running balance on every row,
// "(continued on next page)" under each page's last row but the statement's last, which
// ends with "Closing balance"; a "Page n of m" footer on every page. Every printed
// figure is a row's, a control's or the closing line's, which the reader excludes.
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct BankEntry {
  Date date;
  // The first line prints on the row; each further line continues it.
  std::vector<std::string> description;
  Decimal amount;
  bool deposit = false;
  // Start a new page before this row.
  bool page_break_before = false;
  // Points added to the step down from the line above.
  double drop_before = 0.0;
};

struct CibcAccountLedger {
  Date period_start;
  Date period_end;
  std::string account = "12-34567";
  // The number later pages print; empty: the same.
  std::string later_account = "";
  Decimal opening;
  std::vector<BankEntry> entries;
  // The closing balance printed on a page of its own, under that page's "Balance forward".
  bool closing_alone = false;
  // Pages of notices after the closing page, numbered in the count.
  std::size_t notice_pages = 0;
};

// Dec 1 to Jan 31, 2025 over two pages, several rows under one printed date and a
// continuation line.
CibcAccountLedger cibc_account_ledger();
// The statement after `ledger`: the next two months, opening at its closing balance.
CibcAccountLedger cibc_account_next_ledger(const CibcAccountLedger& ledger);
Decimal cibc_account_closing(const CibcAccountLedger& ledger);
Document cibc_account_statement(const CibcAccountLedger& ledger);

// Where the table's figures end, in points.
inline constexpr double CIBC_WITHDRAWALS_RIGHT = 390.0;
inline constexpr double CIBC_DEPOSITS_RIGHT = 475.0;
inline constexpr double CIBC_BALANCE_RIGHT = 565.0;

}  // namespace cw::fixture
