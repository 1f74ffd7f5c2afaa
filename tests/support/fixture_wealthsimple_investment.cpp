/*
 * Draws a monthly investment statement whose figures are worked out from one cash ledger and a
 * list of holdings, so the printed totals agree with the printed rows. The entry point splits the
 * ledger into pages of entry indices, draws the account details, market tables and cash breakdown
 * on the first page, and draws activity rows on each page that has entries. Sections place text at
 * explicit baselines, and y falls as the text moves down the page. The market tables hand back
 * their last baseline, and the cash section starts from it, so adding holdings pushes that section
 * lower.
 */
#include "tests/support/fixture_wealthsimple_investment.h"

#include <array>
#include <cstdio>
#include <map>

#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

// Names ending in X are left edges and names ending in Right are the right edges that figures
// align to. The Step values are the distances between baselines, subtracted from y.
constexpr double kBody = 8.0;
constexpr double kLeftX = 40.0;
constexpr double kPageRight = 572.0;
constexpr double kAccountX = 220.0;
constexpr double kTypeX = 330.0;
constexpr double kPeriodX = 440.0;
constexpr double kControlRight = 230.0;
constexpr double kInX = 260.0;
constexpr double kInRight = 380.0;
constexpr double kOutX = 410.0;
constexpr double kOutRight = 560.0;
constexpr double kCashStep = 14.0;
constexpr double kCodeX = 100.0;
constexpr double kDescriptionX = 170.0;
constexpr double kDebitRight = 400.0;
constexpr double kCreditRight = 480.0;
constexpr double kBalanceRight = 560.0;
constexpr double kRowStep = 14.0;
constexpr double kRunOnStep = 10.0;

// The ten characters of a date such as 2024-01-03 and the terminator fit in the 16-byte buffer.
std::string iso(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string dollars(const Decimal& value) { return money_text(value, MoneyForm::kDollar); }
Decimal zero() { return Decimal::from_text("0.00"); }

// The code is everything before the first space. A description without a space comes back whole,
// because substr accepts npos as a length.
std::string code_of(const LedgerEntry& entry) { return entry.description.substr(0, entry.description.find(' ')); }

// The cash in and out by kind, keyed by the caption that prints it.
std::map<std::string, Decimal> components(const WealthsimpleInvestmentLedger& ledger) {
  // Maps a transaction code to the caption its amounts are summed under. No code leads to
  // "Interest Paid", so that figure stays at 0.00.
  static const std::map<std::string, std::string> kinds = {
      {"CONT", "Deposits"}, {"SELL", "Proceeds from sales"}, {"DIV", "Dividends"}, {"INT", "Interest Earned"},
      {"FEE", "Fees"},      {"TAX", "Taxes"},                {"BUY", "Cost of Investments"}, {"WD", "Withdrawals"}};
  std::map<std::string, Decimal> out;
  // Every caption starts at zero, so one without entries still prints $0.00 and the at() lookups
  // in portfolio_cash find their key.
  for (const char* kind : {"Deposits", "Proceeds from sales", "Dividends", "Interest Earned", "Other", "Fees", "Taxes",
                           "Interest Paid", "Cost of Investments", "Withdrawals"}) {
    out[kind] = zero();
  }
  for (const LedgerEntry& entry : ledger.ledger.entries) {
    const auto kind = kinds.find(code_of(entry));
    // A code absent from the table is counted under "Other". The code alone picks the caption; the
    // entry's side is not consulted.
    out[kind == kinds.end() ? "Other" : kind->second] += entry.amount;
  }
  return out;
}

// Works in whole cents and rounds half up by adding half the divisor before dividing. With cash of
// 1507.80 in a total of 6929.70, 150780 * 10000 / 692970 is about 2175.85, which rounds to 2176
// and prints as 21.76%. Expects amounts that are not negative, expressible in cents, and a whole
// other than zero.
std::string percent(const Decimal& part, const Decimal& whole) {
  const Decimal::Coefficient numerator = part.rescaled(2)->coefficient() * 10000;
  const Decimal::Coefficient denominator = whole.rescaled(2)->coefficient();
  return Decimal::from_parts((numerator + denominator / 2) / denominator, 2).plain() + "%";
}

// The index is 0-based and the printed marker 1-based, so index 0 of 2 prints "1/2".
void top_line(Page& page, std::size_t index, std::size_t count) {
  phrase(page, "Wealthsimple", kLeftX, 760, 14, Align::kLeft, Face::kBold);
  phrase(page, std::to_string(index + 1) + "/" + std::to_string(count), kPageRight, 760, kBody, Align::kRight);
}

void identity_block(Page& page, const WealthsimpleInvestmentLedger& ledger) {
  phrase(page, ledger.title, kLeftX, 730, 14, Align::kLeft, Face::kBold);
  phrase(page, "All figures in $" + ledger.currency + " unless otherwise noted.", kLeftX, 714, kBody);
  phrase(page, "Wealthsimple Investments Inc.", kLeftX, 684, kBody);
  phrase(page, "Account No.", kAccountX, 684, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Account Type", kTypeX, 684, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Statement Period", kPeriodX, 684, kBody, Align::kLeft, Face::kBold);
  phrase(page, ledger.account, kAccountX, 670, kBody);
  phrase(page, ledger.account_type, kTypeX, 670, kBody);
  phrase(page, iso(ledger.period_start) + " - " + iso(ledger.period_end), kPeriodX, 670, kBody);
}

// The allocation and holdings tables; the baseline below them.
double market_tables(Page& page, const WealthsimpleInvestmentLedger& ledger, const Decimal& cash) {
  // The holdings are summed before anything is drawn, because the allocation table stands above
  // the holdings table and already needs the market total. Each product is rounded to cents before
  // it is added, so the total equals the sum of the printed rows: 120 x 30.12 = 3614.40 and 15 x
  // 120.50 = 1807.50 give 5421.90.
  Decimal market = zero();
  Decimal book = zero();
  for (const WealthsimpleHolding& holding : ledger.holdings) {
    market += (Decimal::from_text(holding.quantity) * holding.price).rounded_half_up(2);
    book += holding.book_cost;
  }
  const Decimal total = cash + market;
  phrase(page, "Asset Allocation", kLeftX, 636, 10, Align::kLeft, Face::kBold);
  double y = 620;
  phrase(page, "Asset Class", kLeftX, y, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Market Value", 300, y, kBody, Align::kRight, Face::kBold);
  phrase(page, "% of Market Value", 420, y, kBody, Align::kRight, Face::kBold);
  // All holdings are counted in the single "Exchange Traded Funds" class, whatever their symbol.
  for (const auto& [name, value] : std::array<std::pair<const char*, Decimal>, 2>{{{"Cash", cash}, {"Exchange Traded Funds", market}}}) {
    y -= 13;
    phrase(page, name, kLeftX, y, kBody);
    amount(page, dollars(value), 300, y, kBody);
    amount(page, percent(value, total), 420, y, kBody);
  }
  y -= 13;
  phrase(page, "Total Portfolio", kLeftX, y, kBody, Align::kLeft, Face::kBold);
  amount(page, dollars(total), 300, y, kBody);
  // This is fixed text, not the sum of the two percentages above it, which are rounded separately.
  amount(page, "100.00%", 420, y, kBody);

  y -= 30;
  phrase(page, "Holdings", kLeftX, y, 10, Align::kLeft, Face::kBold);
  y -= 16;
  phrase(page, "Symbol", kLeftX, y, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Name", 90, y, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Total Quantity", 330, y, kBody, Align::kRight, Face::kBold);
  phrase(page, "Price", 390, y, kBody, Align::kRight, Face::kBold);
  phrase(page, "Market Value", 475, y, kBody, Align::kRight, Face::kBold);
  phrase(page, "Book Cost", 560, y, kBody, Align::kRight, Face::kBold);
  for (const WealthsimpleHolding& holding : ledger.holdings) {
    y -= 13;
    phrase(page, holding.symbol, kLeftX, y, kBody);
    phrase(page, holding.name, 90, y, kBody);
    amount(page, holding.quantity, 330, y, kBody);
    amount(page, dollars(holding.price), 390, y, kBody);
    // Must round exactly as the summing loop at the top does, or the Total row would drift from
    // the rows above it.
    amount(page, dollars((Decimal::from_text(holding.quantity) * holding.price).rounded_half_up(2)), 475, y, kBody);
    amount(page, dollars(holding.book_cost), 560, y, kBody);
  }
  y -= 13;
  phrase(page, "Total", kLeftX, y, kBody, Align::kLeft, Face::kBold);
  amount(page, dollars(market), 475, y, kBody);
  amount(page, dollars(book), 560, y, kBody);
  // The baseline of the Total row. With the two sample holdings y runs from 620 down to 496, so
  // the cash section begins at 466.
  return y;
}

// Draws three columns side by side, row by row. The helpers below capture y by reference, so each
// draws at the current baseline, and y must be lowered before the next row's calls.
void portfolio_cash(Page& page, const WealthsimpleInvestmentLedger& ledger, double y) {
  const LedgerTotals totals = ledger_totals(ledger.ledger);
  const std::map<std::string, Decimal> kinds = components(ledger);
  // The caption has to be one that components() seeds, since at() throws for an unknown key.
  const auto figure = [&](const std::string& kind) { return dollars(kinds.at(kind)); };
  phrase(page, "Portfolio Cash", kLeftX, y, 10, Align::kLeft, Face::kBold);
  const auto control = [&](const char* caption, const Decimal& value) {
    phrase(page, caption, kLeftX, y, kBody);
    amount(page, dollars(value), kControlRight, y, kBody);
  };
  // A null kind prints the caption with no figure. It serves for the upper line of a caption that
  // wraps, whose figure stands on the lower line.
  const auto cash_in = [&](const char* caption, const char* kind) {
    phrase(page, caption, kInX, y, kBody);
    if (kind) amount(page, figure(kind), kInRight, y, kBody);
  };
  const auto cash_out = [&](const char* caption, const char* kind) {
    phrase(page, caption, kOutX, y, kBody);
    if (kind) amount(page, figure(kind), kOutRight, y, kBody);
  };
  y -= 16;
  control("Last Statement Cash Balance", ledger.ledger.opening);
  cash_in("Deposits", "Deposits");
  cash_out("Fees", "Fees");
  y -= kCashStep;
  control("Total Cash Paid In", totals.credits);
  // Upper half of "Proceeds from sales"; the next row prints "sales" with the amount. "Cost of"
  // and "Investments" are split the same way in the other column.
  cash_in("Proceeds from", nullptr);
  cash_out("Taxes", "Taxes");
  y -= kCashStep;
  control("Total Cash Paid Out", totals.debits);
  cash_in("sales", "Proceeds from sales");
  cash_out("Interest Paid", "Interest Paid");
  y -= kCashStep;
  control("Closing Cash Balance", totals.closing);
  cash_in("Dividends", "Dividends");
  cash_out("Cost of", nullptr);
  y -= kCashStep;
  cash_in("Interest Earned", "Interest Earned");
  cash_out("Investments", "Cost of Investments");
  y -= kCashStep;
  cash_in("Other", "Other");
  cash_out("Withdrawals", "Withdrawals");
  y -= kCashStep + 6;
  // The figure is the sum of the ledger's own CONT entries, 500.00 in the sample. It stands for
  // the year to date there because the sample period starts on January 1.
  control("Contributions (year to date):", kinds.at("Deposits"));
}

// Draws the rows whose ledger indices are given. Descriptions need a code, a space and then text:
// without the space, the substr that skips the code would start past the end and throw.
void activity(Page& page, const WealthsimpleInvestmentLedger& ledger, const std::vector<std::size_t>& entries) {
  // Balances are computed over the whole ledger and looked up by ledger index, so a later page
  // carries on from the balance of the page before it.
  const std::vector<Decimal> balances = running_balances(ledger.ledger);
  phrase(page, "Activity - Current period", kLeftX, 730, 10, Align::kLeft, Face::kBold);
  double y = 710;
  phrase(page, "Date", kLeftX, y, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Transaction", kCodeX, y, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Description", kDescriptionX, y, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Debit ($)", kDebitRight, y, kBody, Align::kRight, Face::kBold);
  phrase(page, "Credit ($)", kCreditRight, y, kBody, Align::kRight, Face::kBold);
  phrase(page, "Balance ($)", kBalanceRight, y, kBody, Align::kRight, Face::kBold);
  for (const std::size_t index : entries) {
    const LedgerEntry& entry = ledger.ledger.entries[index];
    const std::string code = code_of(entry);
    const std::string text = entry.description.substr(code.size() + 1);
    // Without a line break cut is npos, and substr(0, npos) below yields the full text.
    const std::size_t cut = text.find('\n');
    y -= kRowStep;
    phrase(page, iso(entry.date), kLeftX, y, kBody);
    phrase(page, code, kCodeX, y, kBody);
    phrase(page, text.substr(0, cut), kDescriptionX, y, kBody);
    const bool debit = entry.side == Side::kDebit;
    // Both columns are always filled, with zero on the side not taken: the 301.20 purchase prints
    // $301.20 under debit and $0.00 under credit.
    amount(page, dollars(debit ? entry.amount : zero()), kDebitRight, y, kBody);
    amount(page, dollars(debit ? zero() : entry.amount), kCreditRight, y, kBody);
    amount(page, dollars(balances[index]), kBalanceRight, y, kBody);
    // The run-on line takes 10 more points, so the following row lies 24 below this one instead of
    // 14. Text after the first break goes into a single phrase, so one break per description is
    // what the layout provides for.
    if (cut != std::string::npos) {
      y -= kRunOnStep;
      phrase(page, text.substr(cut + 1), kDescriptionX, y, kBody);
    }
  }
}

}  // namespace

WealthsimpleInvestmentLedger wealthsimple_investment_ledger() {
  const auto day = [](unsigned d) { return *make_date(2024, 1, d); };
  const auto money = [](const char* text) { return Decimal::from_text(text); };
  // The page break before the first entry keeps page 1 free of rows. Credits of 763.50 and debits
  // of 505.70 take the opening 1250.00 to a closing 1507.80. Changing an amount moves the cash
  // breakdown, the balances and the allocation percentages together. Title, account and currency
  // keep the defaults of the struct.
  return WealthsimpleInvestmentLedger{
      .period_start = day(1),
      .period_end = day(31),
      .ledger = Ledger{
          .opening = money("1250.00"),
          .entries = {
              {.date = day(3), .description = "CONT Contribution from bank account", .amount = money("500.00"), .side = Side::kCredit, .page_break_before = true},
              {.date = day(5), .description = "BUY Bought XEQT iShares Core Equity\nETF Portfolio, 10 shares", .amount = money("301.20"), .side = Side::kDebit},
              {.date = day(10), .description = "DIV Dividend from VFV", .amount = money("12.48"), .side = Side::kCredit},
              {.date = day(15), .description = "SELL Sold VFV Vanguard S&P 500 Index", .amount = money("250.00"), .side = Side::kCredit},
              {.date = day(20), .description = "FEE Management fee", .amount = money("4.50"), .side = Side::kDebit},
              {.date = day(25), .description = "WD Withdrawal to bank account", .amount = money("200.00"), .side = Side::kDebit},
              {.date = day(31), .description = "INT Interest on cash", .amount = money("1.02"), .side = Side::kCredit},
          }},
      .holdings = {
          {.symbol = "XEQT", .name = "iShares Core Equity ETF Portfolio", .quantity = "120.0000", .price = money("30.12"), .book_cost = money("3400.00")},
          {.symbol = "VFV", .name = "Vanguard S&P 500 Index ETF", .quantity = "15.0000", .price = money("120.50"), .book_cost = money("1650.00")},
      }};
}

// Expects a ledger that breaks the page before its first entry. The activity caption and the
// account title share baseline 730, so rows on the first page would print over the account
// details.
Document wealthsimple_investment_statement(const WealthsimpleInvestmentLedger& ledger) {
  Document document;
  const std::vector<std::vector<std::size_t>> pages = ledger_pages(ledger.ledger);
  for (std::size_t index = 0; index < pages.size(); ++index) {
    Page page;
    top_line(page, index, pages.size());
    if (index == 0) {
      identity_block(page, ledger);
      // The closing cash balance is also the "Cash" line of the allocation table, so both places
      // show the same figure.
      const double y = market_tables(page, ledger, ledger_totals(ledger.ledger).closing);
      portfolio_cash(page, ledger, y - 30);
    }
    // A page without entries gets no activity caption or column headings.
    if (!pages[index].empty()) activity(page, ledger, pages[index]);
    document.pages.push_back(std::move(page));
  }
  return document;
}

}  // namespace cw::fixture
