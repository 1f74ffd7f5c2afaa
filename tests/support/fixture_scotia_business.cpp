/*
 * Lays out a Scotiabank business account statement as positioned text, page by page, from a
 * ledger. Transaction pages come first, then an interest schedule and a service charge schedule if
 * the ledger has rows for them. The running balance is passed by reference from one transaction
 * page to the next, so those pages must be built in order. Within a page a baseline starts near
 * the top and is lowered after each thing drawn. Counts and totals are added up from the entries,
 * while most other figures are printed just as the ledger gives them.
 */
#include "tests/support/fixture_scotia_business.h"

#include <string>

#include "engine/core/decimal.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// Points on a letter page. Captions and their values start at one left edge; money
// figures end at their caption's right edge.
constexpr double kSize = 8.0;
constexpr double kLeft = 36.0;
// Baselines are measured up from the bottom of the page, so moving down a line means subtracting.
constexpr double kLineStep = 12.0;
constexpr double kWrapStep = 10.0;
constexpr double kWrapIndent = 8.0;
constexpr double kIdentityY = 716.0;
constexpr double kHeadingY = 626.0;
// Page 1 starts its table lower than the others, leaving room for the address and the summary box
// above it.
constexpr double kFirstTableY = 560.0;
constexpr double kTableY = 676.0;
constexpr double kFooterY = 36.0;
// Paired by index with the four captions and values in header_block; kBoxX is paired the same way
// with those in control_box.
constexpr double kIdentityX[] = {kLeft, 210.0, 330.0, 420.0};
constexpr double kBoxX[] = {kLeft, 140.0, 280.0, 384.0};
constexpr double kDescriptionX = 96.0;
constexpr double kDebitX = 290.0;
constexpr double kCreditX = 400.0;
constexpr double kBalanceX = 505.0;

TextItem caption(std::string text, double x, double baseline) {
  return TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = kSize, .face = Face::kBold};
}

TextItem value(std::string text, double x, double baseline, double size = kSize) {
  return TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = size};
}

// Here x1 is the right edge of the text, so figures of different lengths line up on their last
// digit.
TextItem ending_at(std::string text, double x1, double baseline) {
  return TextItem{.text = std::move(text), .x = x1, .baseline = baseline, .size = kSize, .align = Align::kRight};
}

// Measures with the size and bold face that caption() draws with. If the two differed, figures
// would no longer end under the end of their caption.
double caption_right(const std::string& text, double x) { return x + text_width(text, kSize, Face::kBold); }

std::string count_text(int count) { return std::to_string(count); }

// Tallies one set of entries. It is used twice over: for the whole statement on page 1 and for
// each page's own closing box.
struct Totals {
  int debits = 0;
  int credits = 0;
  Decimal debit_total = Decimal::from_parts(0, 2);
  Decimal credit_total = Decimal::from_parts(0, 2);

  // Amounts carry no sign, so the credit flag alone decides which side an entry counts on.
  void add(const ScotiaBusinessEntry& entry) {
    if (entry.credit) {
      ++credits;
      credit_total = credit_total + amount_of(entry.amount);
    } else {
      ++debits;
      debit_total = debit_total + amount_of(entry.amount);
    }
  }
};

// The product is a parameter of its own because the interest and charge pages print their own
// title in that place.
void header_block(Page& page, const ScotiaBusinessLedger& ledger, const std::string& product,
                  const std::string& account) {
  const char* captions[] = {"Statement Of:", "Account Number:", "From:", "To:"};
  const std::string values[] = {product, account, ledger.from, ledger.to};
  // Captions, values and positions are matched by index, so a fifth column needs an entry in all
  // three and a new bound here.
  for (std::size_t index = 0; index < 4; ++index) {
    page.words.push_back(caption(captions[index], kIdentityX[index], kIdentityY));
    page.words.push_back(value(values[index], kIdentityX[index], kIdentityY - kLineStep));
  }
}

// The four box captions over the counts and totals.
void control_box(Page& page, double baseline, const Totals& totals) {
  const char* captions[] = {"No. of Debits", "Total Amount - Debits", "No. of Credits", "Total Amount - Credits"};
  const std::string values[] = {count_text(totals.debits), printed_amount(totals.debit_total),
                                count_text(totals.credits), printed_amount(totals.credit_total)};
  for (std::size_t index = 0; index < 4; ++index) {
    page.words.push_back(caption(captions[index], kBoxX[index], baseline));
    page.words.push_back(value(values[index], kBoxX[index], baseline - kLineStep));
  }
}

// The three money captions are spelled out again in transaction_page, which measures them to place
// the figures. Change both together.
void table_header(Page& page, double baseline) {
  page.words.push_back(caption("Date", kLeft, baseline));
  page.words.push_back(caption("Description", kDescriptionX, baseline));
  page.words.push_back(caption("Withdrawals/Debits ($)", kDebitX, baseline));
  page.words.push_back(caption("Deposits/Credits ($)", kCreditX, baseline));
  page.words.push_back(caption("Balance ($)", kBalanceX, baseline));
}

void footer(Page& page) {
  // The two leading bytes are the registered sign in UTF-8.
  page.words.push_back(value("\xC2\xAE Registered trademarks of The Bank of Nova Scotia.", kLeft, kFooterY, 6.0));
}

// The index runs over all pages of the document, so with two transaction pages the entry at 2
// belongs to the first schedule after them. An empty string within the list is printed as it is;
// only an index past its end falls back to the ledger's account.
std::string account_of(const ScotiaBusinessLedger& ledger, std::size_t index) {
  return index < ledger.page_accounts.size() ? ledger.page_accounts[index] : ledger.account;
}

// On entry balance holds the closing balance of the page before, or the opening one for page 0; on
// return it holds this page's.
Page transaction_page(const ScotiaBusinessLedger& ledger, std::size_t index, Decimal& balance) {
  Page page;
  header_block(page, ledger, ledger.product, account_of(ledger, index));
  const double debit_right = caption_right("Withdrawals/Debits ($)", kDebitX);
  const double credit_right = caption_right("Deposits/Credits ($)", kCreditX);
  const double balance_right = caption_right("Balance ($)", kBalanceX);
  double y = kTableY;
  if (index == 0) {
    page.words.push_back(value("NORTHWIND TRADING LTD", kLeft, 676));
    page.words.push_back(value("200 HOLLIS ST", kLeft, 666));
    page.words.push_back(value("HALIFAX NS B3J 1V5", kLeft, 656));
    page.words.push_back(caption("Account Summary for this Period:", kLeft, kHeadingY));
    Totals statement;
    // The summary stands above the rows but covers every page, so all entries are added up before
    // any is drawn.
    for (const auto& rows : ledger.pages) {
      for (const ScotiaBusinessEntry& entry : rows) statement.add(entry);
    }
    // With the default drop of 20 the captions sit at 626 - 20 = 606 and their values at 594,
    // clear of the table header at 560.
    control_box(page, kHeadingY - ledger.summary_box_drop, statement);
    y = kFirstTableY;
  }
  table_header(page, y);
  // One and a half steps, 18 points, set the first row off from the header: 560 gives 542 on page
  // 1.
  y -= kLineStep * 1.5;
  if (index == 0) {
    page.words.push_back(value(ledger.forward_date, kLeft, y));
    page.words.push_back(value("BALANCE FORWARD", kDescriptionX, y));
    // Printed before any entry is applied, so this is the opening balance.
    page.words.push_back(ending_at(printed_amount(balance, "-"), balance_right, y));
    y -= kLineStep;
  }
  Totals totals;
  for (const ScotiaBusinessEntry& entry : ledger.pages[index]) {
    totals.add(entry);
    const Decimal amount = amount_of(entry.amount);
    // The balance printed on a row already includes that row. An opening of 8,250.00 becomes
    // 10,750.00 after the 2,500.00 deposit and 10,566.60 after the 183.40 payment.
    balance = entry.credit ? balance + amount : balance - amount;
    page.words.push_back(value(entry.date, kLeft, y));
    page.words.push_back(value(entry.description, kDescriptionX, y));
    page.words.push_back(ending_at(entry.amount, entry.credit ? credit_right : debit_right, y));
    page.words.push_back(ending_at(printed_amount(balance, "-"), balance_right, y));
    // A wrapped row takes 10 points more than a plain one, 22 in all. The continuation has neither
    // date nor figure, only an indent under the description.
    if (!entry.continuation.empty()) {
      y -= kWrapStep;
      page.words.push_back(value(entry.continuation, kDescriptionX + kWrapIndent, y));
    }
    y -= kLineStep;
  }
  // A header can be repeated below the rows, with no rows after it. An index listed twice prints
  // the header twice, each one pushing the box further down.
  for (std::size_t repeated : ledger.repeated_header_pages) {
    if (repeated != index) continue;
    table_header(page, y);
    y -= kLineStep;
  }
  y -= kLineStep;
  // This page's entries only. The default first page gives 4 debits of 1,839.52 and 2 credits of
  // 3,700.00; BALANCE FORWARD is not counted.
  control_box(page, y, totals);
  // The box fills two lines, so three steps leave one blank before the note.
  y -= kLineStep * 3;
  const std::string note = "Uncollected fees and/or ODI owing:";
  page.words.push_back(value(note, kLeft, y));
  // Starts 6 points after the measured end of the note, so rewording the note moves the figure
  // with it.
  page.words.push_back(value("$0.00", kLeft + text_width(note, kSize, Face::kRegular) + 6.0, y));
  footer(page);
  return page;
}

// Nothing is computed here: rows and total are printed as given, so a ledger with interest rows
// must bring an interest_total that agrees with them.
Page interest_page(const ScotiaBusinessLedger& ledger, std::size_t index) {
  Page page;
  header_block(page, ledger, "Deposit Interest", account_of(ledger, index));
  double y = kTableY;
  const double x[] = {kLeft, 150.0, 280.0, 360.0};
  const char* captions[] = {"Date", "Closing Balance ($)", "Yield/Rate", "Calculated Interest ($)"};
  for (std::size_t column = 0; column < 4; ++column) page.words.push_back(caption(captions[column], x[column], y));
  // Taken from the same caption and position as the header drawn above, so moving a column carries
  // its figures along.
  const double balance_right = caption_right(captions[1], x[1]);
  const double interest_right = caption_right(captions[3], x[3]);
  y -= kLineStep * 1.5;
  for (const ScotiaInterestRow& row : ledger.interest) {
    page.words.push_back(value(row.date, kLeft, y));
    page.words.push_back(ending_at(row.closing_balance, balance_right, y));
    page.words.push_back(value(row.rate, x[2], y));
    page.words.push_back(ending_at(row.interest, interest_right, y));
    y -= kLineStep;
  }
  page.words.push_back(value("Total Interest", kLeft, y));
  page.words.push_back(ending_at(ledger.interest_total, interest_right, y));
  footer(page);
  return page;
}

// Volumes, rates and charges are printed as given; the rate is not multiplied out. Only the
// charges are added, for the closing sentence.
Page charge_page(const ScotiaBusinessLedger& ledger, std::size_t index) {
  Page page;
  header_block(page, ledger, "Service Charge", account_of(ledger, index));
  double y = kTableY;
  const double x[] = {kLeft, 250.0, 330.0, 420.0};
  const char* captions[] = {"Item", "Volume", "Rate", "Charge ($)"};
  for (std::size_t column = 0; column < 4; ++column) page.words.push_back(caption(captions[column], x[column], y));
  y -= kLineStep * 1.5;
  Decimal total = Decimal::from_parts(0, 2);
  for (const ScotiaCharge& charge : ledger.charges) {
    page.words.push_back(value(charge.item, kLeft, y));
    page.words.push_back(ending_at(charge.volume, caption_right(captions[1], x[1]), y));
    page.words.push_back(ending_at(charge.rate, caption_right(captions[2], x[2]), y));
    page.words.push_back(ending_at(charge.charge, caption_right(captions[3], x[3]), y));
    total = total + amount_of(charge.charge);
    y -= kLineStep;
  }
  y -= kLineStep;
  // Names the ledger's main account even when page_accounts puts another one in this page's
  // header.
  page.words.push_back(value("Your account " + ledger.account + " will be charged $" + printed_amount(total) + ".",
                             kLeft, y));
  footer(page);
  return page;
}

}  // namespace

ScotiaBusinessLedger scotia_business_ledger() {
  ScotiaBusinessLedger ledger;
  // Entries without the credit flag are debits, and that includes PAYROLL DEP. Over both pages
  // this makes 7 debits of 3,551.87 and 4 credits of 3,783.57, taking 8,250.00 to 8,481.70.
  ledger.pages = {
      {
          {.date = "01/08/2024", .description = "DEPOSIT", .amount = "2,500.00", .credit = true},
          {.date = "01/09/2024",
           .description = "BILL PAYMENT",
           .amount = "183.40",
           .continuation = "NOVA SCOTIA POWER"},
          {.date = "01/12/2024", .description = "CHEQUE 101", .amount = "1,250.00"},
          {.date = "01/15/2024", .description = "MB-TRANSFER", .amount = "1,200.00", .credit = true},
          {.date = "01/19/2024", .description = "POS PURCHASE", .amount = "96.12"},
          {.date = "01/22/2024", .description = "PAYROLL DEP", .amount = "310.00"},
      },
      {
          {.date = "01/24/2024", .description = "CHEQUE 102", .amount = "1,480.10"},
          {.date = "01/26/2024", .description = "DEPOSIT", .amount = "83.15", .credit = true},
          {.date = "01/29/2024", .description = "INSURANCE", .amount = "215.55"},
          {.date = "01/31/2024", .description = "INTEREST", .amount = "0.42", .credit = true},
          {.date = "02/02/2024", .description = "SERVICE CHARGE", .amount = "16.70"},
      },
  };
  // The charges add up to 12.95 + 3.75 = 16.70, the amount of the SERVICE CHARGE row on the second
  // page. Keep the two in step.
  ledger.charges = {{.item = "Monthly Account Fee", .volume = "1", .rate = "12.95", .charge = "12.95"},
                    {.item = "Debits over plan", .volume = "3", .rate = "1.25", .charge = "3.75"}};
  return ledger;
}

Document scotia_business_statement(const ScotiaBusinessLedger& ledger) {
  Document document;
  Decimal balance = amount_of(ledger.opening);
  // Shared by all three kinds of page and moved on only when a page is really added, so without
  // interest rows the charge page takes the index right after the last transaction page.
  std::size_t index = 0;
  for (; index < ledger.pages.size(); ++index) document.pages.push_back(transaction_page(ledger, index, balance));
  if (!ledger.interest.empty()) document.pages.push_back(interest_page(ledger, index++));
  if (!ledger.charges.empty()) document.pages.push_back(charge_page(ledger, index++));
  const TextItem logo{.text = "Scotiabank", .x = 40, .baseline = 748, .size = 22, .face = Face::kBold};
  if (ledger.logo_text) {
    // The logo belongs to the front page, so the ledger must have produced at least one.
    document.pages.front().words.push_back(logo);
  } else {
    document.masthead = {logo};
    // The box spans the place where the text logo would stand, whose baseline is 748, so both
    // forms fill the same band.
    document.pages.front().images.push_back(ImageItem{.kind = ImageKind::kLogo, .x0 = 36, .y0 = 740, .x1 = 170, .y1 = 772});
  }
  return document;
}

}  // namespace cw::fixture
