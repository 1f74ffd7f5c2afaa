#pragma once
// A Scotiabank Visa card statement generated from a card ledger: on every page the
// bank's name, the product line, the period line and the account line; on page 1 the
// summary panel and account panel beside the table and a rewards line above it; rows
// grouped by card, each card closing with its SUB-TOTAL CREDITS and SUB-TOTAL DEBITS
// lines; a payment or return marked by a trailing minus (in the figure's word or as a
// word of its own); an interest-charges block; a barcode down the left margin. The
// sub-totals and the panel are computed from the ledger, so the default statement
// passes.
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct ScotiaVisaRow {
  std::string reference;
  // "Jan 6": one word each.
  std::string transacted;
  std::string posted;
  std::string details;
  // Without sign: "1,234.56".
  std::string amount;
  // A payment or return: printed with its minus.
  bool payment = false;
  // The minus as a word of its own after the figure.
  bool sign_apart = false;
  // A wrapped details line below the row; empty for none.
  std::string continuation = "";
  // The row starts a new page.
  bool page_break_before = false;
};

struct ScotiaVisaCard {
  std::string holder;
  std::string number;
  std::vector<ScotiaVisaRow> rows;
};

struct ScotiaVisaLedger {
  std::string product = "Scotia Momentum VISA* card";
  std::string account = "4537 123 456 789 012";
  std::string period = "Statement Period Jan 5, 2024 - Feb 4, 2024";
  // As the summary's previous balance prints its date.
  std::string previous_date = "Jan 5/24";
  // A balance in the holder's favour prints its minus after the figure, as the rows do: "312.45-".
  std::string opening = "1,234.56";
  std::vector<ScotiaVisaCard> cards = {};
  std::string credit_limit = "5,000.00";
  std::string minimum_payment = "10.00";
  std::string rewards = "12.34";
  // False: every minus of the table left out, as a text layer may drop it.
  bool signs_printed = true;
  // False: "New balance" printed without its "=".
  bool new_balance_operator = true;
  // The interest-charges block closes on its "Total interest charges" line.
  bool interest_total = false;
};

// Two cards, the second running over two page breaks onto page 3, where the
// interest-charges block follows: 3 pages.
ScotiaVisaLedger scotia_visa_ledger();
Document scotia_visa_statement(const ScotiaVisaLedger& ledger);

}  // namespace cw::fixture
