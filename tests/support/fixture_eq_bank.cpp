/*
 * Lays out a bank statement from a ledger, page by page, with a balance that carries from one page
 * to the next. eq_bank_statement starts a fresh PageOut for a page, draws the headings and rows
 * down from a header baseline, then moves the finished page into the document. The summary on page
 * one needs figures from later pages, so totals_of reads the whole ledger before any row is drawn.
 * Its closing figure and the last row's balance agree because both come from the same opening and
 * entries.
 */
#include "tests/support/fixture_eq_bank.h"

#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

constexpr double kTextSize = 8.0;
constexpr double kLabelSize = 9.0;
constexpr double kLeftX = 50.0;
// The summary's left panel figures end here, well left of the panel edge at 300.
constexpr double kSummaryFigureRight = 270.0;
constexpr double kRightPanelX = 330.0;
constexpr double kRightPanelFigureRight = 560.0;
// Table columns: date and description left edges, the figures' right edges.
constexpr double kDateX = 50.0;
constexpr double kDescriptionX = 110.0;
constexpr double kWithdrawalsRight = 400.0;
constexpr double kDepositsRight = 480.0;
constexpr double kBalanceRight = 560.0;
// Lower than on later pages because the summary block above it reaches down to baseline 568 and
// the table title sits 24 points over the header, at 524.
constexpr double kFirstHeaderY = 500.0;
constexpr double kLaterHeaderY = 720.0;
// Leaves room for wrapped descriptions: with a wrap of 4.5, the line below one row and the line
// above the next are still 17 points apart. Nothing here breaks a page by height, so a ledger page
// can hold 17 rows on page one, or 26 on a later page, before the rows reach the footer baseline.
constexpr double kRowStep = 26.0;
constexpr double kFooterY = 36.0;

// Places words one by one, moving x by the measured bold width of the word plus one bold space, so
// spacing follows the font and not a fixed advance.
void bold(PageOut& out, const std::string& text, double x, double baseline, double size) {
  const double space = text_width(" ", size, Face::kBold);
  std::size_t start = 0;
  while (start < text.size()) {
    // The last word has no space after it, so find returns npos and min brings it back to the
    // text's end; start then passes the size and the loop stops.
    const std::size_t stop = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, stop - start);
    out.page.words.push_back(TextItem{.text = word, .x = x, .baseline = baseline, .size = size, .face = Face::kBold});
    x += text_width(word, size, Face::kBold) + space;
    start = stop + 1;
  }
}

// One word, right-aligned: a signed figure or a caption printed in one show.
TextItem right_word(std::string text, double x1, double baseline, double size = kTextSize) {
  return TextItem{.text = std::move(text), .x = x1, .baseline = baseline, .size = size, .align = Align::kRight};
}

struct Totals {
  Decimal deposits = Decimal::from_parts(0, 2);
  Decimal withdrawals = Decimal::from_parts(0, 2);
};

// Sums both sides over all pages as positive magnitudes; the credit flag alone picks the side, and
// the caller applies the signs.
Totals totals_of(const EqBankLedger& ledger) {
  Totals totals;
  for (const auto& page : ledger.pages) {
    for (const EqBankEntry& entry : page) {
      (entry.credit ? totals.deposits : totals.withdrawals) += amount_of(entry.amount);
    }
  }
  return totals;
}

void first_page(const EqBankLedger& ledger, PageOut& out) {
  out.page.images.push_back(ImageItem{.kind = ImageKind::kLogo, .x0 = kLeftX, .y0 = 730, .x1 = 150, .y1 = 762});
  out.spaced("ALEX MORGAN", kLeftX, 700, kTextSize);
  out.spaced("12 Birch Avenue", kLeftX, 690, kTextSize);
  out.spaced("Toronto ON M4B 1B3", kLeftX, 680, kTextSize);
  out.spaced(ledger.product + " Account # " + ledger.account, kRightPanelX, 704, 10.0);
  out.spaced(ledger.period, kRightPanelX, 690, kTextSize);

  bold(out, "Your activity summary", kLeftX, 640, 12.0);
  const Totals totals = totals_of(ledger);
  const Decimal opening = amount_of(ledger.opening);
  // For the ledger of eq_bank_ledger this is 5,000.00 + 3,701.23 - 1,401.63 = 7,299.60, the
  // balance printed on the last row.
  const Decimal closing = opening + totals.deposits - totals.withdrawals;
  // Baselines shared by both panels, so the contact lines and the interest figure stand level with
  // the summary rows on the left.
  const double rows[] = {616, 600, 584, 568};
  // Each label, and each figure with its operator, is one word.
  out.words({left("Opening balance", kLeftX, rows[0], kLabelSize),
             right_word(eq_bank_money(opening), kSummaryFigureRight, rows[0], kLabelSize),
             left("Total deposits", kLeftX, rows[1], kLabelSize),
             right_word("+ " + eq_bank_money(totals.deposits), kSummaryFigureRight, rows[1], kLabelSize),
             left("Total withdrawals", kLeftX, rows[2], kLabelSize),
             right_word("- " + eq_bank_money(totals.withdrawals), kSummaryFigureRight, rows[2], kLabelSize),
             left("Closing balance", kLeftX, rows[3], kLabelSize),
             right_word("= " + eq_bank_money(closing), kSummaryFigureRight, rows[3], kLabelSize)});
  out.spaced("Questions? We're here to help.", kRightPanelX, rows[0], kTextSize);
  out.spaced("Call 1-844-437-2265", kRightPanelX, rows[1], kTextSize);
  out.spaced("Outside Canada 416-515-7000", kRightPanelX, rows[2], kTextSize);
  // Printed from the ledger's own text, not summed from the entries: a ledger that changes its
  // interest row must change total_interest too if the two are to agree.
  out.words({left("Total interest", kRightPanelX, rows[3], kLabelSize),
             right_word("$" + ledger.total_interest, kRightPanelFigureRight, rows[3], kLabelSize)});
}

void table_header(PageOut& out, double y) {
  out.words({left("Date", kDateX, y, kTextSize), left("Description", kDescriptionX, y, kTextSize),
             right_word("Withdrawals", kWithdrawalsRight, y), right_word("Deposits", kDepositsRight, y),
             right_word("Balance >", kBalanceRight, y)});
}

void footer(PageOut& out, std::size_t index, std::size_t count) {
  out.spaced("Equitable Bank", kLeftX, kFooterY, 7.0);
  // The index counts from zero, so the first of two pages prints "Page 1 of 2".
  out.spaced("Page " + std::to_string(index + 1) + " of " + std::to_string(count), 515, kFooterY, 7.0);
}

}  // namespace

std::string eq_bank_money(const Decimal& value) {
  // The sign is taken off before formatting so that it lands ahead of the dollar sign: -12.34
  // becomes "-$12.34", and zero gets no sign.
  const bool negative = value < Decimal::from_int(0);
  return (negative ? "-$" : "$") + printed_amount(negative ? -value : value);
}

EqBankLedger eq_bank_ledger() {
  EqBankLedger ledger;
  ledger.opening = "5,000.00";
  // The first page ends at a balance of 6,982.82 and the second goes on from there, so these rows
  // also exercise the carry across a page break.
  ledger.pages = {
      {
          {.date = "Jan 2", .description = "Bill payment TORONTO HYDRO", .amount = "142.18"},
          {.date = "Jan 6",
           .above = "Interac e-Transfer from",
           .below = "jordan.lee@example.com",
           .amount = "250.00",
           .credit = true},
          {.date = "Jan 9", .description = "Transfer to 987654321", .amount = "1,000.00"},
          {.date = "Jan 13", .description = "Payroll deposit NORTHWIND LTD", .amount = "2,950.00", .credit = true},
          {.date = "Jan 16",
           .above = "Interac e-Transfer to",
           .below = "sam.patel@example.com",
           .amount = "75.00"},
      },
      {
          {.date = "Jan 21", .description = "Pre-authorized debit MAPLE INSURANCE", .amount = "88.40"},
          {.date = "Jan 27", .description = "Transfer from 987654321", .amount = "500.00", .credit = true},
          {.date = "Jan 30", .description = "Bill payment ROGERS", .amount = "96.05"},
          {.date = "Feb 1", .description = "Interest", .amount = "1.23", .credit = true},
      },
  };
  return ledger;
}

Document eq_bank_statement(const EqBankLedger& ledger) {
  Document document;
  // Declared outside the page loop on purpose: resetting it per page would restart later pages
  // from the opening balance.
  Decimal balance = amount_of(ledger.opening);
  const std::size_t count = ledger.pages.size();
  for (std::size_t index = 0; index < count; ++index) {
    PageOut out;
    double y = index == 0 ? kFirstHeaderY : kLaterHeaderY;
    if (index == 0) first_page(ledger, out);
    bold(out, "Activity details", kLeftX, y + 24, 11.0);
    table_header(out, y);
    for (const EqBankEntry& entry : ledger.pages[index]) {
      // Steps down before drawing, so the first row stands 26 points under the header: at 474 on
      // page one and 694 on later pages.
      y -= kRowStep;
      const Decimal amount = amount_of(entry.amount);
      balance += entry.credit ? amount : -amount;
      out.words({left(entry.date, kDateX, y, kTextSize)});
      // The date and figures keep the row's own baseline while the description may sit above, on
      // or below it. An e-Transfer entry with no middle line therefore has its two description
      // lines at y + 4.5 and y - 4.5, with the date between them.
      if (!entry.above.empty()) out.spaced(entry.above, kDescriptionX, y + ledger.wrap, kTextSize);
      if (!entry.description.empty()) out.spaced(entry.description, kDescriptionX, y, kTextSize);
      if (!entry.below.empty()) out.spaced(entry.below, kDescriptionX, y - ledger.wrap, kTextSize);
      // The amount is printed as the ledger spells it, while the balance uses its parsed value, so
      // the text needs its own thousands commas and both decimals.
      std::string figure = "$" + entry.amount;
      // Only withdrawals carry a sign: 142.18 prints as "-$142.18", or "- $142.18" with
      // spaced_minus. Either way it is passed on as a single word.
      if (!entry.credit) figure = (ledger.spaced_minus ? "- " : "-") + figure;
      out.words({right_word(figure, entry.credit ? kDepositsRight : kWithdrawalsRight, y),
                 right_word(eq_bank_money(balance), kBalanceRight, y)});
    }
    footer(out, index, count);
    document.pages.push_back(std::move(out.page));
  }
  return document;
}

}  // namespace cw::fixture
