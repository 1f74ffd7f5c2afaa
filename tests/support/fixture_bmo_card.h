#pragma once
// A BMO Mastercard statement generated from a ledger. The first generation: page 1
// prints the masthead, "Summary of your account" with its panel on the left (labels,
// operator words and figures), the card number, "Statement period" and a rewards box on
// the right, an interest box, the credit box and the payment stub naming the bank; the
// transaction table opens under "Transactions since your last statement" on page 2 and
// runs on to page 3 with "CR" credits, a wrapped description and a "Subtotal for" line;
// page 4 is a notice page. Every page prints "Page n of m". The second generation as its
// recognised boxes: see BmoCardLedger::generation.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

// The summary line a charge adds to, in the panel's order after the payments.
enum class BmoCharge { kPurchase = 0, kCashAdvance = 1, kInterest = 2, kFee = 3 };

struct BmoCardRow {
  // As printed: month word and day word, e.g. "Sept." "6" from "Sept. 6".
  std::string transacted;
  std::string posted;
  // The first line, then any wrapped lines.
  std::vector<std::string> description;
  std::string figure;
  // Printed "CR" after the figure: a payment or credit, lowering the balance.
  bool credit = false;
  BmoCharge charge = BmoCharge::kPurchase;
};

struct BmoCardLedger {
  // "g1": "Summary of your account", panel on the left, the table from page 2. "g2":
  // "Statement Date", panel on the right, the table opening on page 1 under "PERIOD
  // COVERED BY THIS STATEMENT", every phrase one box as a recogniser gives it.
  std::string generation = "g1";
  std::string opening = "1,000.00";
  std::string period = "Sept. 5, 2024 - Oct. 4, 2024";
  std::string closing_date = "Oct. 4, 2024";
  std::string card_number = "XXXX XXXX XXXX 1234";
  std::string holder = "JANE SAMPLE";
  // Rows of each transaction page, in order; the table opens on the first of them.
  std::vector<std::vector<BmoCardRow>> pages;
  // A notice page before the first transaction page rather than after the last.
  bool notice_first = false;
  // Points between a credit's figure and its separate "CR" word; none: the font's blank.
  std::optional<double> cr_gap = std::nullopt;
  // Cash back earned by category, listed under "Amount earned" on the last table page.
  bool earned_block = false;
  // The first generation's fees line, "Fees charged" or "Fees".
  std::string fees_label = "Fees charged";
  // A second card, its number and holder, whose rows are the last transaction page's:
  // the page before closes the first card with its subtotal.
  std::optional<std::pair<std::string, std::string>> second_card = std::nullopt;
  // Summary lines left out, by label (only a zero one may be).
  std::vector<std::string> absent_lines = {};
  // How far, in points, each line of the first generation's credit box stands under the
  // panel line beside it; the panel's lines are 14 points apart.
  double credit_box_drop = 7.0;
  // A subtotal in credit prints its "CR" a blank after the figure rather than glued to it:
  // a word of its own in the first generation, as its rows print theirs; in one box with
  // the figure in the second ("403.77 CR").
  bool subtotal_cr_apart = false;
  // The second generation's operators boxed with their figures, which print a dollar
  // sign: "+ $61.11".
  bool g2_operator_boxed = false;
  // Points between the first generation's rewards label and its figure; none: the figure
  // at the box's right edge.
  std::optional<double> rewards_figure_gap = std::nullopt;
};

// Four pages: the summary page, two transaction pages and a notice page.
BmoCardLedger bmo_card_ledger();
// Three pages in the second generation: rows on page 1 below the panel, rows on page 2,
// a notice page.
BmoCardLedger bmo_card_g2_ledger();
// The charges of one summary line.
Decimal bmo_card_charges(const BmoCardLedger& ledger, BmoCharge charge);
// The ledger's printed totals as the summary prints them.
Decimal bmo_card_closing(const BmoCardLedger& ledger);
Document bmo_card_statement(const BmoCardLedger& ledger);

}  // namespace cw::fixture
