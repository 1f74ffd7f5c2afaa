/*
 * Lays out a Scotiabank Visa statement as positioned text: a summary panel on page 1, then each
 * card's rows with its subtotals, then the interest lines. The ledger is walked before anything is
 * drawn, because page 1 already shows the new balance and every header shows a page count. The
 * drawing pass then shares one falling baseline across cards, and a new page resets it. Rows carry
 * unsigned amounts, and their payment flag decides both the total they join and whether they get a
 * minus.
 */
#include "tests/support/fixture_scotia_visa.h"

#include <string>

#include "engine/core/decimal.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

// Points on a letter page: the table on the left, page 1's panel on the right.
constexpr double kBody = 8.0;
constexpr double kCaption = 7.0;
constexpr double kRefX = 48.0;
constexpr double kTransactedX = 76.0;
constexpr double kPostedX = 130.0;
constexpr double kDetailsX = 178.0;
// The right edge of the digits; a minus is drawn beyond it.
constexpr double kAmountRight = 340.0;
constexpr double kPanelX = 380.0;
constexpr double kPanelRight = 570.0;
constexpr double kRowStep = 12.0;
constexpr double kWrapStep = 10.0;
// Page 1 starts its table lower than later pages, under the rewards line at 684.
constexpr double kFirstTableY = 656.0;
constexpr double kTableY = 700.0;
// Tested against a row's first line: one at exactly 80 still goes on the page, one below it starts
// the next.
constexpr double kPageBottom = 80.0;
constexpr double kBarcodeX = 14.0;

Decimal zero() { return Decimal::from_parts(0, 2); }

// The total is passed in because it is printed on page 1, before the later pages exist. The margin
// digits run from 700 down in steps of 120 and stop above 100, five times in all.
void header_lines(Page& page, const ScotiaVisaLedger& ledger, std::size_t number, std::size_t count) {
  phrase(page, "Scotiabank", kRefX, 770, 12, Align::kLeft, Face::kBold);
  phrase(page, ledger.product, kRefX, 754, 11, Align::kLeft, Face::kBold);
  phrase(page, ledger.period, kRefX, 740, kBody);
  phrase(page, "Account # " + ledger.account, kRefX, 728, kBody);
  phrase(page, "Page " + std::to_string(number) + " of " + std::to_string(count), kPanelRight, 728, kBody, Align::kRight);
  // The barcode down the left margin, read as digits.
  for (double y = 700; y > 100; y -= 120) page.words.push_back(TextItem{.text = "302145", .x = kBarcodeX, .baseline = y, .size = 6});
}

// With an empty figure only the label is printed, which serves lines whose value is part of their
// wording.
void panel(Page& page, double baseline, const std::string& label, const std::string& figure) {
  phrase(page, label, kPanelX, baseline, kBody);
  if (!figure.empty()) amount(page, figure, kPanelRight, baseline, kBody);
}

void captions(Page& page, double baseline) {
  const auto caption = [&page, baseline](const std::string& text, double x, Align align = Align::kLeft) {
    page.words.push_back(
        TextItem{.text = text, .x = x, .baseline = baseline, .size = kCaption, .face = Face::kBold, .align = align});
  };
  caption("REF.#", kRefX);
  caption("TRANS. DATE", kTransactedX);
  caption("POST DATE", kPostedX);
  caption("DETAILS", kDetailsX);
  // Shares its right edge with the figures below it, while the other captions start where their
  // column starts.
  caption("AMOUNT($)", kAmountRight, Align::kRight);
}

// A figure with its minus, in its word or as a word of its own, or without one.
void signed_figure(Page& page, const std::string& figure, bool negative, bool apart, bool signs, double baseline) {
  // With the minus in the same word, the right edge moves out by the width of that minus. The
  // digits then still end at kAmountRight, in line with the unsigned figures.
  if (negative && signs && !apart) {
    amount(page, figure + "-", kAmountRight + text_width("-", kBody, Face::kRegular), baseline, kBody);
    return;
  }
  amount(page, figure, kAmountRight, baseline, kBody);
  // The digits are already in their column; the minus follows as a separate word one point to the
  // right. With signs off nothing is added, and a payment looks like a charge.
  if (negative && signs) page.words.push_back(TextItem{.text = "-", .x = kAmountRight + 1.0, .baseline = baseline, .size = kBody});
}

// Holds one card's subtotals; a new one is made for each card, so nothing carries over.
struct CardTotals {
  Decimal credits = zero();
  Decimal debits = zero();
};

}  // namespace

ScotiaVisaLedger scotia_visa_ledger() {
  ScotiaVisaLedger ledger;
  // Rows 007 and 009 force new pages, so the second card runs over three. Payments come to 512.00
  // and charges to 594.97, which puts the new balance 82.97 above the opening one.
  ledger.cards = {
      {.holder = "JANE DOE",
       .number = "4537 123 456 789 012",
       .rows = {{.reference = "001", .transacted = "Jan 6", .posted = "Jan 8", .details = "GROCERY MART HALIFAX NS",
                 .amount = "45.67"},
                {.reference = "002", .transacted = "Jan 10", .posted = "Jan 10", .details = "PAYMENT FROM - *****12*345",
                 .amount = "500.00", .payment = true},
                {.reference = "003", .transacted = "Jan 12", .posted = "Jan 15", .details = "AIR CANADA 0142",
                 .amount = "123.45", .continuation = "TORONTO ON"},
                {.reference = "004", .transacted = "Jan 18", .posted = "Jan 19", .details = "PARKING HALIFAX",
                 .amount = "15.00"}}},
      {.holder = "JOHN DOE",
       .number = "4537 123 456 789 020",
       .rows = {{.reference = "005", .transacted = "Jan 20", .posted = "Jan 22", .details = "OFFICE SUPPLY CO",
                 .amount = "89.10"},
                {.reference = "006", .transacted = "Jan 24", .posted = "Jan 25", .details = "HOTEL MONCTON NB",
                 .amount = "230.00"},
                {.reference = "007", .transacted = "Jan 27", .posted = "Jan 29", .details = "OFFICE SUPPLY CO RETURN",
                 .amount = "12.00", .payment = true, .sign_apart = true, .page_break_before = true},
                {.reference = "008", .transacted = "Feb 1", .posted = "Feb 2", .details = "FUEL STATION",
                 .amount = "64.30"},
                {.reference = "009", .transacted = "Feb 2", .posted = "Feb 3", .details = "RESTAURANT HALIFAX",
                 .amount = "27.45", .page_break_before = true}}},
  };
  return ledger;
}

Document scotia_visa_statement(const ScotiaVisaLedger& ledger) {
  Decimal payments = zero();
  Decimal charges = zero();
  for (const ScotiaVisaCard& card : ledger.cards) {
    // The condition picks which of the two totals is added to, so every row lands in exactly one.
    for (const ScotiaVisaRow& row : card.rows) (row.payment ? payments : charges) += amount_of(row.amount);
  }
  // Interest is left out, which agrees with the 0.00 printed for it in the panel and in the
  // closing lines.
  const Decimal closing = amount_of(ledger.opening) - payments + charges;

  // One page to begin with and one more for each row marked page_break_before: 1 + 2 = 3 for the
  // default ledger.
  std::size_t count = 1;
  for (const ScotiaVisaCard& card : ledger.cards) {
    for (const ScotiaVisaRow& row : card.rows) count += row.page_break_before ? 1 : 0;
  }
  Document document;
  document.pages.emplace_back();
  header_lines(document.pages.back(), ledger, 1, count);
  {
    // Kept inside this block on purpose: adding a page later may move the pages in memory and
    // leave the reference dangling.
    Page& first = document.pages.back();
    // The summary ends a line step above the table's captions.
    panel(first, 716, "Previous balance, " + ledger.previous_date, "$" + ledger.opening);
    panel(first, 704, "Interest +", "$0.00");
    panel(first, 692, "Payments/credits -", "$" + printed_amount(payments));
    panel(first, 680, "Purchases/charges +", "$" + printed_amount(charges));
    panel(first, 668, ledger.new_balance_operator ? "New balance =" : "New balance", "$" + printed_amount(closing, "-"));
    panel(first, 620, "Credit limit", "$" + ledger.credit_limit);
    // Derived from the computed balance, so it follows any change to the rows, unlike the minimum
    // payment, which is printed as given.
    panel(first, 608, "Credit available", "$" + printed_amount(amount_of(ledger.credit_limit) - closing));
    panel(first, 596, "Total minimum payment", "$" + ledger.minimum_payment);
    panel(first, 584, "Payment due date Feb 26, 2024", "");
    panel(first, 560, "Annual interest rates", "");
    panel(first, 548, "Purchases 19.99 %", "");
    panel(first, 536, "Cash advances 22.99 %", "");
    phrase(first, "Total rewards earned = $" + ledger.rewards, kRefX, 684, kBody);
    captions(first, kFirstTableY);
  }
  // Leaves 18 points under the captions, putting the first card's name at 638.
  double y = kFirstTableY - kRowStep * 1.5;
  // Header, captions and baseline go together: a page added without resetting y would go on at the
  // height where the last one stopped. Later pages start their rows at 700 - 18 = 682.
  const auto next_page = [&] {
    document.pages.emplace_back();
    header_lines(document.pages.back(), ledger, document.pages.size(), count);
    captions(document.pages.back(), kTableY);
    y = kTableY - kRowStep * 1.5;
  };
  for (const ScotiaVisaCard& card : ledger.cards) {
    phrase(document.pages.back(), card.holder + " - " + card.number, kDetailsX, y, kBody);
    y -= kRowStep;
    CardTotals totals;
    for (const ScotiaVisaRow& row : card.rows) {
      // Must come before the page reference below is taken, since adding a page can invalidate
      // older references. The card's name is not repeated on the new page.
      if (row.page_break_before || y < kPageBottom) next_page();
      Page& page = document.pages.back();
      (row.payment ? totals.credits : totals.debits) += amount_of(row.amount);
      page.words.push_back(TextItem{.text = row.reference, .x = kRefX, .baseline = y, .size = kBody});
      page.words.push_back(TextItem{.text = row.transacted, .x = kTransactedX, .baseline = y, .size = kBody});
      page.words.push_back(TextItem{.text = row.posted, .x = kPostedX, .baseline = y, .size = kBody});
      phrase(page, row.details, kDetailsX, y, kBody);
      // The row decides whether its minus stands apart; the ledger decides whether minuses are
      // printed at all.
      signed_figure(page, row.amount, row.payment, row.sign_apart, ledger.signs_printed, y);
      // The second line lowers the baseline by 10 before the usual 12, so the next row keeps its
      // distance.
      if (!row.continuation.empty()) {
        y -= kWrapStep;
        phrase(page, row.continuation, kDetailsX, y, kBody);
      }
      y -= kRowStep;
    }
    // Looked up again because the rows may have added pages; the subtotals belong on the page of
    // the card's last row.
    Page& page = document.pages.back();
    phrase(page, "SUB-TOTAL CREDITS", kDetailsX, y, kBody);
    // A card without payments shows a plain zero rather than a zero with a minus. In the default
    // ledger the first card has credits of 500.00 and debits of 184.12, the second 12.00 and
    // 410.85.
    signed_figure(page, printed_amount(totals.credits), !totals.credits.is_zero(), false, ledger.signs_printed, y);
    y -= kRowStep;
    phrase(page, "SUB-TOTAL DEBITS", kDetailsX, y, kBody);
    amount(page, printed_amount(totals.debits), kAmountRight, y, kBody);
    y -= kRowStep * 1.5;
  }
  // No page is added from here on, so one reference serves for all the closing lines.
  Page& last = document.pages.back();
  phrase(last, "Interest charges", kDetailsX, y, kBody, Align::kLeft, Face::kBold);
  y -= kRowStep;
  phrase(last, "Purchases", kDetailsX, y, kBody);
  amount(last, "0.00", kAmountRight, y, kBody);
  y -= kRowStep;
  phrase(last, "Cash advances", kDetailsX, y, kBody);
  amount(last, "0.00", kAmountRight, y, kBody);
  // Optional, so that a statement can also end with the two separate interest lines and no total.
  if (ledger.interest_total) {
    y -= kRowStep;
    phrase(last, "Total interest charges", kDetailsX, y, kBody);
    amount(last, "0.00", kAmountRight, y, kBody);
  }
  return document;
}

}  // namespace cw::fixture
