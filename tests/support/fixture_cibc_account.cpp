/*
 * Builds a paged bank account statement from a ledger of deposits and withdrawals. The first page
 * shows a summary computed from ledger totals, while the table below carries a running balance row
 * by row; both start at the same opening balance and apply the same amounts, so they end on the
 * same closing figure. Pages break only where a row or a ledger setting asks for it, and each
 * continued table page repeats the headings and brings the balance forward. Page numbers are added
 * last, when the count is known. Two sample ledgers at the end form consecutive statements.
 */
#include "tests/support/fixture_cibc_account.h"

#include <array>

#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kPanel = 9.0;
constexpr double kLeftX = 40.0;
constexpr double kDescriptionX = 92.0;
constexpr double kPanelX = 410.0;
constexpr double kSummaryRight = 330.0;
constexpr double kOperatorX = 250.0;
constexpr double kSummaryStep = 14.0;
constexpr double kRowStep = 12.0;
// The first page's table starts lower than on later pages because the account summary takes up the
// space above it.
constexpr double kFirstCaptionY = 530.0;
constexpr double kLaterCaptionY = 700.0;
constexpr double kFooterY = 36.0;
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day is not padded and the year is left out: "Dec 2". A table running over the new year
// therefore shows the year only in the period and summary lines.
std::string month_day(const Date& date) {
  return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day()));
}

std::string month_day_year(const Date& date) {
  return month_day(date) + ", " + std::to_string(static_cast<int>(date.year()));
}

// The form with a dollar sign, used for the summary's opening and closing balances; its
// withdrawals and deposits, and all table figures, go without.
std::string dollars(const Decimal& value) { return money_text(value, MoneyForm::kDollar); }

// Dereferences the result unchecked, so the arguments must name a real date.
Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

// A withdrawal unless told otherwise. Page breaks and extra drops are not set here, so a row
// needing one is changed afterwards.
BankEntry entry(Date date, std::vector<std::string> description, const char* amount, bool deposit = false) {
  return BankEntry{.date = date, .description = std::move(description), .amount = Decimal::from_text(amount),
                   .deposit = deposit};
}

struct Totals {
  // Both sums start from zero text, so a ledger without entries prints 0.00 on both summary lines.
  Decimal withdrawals = Decimal::from_text("0.00");
  Decimal deposits = Decimal::from_text("0.00");
};

Totals totals_of(const CibcAccountLedger& ledger) {
  Totals totals;
  // Amounts are magnitudes; the deposit flag alone decides which side a row adds to.
  for (const BankEntry& row : ledger.entries) (row.deposit ? totals.deposits : totals.withdrawals) += row.amount;
  return totals;
}

// The three money captions end at the same right edges as the figures below them, which lets a
// figure's column be told from its position.
void caption_line(Page& page, double y) {
  phrase(page, "Date", kLeftX, y, kBody);
  phrase(page, "Description", kDescriptionX, y, kBody);
  phrase(page, "Withdrawals ($)", CIBC_WITHDRAWALS_RIGHT, y, kBody, Align::kRight);
  phrase(page, "Deposits ($)", CIBC_DEPOSITS_RIGHT, y, kBody, Align::kRight);
  phrase(page, "Balance ($)", CIBC_BALANCE_RIGHT, y, kBody, Align::kRight);
}

void summary_line(Page& page, const std::string& label, const std::string& operation, const std::string& figure,
                  double y) {
  phrase(page, label, kLeftX, y, kPanel);
  // The operator is a word of its own, well left of the figure. The opening line passes none,
  // since nothing is applied to it.
  if (!operation.empty()) phrase(page, operation, kOperatorX, y, kPanel);
  amount(page, figure, kSummaryRight, y, kPanel);
}

void first_page(Page& page, const CibcAccountLedger& ledger) {
  phrase(page, "CIBC Account Statement", kLeftX, 742, 16, Align::kLeft, Face::kBold);
  // The holder's address shares its lines with the right-hand panel.
  phrase(page, "NORTHWIND TRADING LTD", kLeftX, 712, kBody);
  phrase(page, "For " + month_day(ledger.period_start) + " to " + month_day_year(ledger.period_end), kPanelX, 712,
         kPanel);
  phrase(page, "55 Queen St E Unit 4", kLeftX, 696, kBody);
  phrase(page, "Account number", kPanelX, 696, kBody);
  phrase(page, "Toronto ON M5C 1R6", kLeftX, 684, kBody);
  phrase(page, ledger.account, kPanelX, 684, kPanel);
  phrase(page, "Branch transit 00012", kPanelX, 668, kBody);

  const Totals totals = totals_of(ledger);
  phrase(page, "Account summary", kLeftX, 640, 10, Align::kLeft, Face::kBold);
  // Baseline of the last summary line printed; each later call lowers it by 14 first, giving 622,
  // 608, 594 and 580.
  double y = 622;
  summary_line(page, "Opening balance on " + month_day_year(ledger.period_start), "", dollars(ledger.opening), y);
  summary_line(page, "Withdrawals", "-", money_text(totals.withdrawals), y -= kSummaryStep);
  summary_line(page, "Deposits", "+", money_text(totals.deposits), y -= kSummaryStep);
  summary_line(page, "Closing balance on " + month_day_year(ledger.period_end), "=",
               dollars(cibc_account_closing(ledger)), y -= kSummaryStep);
  phrase(page, "Transaction details", kLeftX, 552, 10, Align::kLeft, Face::kBold);
}

void later_page(Page& page, const CibcAccountLedger& ledger) {
  phrase(page, "NORTHWIND TRADING LTD", kLeftX, 742, kBody);
  // An empty later_account means later pages repeat the first page's number; setting it lets them
  // show a different one. The reference binds to a ledger field, so nothing is copied.
  const std::string& number = ledger.later_account.empty() ? ledger.account : ledger.later_account;
  phrase(page, "Account number: " + number, kPanelX, 742, kBody);
  phrase(page, "Transaction details", kLeftX, 722, 10, Align::kLeft, Face::kBold);
}

}  // namespace

// For the first sample ledger: 12345.67 - 10563.64 + 6527.24 = 8309.27.
Decimal cibc_account_closing(const CibcAccountLedger& ledger) {
  const Totals totals = totals_of(ledger);
  return ledger.opening - totals.withdrawals + totals.deposits;
}

Document cibc_account_statement(const CibcAccountLedger& ledger) {
  std::vector<Page> pages(1);
  first_page(pages.back(), ledger);
  caption_line(pages.back(), kFirstCaptionY);
  double y = kFirstCaptionY - kRowStep;
  Decimal balance = ledger.opening;
  // The opening line shows the period's first day but is not recorded as a printed date, so a
  // first entry on that same day still prints its own.
  phrase(pages.back(), month_day(ledger.period_start), kLeftX, y, kBody);
  phrase(pages.back(), "Opening balance", kDescriptionX, y, kBody);
  amount(pages.back(), money_text(balance), CIBC_BALANCE_RIGHT, y, kBody);
  // The date last printed on the current page. While empty it differs from every date, which makes
  // the next row print one.
  std::optional<Date> printed;
  for (const BankEntry& row : ledger.entries) {
    // The layout never measures the room left, so a long ledger has to mark its own breaks.
    if (row.page_break_before) {
      phrase(pages.back(), "(continued on next page)", kLeftX, y - kRowStep, kBody);
      pages.emplace_back();
      later_page(pages.back(), ledger);
      caption_line(pages.back(), kLaterCaptionY);
      y = kLaterCaptionY - kRowStep;
      // Repeats the balance reached on the page before, without a date, so each table page can be
      // added up by itself.
      phrase(pages.back(), "Balance forward", kDescriptionX, y, kBody);
      amount(pages.back(), money_text(balance), CIBC_BALANCE_RIGHT, y, kBody);
      // Forgets the last date so that the new page's first row prints its date even when the page
      // before ended on the same day.
      printed.reset();
    }
    Page& page = pages.back();
    // drop_before adds extra space above this row on top of the normal 12 points.
    y -= kRowStep + row.drop_before;
    // The date is printed once per day on each page.
    if (printed != row.date) phrase(page, month_day(row.date), kLeftX, y, kBody);
    printed = row.date;
    // Updated before the figure is printed, so each row shows the balance after it: 12345.67 +
    // 3200.00 gives 15545.67, then less 845.60 gives 14700.07.
    balance += row.deposit ? row.amount : -row.amount;
    phrase(page, row.description.front(), kDescriptionX, y, kBody);
    amount(page, money_text(row.amount), row.deposit ? CIBC_DEPOSITS_RIGHT : CIBC_WITHDRAWALS_RIGHT, y, kBody);
    amount(page, money_text(balance), CIBC_BALANCE_RIGHT, y, kBody);
    for (std::size_t line = 1; line < row.description.size(); ++line) {
      // Wrapped lines step down one row each and carry no figures. Lowering y here also makes the
      // next row start below them.
      phrase(page, row.description[line], kDescriptionX, y -= kRowStep, kBody);
    }
  }
  // Puts the closing line on a table page with no entries, under a forward balance equal to it.
  // The date needs no reset because no row follows.
  if (ledger.closing_alone) {
    phrase(pages.back(), "(continued on next page)", kLeftX, y - kRowStep, kBody);
    pages.emplace_back();
    later_page(pages.back(), ledger);
    caption_line(pages.back(), kLaterCaptionY);
    y = kLaterCaptionY - kRowStep;
    phrase(pages.back(), "Balance forward", kDescriptionX, y, kBody);
    amount(pages.back(), money_text(balance), CIBC_BALANCE_RIGHT, y, kBody);
  }
  phrase(pages.back(), "Closing balance", kDescriptionX, y -= kRowStep, kBody);
  amount(pages.back(), money_text(balance), CIBC_BALANCE_RIGHT, y, kBody);
  // Notice pages reuse the later-page heading, but the notice stands where the column captions
  // would be. A count of zero adds none.
  for (std::size_t notice = 0; notice < ledger.notice_pages; ++notice) {
    pages.emplace_back();
    later_page(pages.back(), ledger);
    phrase(pages.back(), "Important information about your account", kLeftX, kLaterCaptionY, kBody);
  }
  // Read after the notice pages are added, so that they count towards the printed total.
  const std::string count = std::to_string(pages.size());
  for (std::size_t index = 0; index < pages.size(); ++index) {
    phrase(pages[index], "Page " + std::to_string(index + 1) + " of " + count, CIBC_BALANCE_RIGHT, kFooterY, kBody,
           Align::kRight);
  }
  return Document{.pages = std::move(pages)};
}

// Seven December rows fill the first page and five January rows the second, so the period crosses
// a year end at the page break.
CibcAccountLedger cibc_account_ledger() {
  CibcAccountLedger ledger{.period_start = day(2024, 12, 1),
                           .period_end = day(2025, 1, 31),
                           .opening = Decimal::from_text("12345.67"),
                           .entries = {}};
  auto& rows = ledger.entries;
  // Three rows under one printed date.
  rows.push_back(entry(day(2024, 12, 2), {"Deposit"}, "3200.00", true));
  rows.push_back(entry(day(2024, 12, 2), {"Cheque 201"}, "845.60"));
  rows.push_back(entry(day(2024, 12, 2), {"Pre-authorized debit", "HYDRO ONE NETWORKS"}, "212.37"));
  rows.push_back(entry(day(2024, 12, 9), {"Internet banking transfer"}, "1500.00"));
  rows.push_back(entry(day(2024, 12, 16), {"E-Transfer received"}, "1250.00", true));
  rows.push_back(entry(day(2024, 12, 23), {"Point of sale purchase ACME SUPPLY"}, "135.12"));
  rows.push_back(entry(day(2024, 12, 31), {"Service charge"}, "25.00"));
  BankEntry january = entry(day(2025, 1, 3), {"Payroll"}, "4310.55");
  // Set by hand on a named row, since entry() has no argument for it.
  january.page_break_before = true;
  rows.push_back(january);
  rows.push_back(entry(day(2025, 1, 3), {"Deposit"}, "2075.40", true));
  rows.push_back(entry(day(2025, 1, 14), {"Pre-authorized debit RENT"}, "3500.00"));
  rows.push_back(entry(day(2025, 1, 30), {"Interest"}, "1.84", true));
  rows.push_back(entry(day(2025, 1, 31), {"Monthly plan fee"}, "35.00"));
  return ledger;
}

// Takes only the closing balance from the given ledger. The dates are fixed at February and March
// 2025, so the two statements follow on only if the first ends on 31 January 2025, and the account
// fields return to their defaults. From 8309.27 these rows lead to 6694.02.
CibcAccountLedger cibc_account_next_ledger(const CibcAccountLedger& ledger) {
  CibcAccountLedger next{.period_start = day(2025, 2, 1),
                         .period_end = day(2025, 3, 31),
                         .opening = cibc_account_closing(ledger),
                         .entries = {}};
  next.entries.push_back(entry(day(2025, 2, 4), {"Deposit"}, "980.00", true));
  next.entries.push_back(entry(day(2025, 2, 18), {"Cheque 202"}, "410.25"));
  BankEntry march = entry(day(2025, 3, 3), {"Payroll"}, "2150.00");
  march.page_break_before = true;
  next.entries.push_back(march);
  next.entries.push_back(entry(day(2025, 3, 28), {"Monthly plan fee"}, "35.00"));
  return next;
}

}  // namespace cw::fixture
