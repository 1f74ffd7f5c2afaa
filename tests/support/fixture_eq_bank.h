#pragma once
// An EQ Bank account statement generated from a ledger: on page 1 the product and
// account line, the period line and "Your activity summary" with its four labelled
// figures on the left and contact numbers and "Total interest" on the right; then
// "Activity details" under the header "Date Description Withdrawals Deposits
// Balance >" on every table page, rows about 26 points apart whose descriptions wrap
// 4.5 points above and below the date line, the period's interest credit dated the
// day after the period end, and "Equitable Bank" with the page number in the footer.
// Every word stands at the layout's own size and spacing; labels, dates and signed
// figures are each one word, as the text layer gives them.
#include <string>
#include <vector>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct EqBankEntry {
  // "Jan 2", as printed: month abbreviation and day in one word.
  std::string date;
  // Description lines above the date line, on it and below it; empty for none.
  std::string above = "";
  std::string description = "";
  std::string below = "";
  // Without sign: "1,234.56".
  std::string amount;
  bool credit = false;
};

struct EqBankLedger {
  std::string opening = "5,000.00";
  // The table rows of each page.
  std::vector<std::vector<EqBankEntry>> pages = {};
  std::string product = "HISA";
  std::string account = "123-456-789";
  std::string period = "January 1, 2025 to January 31, 2025";
  // The right panel's figure.
  std::string total_interest = "1.23";
  // A withdrawal's minus and its dollar sign one space apart ("- $12.34").
  bool spaced_minus = false;
  // Baseline distance from a date line to its wrapped lines.
  double wrap = 4.5;
};

// Two table pages; the last row is the interest credit dated February 1.
EqBankLedger eq_bank_ledger();
Document eq_bank_statement(const EqBankLedger& ledger);

// Printed forms of the layout's figures: "$1,234.56", withdrawals "-$12.34".
std::string eq_bank_money(const Decimal& value);

}  // namespace cw::fixture
