#pragma once
// A Wealthsimple Investments monthly account statement generated from a cash ledger.
// Page 1: the logo and the marker "1/2" on the top line; the title ("TFSA ACCOUNT");
// "All figures in $CAD unless otherwise noted."; the caption row "Wealthsimple
// Investments Inc." | "Account No." | "Account Type" | "Statement Period" with the
// values below it, the period "2024-01-01 - 2024-01-31"; the allocation table (closed by
// "Total Portfolio") and the holdings table (closed by "Total"); "Portfolio Cash" with
// its four captions each followed by its figure, beside the breakdown of cash in and out
// by kind ("Proceeds from" above "sales", "Cost of" above "Investments"). Page 2: the
// marker "2/2", "Activity - Current period" and the table "Date | Transaction |
// Description | Debit ($) | Credit ($) | Balance ($)", every row printing "$0.00" on the
// side not taken. Words stand at the layout's own size and spacing.
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "tests/support/fixture_document.h"
#include "tests/support/fixture_ledger.h"

namespace cw::fixture {

struct WealthsimpleHolding {
  std::string symbol;
  std::string name;
  std::string quantity;  // "120.0000"
  Decimal price;
  Decimal book_cost;
};

struct WealthsimpleInvestmentLedger {
  Date period_start;
  Date period_end;
  std::string title = "TFSA ACCOUNT";
  std::string account_type = "TFSA";
  std::string account = "HQ8KX2T4";
  // "CAD" or "USD", as the "All figures in" line prints it.
  std::string currency = "CAD";
  // Each entry's description starts with its transaction code ("BUY Bought XEQT"),
  // printed in its own column; text after a line break prints on the line below.
  Ledger ledger;
  std::vector<WealthsimpleHolding> holdings;
};

// January 2024: a contribution, a purchase, a dividend, a sale, a fee, a withdrawal and
// interest, all on page 2.
WealthsimpleInvestmentLedger wealthsimple_investment_ledger();
Document wealthsimple_investment_statement(const WealthsimpleInvestmentLedger& ledger);

}  // namespace cw::fixture
