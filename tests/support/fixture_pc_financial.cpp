/*
 * Builds a chain of monthly card statements from a list of page counts and lays them out as pages
 * at fixed coordinates. pc_financial_ledger makes up the rows and hands each closing balance to
 * the next month as its opening. pc_financial_statements then draws the ledger sheet by sheet,
 * from the top of the page down. The charge and payment totals are not stored: sum works them out
 * from the rows at drawing time, so they follow a change made to the ledger beforehand.
 */
#include "tests/support/fixture_pc_financial.h"

#include <array>
#include <cstdio>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "tests/support/fixture_account_statement.h"

namespace cw::fixture {
namespace {

constexpr double kSize = 8.0;
constexpr double kLeftX = 40.0;
constexpr double kValueX = 130.0;
constexpr double kPanelX = 370.0;
constexpr double kPanelRight = 572.0;
constexpr double kPanelStep = 12.0;
constexpr double kTransX = 40.0;
constexpr double kPostingX = 76.0;
constexpr double kDescriptionX = 112.0;
constexpr double kAmountRight = 330.0;
constexpr double kRowStep = 12.0;
// The account panel on page 1 ends with its last limit line at 436, so captions at 410 sit below
// it. Each line added to the panel takes 12 points of that gap.
constexpr double kFirstCaptionY = 410.0;
constexpr double kLaterCaptionY = 720.0;
constexpr double kMarkerX = 470.0;
constexpr double kMarkerY = 760.0;

constexpr std::array<const char*, 12> kMonths = {"Jan.", "Feb.", "Mar.", "Apr.", "May", "Jun.",
                                                 "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// Paired by position with the six charges below: one counter modulo six picks from both, so a
// generated row for a given shop has the same amount each time.
constexpr std::array<const char*, 6> kShops = {"LOBLAWS #1021 TORONTO ON", "SHELL C02214 MISSISSAUGA ON",
                                               "SHOPPERS DRUG MART #887", "AMZN MKTP CA VANCOUVER BC",
                                               "TIM HORTONS #2231 OAKVILLE", "PRESTO FARE TORONTO ON"};
constexpr std::array<const char*, 6> kCharges = {"25.00", "61.37", "143.09", "1,204.55", "8.76", "92.10"};

Decimal zero() { return Decimal::from_parts(0, 2); }

// The sign goes before the dollar, as in -$500.00, so a negative value is made positive before
// printing. Zero prints without a sign, even after the caller negated it.
std::string dollars(const Decimal& value) {
  return (value < zero() ? "-$" : "$") + printed_amount(value < zero() ? -value : value, "");
}

std::string day_month(const Date& date) {
  char text[8];
  std::snprintf(text, sizeof text, "%02u/%02u", static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()));
  return text;
}

// The day is not padded and no space follows the comma: 7 March 2024 gives "Mar. 7,2024".
std::string long_date(const Date& date) {
  return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day())) + "," + std::to_string(static_cast<int>(date.year()));
}

// Entry amounts carry no sign, so the payment flag alone decides which total a row joins. With no
// matching rows the result is 0.00.
Decimal sum(const PcFinancialStatement& statement, bool payments) {
  Decimal total = zero();
  for (const auto& page : statement.pages) {
    for (const PcFinancialEntry& entry : page) {
      if (entry.payment == payments) total += amount_of(entry.amount);
    }
  }
  return total;
}

void marker(PageOut& out, std::size_t index, std::size_t count) {
  out.words({left("Page " + std::to_string(index + 1) + " of " + std::to_string(count), kMarkerX, kMarkerY, kSize)});
}

// The card number needs at least 12 characters, because substr throws when it starts past the end;
// sixteen fill the four groups.
void first_page_head(const PcFinancialLedger& ledger, const PcFinancialStatement& statement, PageOut& out) {
  out.words({TextItem{.text = "President's Choice Financial", .x = kLeftX, .baseline = 752, .size = 12.0,
                      .face = Face::kBold},
             left(ledger.product, kLeftX, 736, 9.0)});
  // Parsed back from the closing text, so the head, the panel and the next month's opening share
  // one figure. The default first statement gives 1,250.40 + 2,977.64 - 500.00 = 3,728.04.
  const Decimal closing = amount_of(pc_financial_closing(statement));
  const std::array<std::pair<std::string, std::string>, 5> facts = {{
      {"Statement date:", statement.statement_date},
      {"Statement balance:", dollars(closing)},
      {"Statement period:", statement.period},
      {"Minimum payment:", "$" + statement.minimum},
      {"Payment due date:", statement.due_date},
  }};
  double y = 700;
  for (const auto& [caption, value] : facts) {
    out.words({left(caption, kLeftX, y, kSize), left(value, kValueX, y, kSize)});
    y -= 12;
  }

  // The panel: its caption, the card number, then each caption with its figure.
  out.words({TextItem{.text = "Account summary", .x = kPanelX, .baseline = 640, .size = 10.0, .face = Face::kBold},
             left(ledger.card.substr(0, 4) + " " + ledger.card.substr(4, 4) + " " + ledger.card.substr(8, 4) + " " +
                      ledger.card.substr(12, 4),
                  kPanelX, 626, kSize)});
  const Decimal charges = sum(statement, false);
  const Decimal payments = sum(statement, true);
  const std::vector<std::pair<std::string, Decimal>> lines = {
      {"Previous Balance", amount_of(statement.opening)},
      {"+ Purchases", charges},
      {"+ Cash Advances", zero()},
      {"+ Interest", zero()},
      {"+ Fees", zero()},
      {"- Payments - Thank you", -payments},
      {"- Other credits", zero()},
      {"Statement Balance", closing},
      {"Past due amount", zero()},
      {"Overlimit amount", zero()},
      {"Minimum payment", amount_of(statement.minimum)},
  };
  y = 610;
  for (const auto& [caption, figure] : lines) {
    out.words({left(caption, kPanelX, y, kSize), right(dollars(figure), kPanelRight, y, kSize)});
    y -= kPanelStep;
  }
  y -= 6;
  out.words({TextItem{.text = "Summary", .x = kPanelX, .baseline = y, .size = 9.0, .face = Face::kBold}});
  const Decimal limit = Decimal::from_text("5000.00");
  const std::vector<std::pair<std::string, Decimal>> limits = {
      {"Credit limit", limit}, {"Cash limit", Decimal::from_text("1500.00")}, {"Available", limit - closing}};
  for (const auto& [caption, figure] : limits) {
    y -= kPanelStep;
    out.words({left(caption, kPanelX, y, kSize), right(dollars(figure), kPanelRight, y, kSize)});
  }
}

double caption_line(PageOut& out, double y) {
  out.words({left("dd/mm", kTransX, y, kSize), left("dd/mm", kPostingX, y, kSize),
             left("Account activity", kDescriptionX, y, kSize), right("Amount", kAmountRight, y, kSize)});
  return y;
}

// Takes y as the baseline of the last row, so it steps down before drawing. The payment total
// covers all pages of the statement, not just the one being drawn.
double statement_end(const PcFinancialLedger& ledger, const PcFinancialStatement& statement, PageOut& out, double y) {
  const Decimal payments = sum(statement, true);
  y -= kRowStep;
  out.words({left("Total payment activity", kDescriptionX, y, kSize), right(dollars(-payments), kAmountRight, y, kSize)});
  y -= kRowStep;
  out.words({left("Card number: " + ledger.card.substr(0, 4) + " " + ledger.card.substr(4, 2) + "XX XXXX " +
                      ledger.card.substr(12, 4),
                  kDescriptionX, y, kSize)});
  // The interest table: its caption, the rate captions over two lines, one line a kind.
  y -= 30;
  out.words({left("Interest charges on this statement", kLeftX, y, kSize), left("Annual", 210, y, kSize),
             left("Daily", 262, y, kSize)});
  y -= 10;
  out.words({left("interest rate", 210, y, kSize), left("interest rate", 262, y, kSize)});
  for (const auto& [kind, rate, daily] : std::array<std::array<const char*, 3>, 2>{
           {{"Purchases", "20.99%", "0.05751%"}, {"Cash advances", "22.99%", "0.06299%"}}}) {
    y -= kRowStep;
    out.words({left(kind, kLeftX, y, kSize), right("$0.00", 180, y, kSize), right(rate, 240, y, kSize),
               right(daily, 300, y, kSize)});
  }
  return y;
}

Page back_page() {
  PageOut out;
  const std::array<const char*, 6> terms = {
      "Important information about your cardholder agreement",
      "Interest is charged on purchases from the transaction date until paid in full.",
      "Payments are applied first to the minimum payment and then to higher rate balances.",
      "Report a lost or stolen card to us at once by telephone.",
      "Foreign currency transactions are converted at the rate set by the network.",
      "Keep this statement for your records.",
  };
  double y = 740;
  for (const char* line : terms) {
    out.words({left(line, kLeftX, y, 7.0)});
    y -= 11;
  }
  return std::move(out.page);
}

}  // namespace

// The result is printed and also read again by amount_of, here as the next opening and in the page
// head, so its format must stay one that amount_of can parse.
std::string pc_financial_closing(const PcFinancialStatement& statement) {
  return printed_amount(amount_of(statement.opening) + sum(statement, false) - sum(statement, true), "-");
}

// Each period runs from the 16th to the 15th. A count of 0 gives a statement without rows, whose
// closing equals its opening, and the division by rows below is never reached.
PcFinancialLedger pc_financial_ledger(const std::vector<int>& page_counts) {
  PcFinancialLedger ledger;
  Date start = *make_date(2023, 11, 16);
  std::string opening = "1,250.40";
  std::size_t shop = 0;
  for (const int count : page_counts) {
    // month % 12 + 1 turns December into January, and the year goes up with it. The 16th exists in
    // every month, so the result is dereferenced without a check.
    const Date next = *make_date(static_cast<int>(start.year()) + (start.month() == std::chrono::December ? 1 : 0),
                                 static_cast<unsigned>(start.month()) % 12 + 1, 16);
    const Date end = add_days(next, -1);
    PcFinancialStatement statement{.statement_date = long_date(end),
                                   .period = long_date(start) + " - " + long_date(end),
                                   .due_date = long_date(add_days(end, 21)),
                                   .opening = opening};
    const int rows = count * 4;
    for (int page = 0; page < count; ++page) {
      std::vector<PcFinancialEntry> entries;
      for (int index = 0; index < 4; ++index) {
        const int k = page * 4 + index;
        // Spreads the rows over the period in date order: with 12 rows, k = 1 posts 1 + 27 / 12 =
        // 3 days after the start and k = 11 posts 25 days after. Since k stays below rows, the
        // offset is at most 27, which is the last day of the shortest period, 16 February to 15
        // March.
        const Date posting = add_days(start, 1 + k * 27 / rows);
        const Date transaction = add_days(posting, -1);
        // The payment takes the first slot without advancing shop, so the sequence of charges runs
        // on unbroken from one statement to the next.
        if (k == 0) {
          entries.push_back({.transaction = day_month(transaction), .posting = day_month(posting),
                             .description = "PAYMENT - THANK YOU", .amount = "500.00", .payment = true});
          continue;
        }
        entries.push_back({.transaction = day_month(transaction), .posting = day_month(posting),
                           .description = kShops[shop % kShops.size()], .amount = kCharges[shop % kCharges.size()]});
        ++shop;
      }
      statement.pages.push_back(std::move(entries));
    }
    // Has to come before the move on the next line, which takes the rows out of the statement.
    opening = pc_financial_closing(statement);
    ledger.statements.push_back(std::move(statement));
    start = next;
  }
  return ledger;
}

// With the default counts 3, 2, 4 and back pages on, page 1 of statement 1 is at 3 * 2 + 1 * 2 =
// 8. This relies on pc_financial_statements adding one back page after each numbered page.
std::size_t pc_financial_page_index(const PcFinancialLedger& ledger, std::size_t statement, std::size_t page) {
  const std::size_t per_sheet = ledger.back_pages ? 2 : 1;
  std::size_t index = 0;
  for (std::size_t s = 0; s < statement; ++s) index += ledger.statements[s].pages.size() * per_sheet;
  return index + page * per_sheet;
}

Document pc_financial_statements(const PcFinancialLedger& ledger) {
  Document document;
  for (const PcFinancialStatement& statement : ledger.statements) {
    const std::size_t count = statement.pages.size();
    for (std::size_t index = 0; index < count; ++index) {
      PageOut out;
      marker(out, index, count);
      double y = index == 0 ? kFirstCaptionY : kLaterCaptionY;
      if (index == 0) first_page_head(ledger, statement, out);
      caption_line(out, y);
      for (const PcFinancialEntry& entry : statement.pages[index]) {
        y -= kRowStep;
        out.words({left(entry.transaction, kTransX, y, kSize), left(entry.posting, kPostingX, y, kSize)});
        out.spaced(entry.description, kDescriptionX, y, kSize);
        out.words({right((entry.payment ? "-$" : "$") + entry.amount, kAmountRight, y, kSize)});
      }
      // Tested apart from the first-page case, since a one-page statement prints both its head and
      // its end.
      if (index + 1 == count) statement_end(ledger, statement, out, y);
      document.pages.push_back(std::move(out.page));
      if (ledger.back_pages) document.pages.push_back(back_page());
    }
  }
  return document;
}

}  // namespace cw::fixture
