/*
 * Draws a bank statement from a ledger, working out the running balance and the totals itself, so
 * the printed figures follow from the opening balance and the entries. Each page gets a fresh
 * PageOut, filled with the right-hand panel first and the body after it, then moved into the
 * document. The balance and both totals live across the whole page loop, which is why page 2
 * carries on from page 1 and the last table page can total all rows. The cheque page is drawn from
 * its own lists, which are not compared with the table.
 */
#include "tests/support/fixture_cwb.h"

#include <algorithm>

#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

constexpr double kTextSize = 8.0;
constexpr double kLeftX = 50.0;
constexpr double kPanelX = 400.0;
constexpr double kDateX = 50.0;
constexpr double kDescriptionX = 100.0;
constexpr double kWithdrawalsRight = 400.0;
constexpr double kDepositsRight = 480.0;
constexpr double kBalanceRight = 560.0;
constexpr double kFirstHeaderY = 600.0;
constexpr double kLaterHeaderY = 690.0;
constexpr double kRowStep = 14.0;
constexpr double kWrapStep = 10.0;

// Adds one item per word, since an item is drawn as one show operation, and moves x on by the
// word's width plus a space, both measured in the bold face. "Statement of Accounts" gives words
// starting at offsets 0, 10 and 13. Single spaces must part the words, as a second one in a row
// would add an empty item.
void bold(PageOut& out, const std::string& text, double x, double baseline, double size) {
  const double space = text_width(" ", size, Face::kBold);
  std::size_t start = 0;
  while (start < text.size()) {
    // No space follows the last word: find then gives npos, which min cuts down to the text's end.
    const std::size_t stop = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, stop - start);
    out.page.words.push_back(TextItem{.text = word, .x = x, .baseline = baseline, .size = size, .face = Face::kBold});
    x += text_width(word, size, Face::kBold) + space;
    start = stop + 1;
  }
}

std::string trailing_minus(const Decimal& value) { return printed_amount(value, "-"); }

void panel(const CwbLedger& ledger, PageOut& out, std::size_t index, std::size_t count) {
  // The lines close up when one is left out. With a title the date stands at 724 and the marker at
  // 710; without one they stand at 740 and 726.
  double y = 740;
  if (std::find(ledger.title_pages.begin(), ledger.title_pages.end(), index) != ledger.title_pages.end()) {
    bold(out, "Statement of Accounts", kPanelX, y, 11.0);
    y -= 16;
  }
  const std::string date = index < ledger.page_dates.size() ? ledger.page_dates[index] : ledger.statement_date;
  if (!date.empty()) {
    out.spaced("Statement date: " + date, kPanelX, y, kTextSize);
    y -= 14;
  }
  std::string marker = index == 0 ? "" : "Page: " + std::to_string(index + 1) + " of " + std::to_string(count);
  // An entry replaces the default even when it is empty, and entries go by position, so changing
  // page 2's marker needs an entry for page 1 as well.
  if (index < ledger.markers.size()) marker = ledger.markers[index];
  if (!marker.empty()) out.spaced(marker, kPanelX, y, kTextSize);
}

void first_page(const CwbLedger& ledger, PageOut& out) {
  bold(out, "CWB", kLeftX, 730, 18.0);
  out.spaced("Canadian Western Bank", kLeftX, 716, 7.0);
  out.spaced("NORTHWIND TRADING LTD", kLeftX, 680, kTextSize);
  out.spaced("55 Centre St SW Unit 4", kLeftX, 670, kTextSize);
  out.spaced("Calgary AB T2P 1J9", kLeftX, 660, kTextSize);
  out.spaced("CWB Business Account " + ledger.account, kLeftX, 630, 9.0);
}

// The three money captions are right-aligned to the same edges the figures below them end at.
void table_header(PageOut& out, double y) {
  out.words({left("Date", kDateX, y, kTextSize), left("Description", kDescriptionX, y, kTextSize),
             right("Withdrawals($)", kWithdrawalsRight, y, kTextSize), right("Deposits($)", kDepositsRight, y, kTextSize),
             right("Balance($)", kBalanceRight, y, kTextSize)});
}

void cheque_page(const CwbLedger& ledger, PageOut& out) {
  // A cheque takes 180 points: its image runs 120 down from `top` and its caption stands 14 below
  // that. The first spans 680 to 560 with the caption at 546, and the second starts at 500. All
  // cheques share one page; a fourth, with its caption at 6, is the last that fits.
  double top = 680;
  for (std::size_t index = 0; index < ledger.cheques.size(); ++index) {
    const AccountCheque& cheque = ledger.cheques[index];
    out.page.images.push_back(ImageItem{.kind = ImageKind::kCheque, .x0 = 60, .y0 = top - 120, .x1 = 400, .y1 = top});
    // What the cheque itself prints: the payee line and the amount in its box.
    out.spaced("Pay to the order of ACME SUPPLY CO", 80, top - 40, kTextSize);
    out.words({right(cheque.amount, 380, top - 40, kTextSize)});
    out.spaced("No. " + cheque.number, 330, top - 16, kTextSize);
    // The caption's three fields stand at their own tab stops.
    const double caption = top - 134;
    // at() throws when a cheque has no date, so `cheque_dates` must be at least as long as
    // `cheques`.
    out.words({left(ledger.cheque_dates.at(index), 60, caption, kTextSize),
               left("Chq#:" + cheque.number, 150, caption, kTextSize),
               left("$" + cheque.amount, 230, caption, kTextSize)});
    top -= 180;
  }
}

}  // namespace

CwbLedger cwb_ledger() {
  CwbLedger ledger;
  ledger.opening = "8,450.00";
  // Payroll takes the balance from 12,667.63 to -642.92 and cheque 124 takes it to -952.92, before
  // the deposit brings it back to 1,122.48, so the sample covers negative balances too.
  ledger.pages = {
      {
          {.date = "JAN 02", .description = "Deposit", .amount = "3,200.00", .credit = true},
          {.date = "JAN 05",
           .description = "Pre-authorized debit",
           .amount = "412.37",
           .continuation = "ENMAX ENERGY CORP"},
          {.date = "JAN 09", .description = "e-Transfer received", .amount = "1,500.00", .credit = true,
           .continuation = "ref 4471 from BLUE RIVER CO"},
          {.date = "JAN 12", .description = "Service charge", .amount = "25.00"},
          {.date = "JAN 15", .description = "Cheque 123", .amount = "45.00"},
      },
      {
          {.date = "JAN 18", .description = "Payroll", .amount = "13,310.55"},
          {.date = "JAN 22", .description = "Cheque 124", .amount = "310.00"},
          {.date = "JAN 25", .description = "Deposit", .amount = "2,075.40", .credit = true},
          {.date = "JAN 31", .description = "Monthly plan fee", .amount = "35.00"},
      },
  };
  // These repeat by hand the numbers, amounts and days of the two cheque rows above; change both
  // places together.
  ledger.cheques = {{.number = "123", .amount = "45.00"}, {.number = "124", .amount = "310.00"}};
  ledger.cheque_dates = {"2024-01-15", "2024-01-22"};
  return ledger;
}

Document cwb_statement(const CwbLedger& ledger) {
  Document document;
  // The cheque page counts too, so the sample's two table pages print as part of 3.
  const std::size_t count = ledger.pages.size() + (ledger.cheques.empty() ? 0 : 1);
  Decimal balance = amount_of(ledger.opening);
  Decimal withdrawals = Decimal::from_parts(0, 2);
  Decimal deposits = Decimal::from_parts(0, 2);
  for (std::size_t index = 0; index < ledger.pages.size(); ++index) {
    PageOut out;
    panel(ledger, out, index, count);
    double y = index == 0 ? kFirstHeaderY : kLaterHeaderY;
    if (index == 0) first_page(ledger, out);
    table_header(out, y);
    // Page 1 alone states the opening balance; on a later page the first entry follows the header
    // directly, and `balance` still holds the previous page's last figure.
    if (index == 0) {
      y -= kRowStep;
      out.words({left(ledger.opening_date, kDateX, y, kTextSize)});
      out.spaced("Balance Forward", kDescriptionX, y, kTextSize);
      out.words({right(trailing_minus(balance), kBalanceRight, y, kTextSize)});
    }
    for (const AccountEntry& entry : ledger.pages[index]) {
      y -= kRowStep;
      // The entry's amount is a magnitude and `credit` alone decides its sign, so ledger amounts
      // must carry no minus; a withdrawal's printed one is appended below.
      const Decimal amount = amount_of(entry.amount);
      (entry.credit ? deposits : withdrawals) += amount;
      balance += entry.credit ? amount : -amount;
      out.words({left(entry.date, kDateX, y, kTextSize)});
      out.spaced(entry.description, kDescriptionX, y, kTextSize);
      out.words({right(entry.credit ? entry.amount : entry.amount + "-",
                       entry.credit ? kDepositsRight : kWithdrawalsRight, y, kTextSize),
                 right(trailing_minus(balance), kBalanceRight, y, kTextSize)});
      if (!entry.continuation.empty()) {
        // Moving `y` itself keeps the next row a full step below the wrapped line, 24 points under
        // this row instead of 14.
        y -= kWrapStep;
        out.spaced(entry.continuation, kDescriptionX, y, kTextSize);
      }
    }
    y -= kRowStep;
    if (index + 1 < ledger.pages.size()) {
      out.spaced("(Continued on next page)", kDescriptionX, y, kTextSize);
    } else {
      out.spaced("TOTAL:", kDescriptionX, y, kTextSize);
      // Withdrawals are summed as a positive figure and negated only here, to match the sign of
      // their rows. The sample totals 14,137.92 withdrawn and 6,775.40 deposited, which takes
      // 8,450.00 to the last row's 1,087.48.
      out.words({right(trailing_minus(-withdrawals), kWithdrawalsRight, y, kTextSize),
                 right(trailing_minus(deposits), kDepositsRight, y, kTextSize)});
    }
    document.pages.push_back(std::move(out.page));
  }
  if (!ledger.cheques.empty()) {
    PageOut out;
    panel(ledger, out, ledger.pages.size(), count);
    cheque_page(ledger, out);
    document.pages.push_back(std::move(out.page));
  }
  return document;
}

}  // namespace cw::fixture
