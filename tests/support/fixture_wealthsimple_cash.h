#pragma once
// A Wealthsimple "Cash monthly statement" generated from a ledger. Page 1: the logo at
// the left and, right of x 250, the title "Cash monthly statement" with the period
// ("Nov 1 - Nov 30, 2024") below it; the holder and "Account number: 123456789"; the
// two dated balances ("NOV 1 BALANCE", "NOV 30 BALANCE") each with its figure below.
// Every page holding rows prints the Activity caption line "DATE POSTED DATE
// DESCRIPTION AMOUNT ($CAD) BALANCE ($CAD)" over rows of two ISO dates, a description
// (a second line below where it runs on), the amount ("-$12.34" out, "$12.34" in) and
// the balance; every page ends with the footer "Wealthsimple Payments Inc." and "Page n
// of m". Words stand at the layout's own size and spacing.
#include <string>

#include "engine/core/date.h"
#include "tests/support/fixture_document.h"
#include "tests/support/fixture_ledger.h"

namespace cw::fixture {

struct WealthsimpleCashLedger {
  Date period_start;
  Date period_end;
  std::string account = "123456789";
  std::string holder = "JANE DOE";
  // Each entry's date is its posted date, the transaction date the day before; a
  // description's text after a line break prints on the line below the row.
  Ledger ledger;
};

// 1 to 30 November 2024: deposits and payments over two pages, one description run on.
WealthsimpleCashLedger wealthsimple_cash_ledger();
// The same entries from 16 December 2023 to 15 January 2024.
WealthsimpleCashLedger wealthsimple_cash_year_end_ledger();
Document wealthsimple_cash_statement(const WealthsimpleCashLedger& ledger);

}  // namespace cw::fixture
