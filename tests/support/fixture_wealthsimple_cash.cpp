/*
 * Prints a cash account ledger as a monthly statement, drawing every line at fixed coordinates
 * with y falling down the page. The shared ledger helpers supply the split into pages, the running
 * balances and the closing total, so no printed balance is typed in by hand. The first page
 * carries a heading block and starts its table lower; after that, all pages go through the same
 * caption, row and footer steps. The year-end ledger reuses the sample's amounts under new dates.
 */
#include "tests/support/fixture_wealthsimple_cash.h"

#include <array>
#include <cstdio>

#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kLeftX = 40.0;
constexpr double kBlockX = 400.0;
constexpr double kClosingX = 200.0;
constexpr double kOccurredX = 40.0;
constexpr double kPostedX = 100.0;
constexpr double kDescriptionX = 160.0;
constexpr double kAmountRight = 470.0;
constexpr double kBalanceRight = 570.0;
constexpr double kRowStep = 14.0;
// Step to the second line of a long description, shorter than the step between entries.
constexpr double kRunOnStep = 10.0;
constexpr double kFooterY = 36.0;
// Both month tables start at zero, so lookups use the month number less one.
constexpr std::array<const char*, 12> kTitle = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kUpper = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

unsigned month_of(const Date& date) { return static_cast<unsigned>(date.month()); }
unsigned day_of(const Date& date) { return static_cast<unsigned>(date.day()); }

// Writes the date with zero padding, such as 2024-11-04. A four-digit year takes ten characters
// and the terminator, which fits the buffer, and snprintf is given the buffer's size as its limit.
std::string iso(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), month_of(date), day_of(date));
  return text;
}

// Only the end date's year is printed: "Nov 1 - Nov 30, 2024". A period from 16 December 2023 to
// 15 January 2024 reads "Dec 16 - Jan 15, 2024", so the start year has to be inferred from the
// months.
std::string period(const WealthsimpleCashLedger& ledger) {
  return std::string(kTitle[month_of(ledger.period_start) - 1]) + " " + std::to_string(day_of(ledger.period_start)) +
         " - " + kTitle[month_of(ledger.period_end) - 1] + " " + std::to_string(day_of(ledger.period_end)) + ", " +
         std::to_string(static_cast<int>(ledger.period_end.year()));
}

// Gives "NOV 1 BALANCE" for 1 November; the day has no leading zero, unlike in the table's dates.
std::string caption(const Date& date) {
  return std::string(kUpper[month_of(date) - 1]) + " " + std::to_string(day_of(date)) + " BALANCE";
}

std::string dollars(const Decimal& value) { return money_text(value, MoneyForm::kDollar); }

void first_page_head(Page& page, const WealthsimpleCashLedger& ledger) {
  phrase(page, "Wealthsimple", kLeftX, 748, 16, Align::kLeft, Face::kBold);
  phrase(page, "Cash monthly statement", kBlockX, 750, 12, Align::kLeft, Face::kBold);
  phrase(page, period(ledger), kBlockX, 734, 9);
  phrase(page, ledger.holder, kLeftX, 700, kBody);
  phrase(page, "Account number: " + ledger.account, kLeftX, 686, kBody);
  // The closing figure is computed from the entries while the opening one is the ledger's own. For
  // the sample, 1,204.18 plus credits of 2,753.87 less debits of 1,480.49 closes at 2,477.56.
  const LedgerTotals totals = ledger_totals(ledger.ledger);
  phrase(page, caption(ledger.period_start), kLeftX, 640, kBody, Align::kLeft, Face::kBold);
  phrase(page, caption(ledger.period_end), kClosingX, 640, kBody, Align::kLeft, Face::kBold);
  phrase(page, dollars(ledger.ledger.opening), kLeftX, 622, 12);
  phrase(page, dollars(totals.closing), kClosingX, 622, 12);
  phrase(page, "Activity", kLeftX, 596, 10, Align::kLeft, Face::kBold);
}

void caption_line(Page& page, double y) {
  phrase(page, "DATE", kOccurredX, y, 7, Align::kLeft, Face::kBold);
  phrase(page, "POSTED DATE", kPostedX, y, 7, Align::kLeft, Face::kBold);
  phrase(page, "DESCRIPTION", kDescriptionX, y, 7, Align::kLeft, Face::kBold);
  // The two money captions are right-aligned on the same anchors as the figures beneath them, so a
  // column is moved by changing one constant.
  phrase(page, "AMOUNT ($CAD)", kAmountRight, y, 7, Align::kRight, Face::kBold);
  phrase(page, "BALANCE ($CAD)", kBalanceRight, y, 7, Align::kRight, Face::kBold);
}

void footer(Page& page, std::size_t index, std::size_t count) {
  phrase(page, "Wealthsimple Payments Inc.", kLeftX, kFooterY, 7);
  phrase(page, "Page " + std::to_string(index + 1) + " of " + std::to_string(count), kBalanceRight, kFooterY, 7,
         Align::kRight);
}

}  // namespace

WealthsimpleCashLedger wealthsimple_cash_ledger() {
  // The result of make_date is dereferenced without a check, so pass only days that exist in
  // November 2024, 1 to 30.
  const auto day = [](unsigned d) { return *make_date(2024, 11, d); };
  const auto money = [](const char* text) { return Decimal::from_text(text); };
  // Amounts are entered without a sign and the side says which way they count. Two entries
  // exercise the layout: the one on the 11th has a line break in its description, and the one on
  // the 18th asks for a page break before it.
  return WealthsimpleCashLedger{
      .period_start = day(1),
      .period_end = day(30),
      .ledger = Ledger{
          .opening = money("1204.18"),
          .entries = {
              {.date = day(2), .description = "Direct deposit from ACME CORP", .amount = money("2450.00"), .side = Side::kCredit},
              {.date = day(4), .description = "Pre-authorized debit to ROGERS", .amount = money("95.40"), .side = Side::kDebit},
              {.date = day(7), .description = "Interac e-Transfer to J SMITH", .amount = money("120.00"), .side = Side::kDebit},
              {.date = day(11), .description = "Card purchase at LOBLAWS 1021\nTORONTO ON", .amount = money("64.12"), .side = Side::kDebit},
              {.date = day(15), .description = "Interest earned", .amount = money("3.87"), .side = Side::kCredit},
              {.date = day(18), .description = "Bill payment to TORONTO HYDRO", .amount = money("142.66"), .side = Side::kDebit, .page_break_before = true},
              {.date = day(22), .description = "Interac e-Transfer from M LEE", .amount = money("300.00"), .side = Side::kCredit},
              {.date = day(26), .description = "Transfer to Wealthsimple TFSA", .amount = money("1000.00"), .side = Side::kDebit},
              {.date = day(29), .description = "Card purchase at SHELL C02214", .amount = money("58.31"), .side = Side::kDebit},
          }}};
}

WealthsimpleCashLedger wealthsimple_cash_year_end_ledger() {
  WealthsimpleCashLedger ledger = wealthsimple_cash_ledger();
  ledger.period_start = *make_date(2023, 12, 16);
  ledger.period_end = *make_date(2024, 1, 15);
  // One date for each of the nine entries, in rising order, five in December and four in January.
  // The loop below runs over the entries, so adding one to the sample ledger calls for another
  // date here. Amounts and sides stay the same, so the balances do too.
  const std::array<Date, 9> dates = {*make_date(2023, 12, 18), *make_date(2023, 12, 20), *make_date(2023, 12, 23),
                                     *make_date(2023, 12, 27), *make_date(2023, 12, 31), *make_date(2024, 1, 3),
                                     *make_date(2024, 1, 7),  *make_date(2024, 1, 10), *make_date(2024, 1, 14)};
  for (std::size_t index = 0; index < ledger.ledger.entries.size(); ++index) ledger.ledger.entries[index].date = dates[index];
  return ledger;
}

Document wealthsimple_cash_statement(const WealthsimpleCashLedger& ledger) {
  Document document;
  // Each page is a list of indexes into the ledger's entries, not copies of them. The same index
  // looks up the running balance, which therefore carries on across a page break.
  const std::vector<std::vector<std::size_t>> pages = ledger_pages(ledger.ledger);
  const std::vector<Decimal> balances = running_balances(ledger.ledger);
  for (std::size_t index = 0; index < pages.size(); ++index) {
    Page page;
    // Baseline of the caption line: 740 at the top of a later page, or 576 on the first page, just
    // under the "Activity" heading at 596.
    double y = 740;
    if (index == 0) {
      first_page_head(page, ledger);
      y = 576;
    }
    caption_line(page, y);
    for (const std::size_t entry_index : pages[index]) {
      const LedgerEntry& entry = ledger.ledger.entries[entry_index];
      // Moves down before printing, so the first row falls 14 points below the captions, at 562 on
      // the first page and 726 on later ones.
      y -= kRowStep;
      // Without a line break cut is npos, and substr(0, npos) below then prints the whole
      // description on one line.
      const std::size_t cut = entry.description.find('\n');
      // The ledger's date is the posted one and the first column shows the day before: an entry of
      // 2024-11-02 prints 2024-11-01, then 2024-11-02. An entry dated on the first day of a period
      // would show a day outside it.
      phrase(page, iso(add_days(entry.date, -1)), kOccurredX, y, kBody);
      phrase(page, iso(entry.date), kPostedX, y, kBody);
      phrase(page, entry.description.substr(0, cut), kDescriptionX, y, kBody);
      // Debits get their sign here, at printing only; the balance column is already net and is
      // printed as it stands.
      amount(page, dollars(entry.side == Side::kDebit ? -entry.amount : entry.amount), kAmountRight, y, kBody);
      amount(page, dollars(balances[entry_index]), kBalanceRight, y, kBody);
      if (cut != std::string::npos) {
        // Lowers y for the following entry as well. On the sample's first page the entry of the
        // 11th prints at 520 and its second line at 510, so the next entry lands at 496 instead of
        // 506.
        y -= kRunOnStep;
        phrase(page, entry.description.substr(cut + 1), kDescriptionX, y, kBody);
      }
    }
    // The page total comes from the split made before the loop, so "Page 1 of 2" can be printed
    // before the second page exists.
    footer(page, index, pages.size());
    document.pages.push_back(std::move(page));
  }
  return document;
}

}  // namespace cw::fixture
