#pragma once
// An Amex Bank of Canada card statement generated from a card ledger. Page 1 prints the
// institution, the product, the masked account number and the period on the right, the
// ACCOUNT SUMMARY panel on the left (Previous Balance, Less Payments, Less Other
// Credits, the Plus lines, Equals New Balance), the credit-limit and amount-due panel
// beside it, the pre-authorised payment notice and the payment stub. The transaction
// pages repeat the caption line ending "Details" and "Amount ($)" and print the ledger's
// sections, each opened by its heading and closed by its printed total: "New Payments"
// down to "Total of Payment Activity", then "New Transactions for" each cardholder.
// After them a Membership Rewards page and an "About Your..." notice page.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The layout's two text generations: each word drawn apart, or every caption, label
// and date drawn as one word ("Previous Balance", "Jan 5").
enum class AmexText { kWordByWord, kJoinedCaptions };

struct AmexCardStatement {
  // The rows; a row's `section_heading` opens a section: "New Payments", "New
  // Transactions for" and a name, or "Other Account Transactions". A `payment` row prints
  // a leading minus.
  CardLedger ledger;
  AmexText text = AmexText::kWordByWord;
  // Rows (by index) whose two dates print alone on a line this many points below the
  // row's details and figure, as a returned payment prints.
  std::vector<std::pair<std::size_t, double>> dates_below = {};
  // Lines of a page printed after the notice page, where the notice may continue;
  // none: no such page.
  std::vector<std::string> after_notice = {};
};

// Five pages: the summary page, two transaction pages (the payments section, one
// cardholder's section running over the page break, a second cardholder's), the
// Membership Rewards page and a notice page.
AmexCardStatement amex_card_ledger(AmexText text = AmexText::kWordByWord);
Document amex_card_statement(const AmexCardStatement& statement);

// What the summary prints, from the ledger: payments as the payments section's net
// magnitude, other credits the minus rows outside it, purchases the other rows.
struct AmexTotals {
  Decimal payments;
  Decimal other_credits;
  Decimal purchases;
  Decimal closing;
};
AmexTotals amex_totals(const CardLedger& ledger);

}  // namespace cw::fixture
