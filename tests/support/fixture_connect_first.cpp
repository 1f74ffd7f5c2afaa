/*
 * Prints a member statement from a ledger of account sections and builds a sample ledger for it.
 * connect_first_statement opens the first page, prints the masthead and an optional summary, then
 * has one Printer print the sections in turn. The Printer holds the pages and a cursor y that all
 * the printing shares, so the order of calls sets the layout. Closing balances in the summary are
 * worked out from the same rows the sections print later. Footers come last, when the number of
 * pages is known.
 */
#include "tests/support/fixture_connect_first.h"

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kCaption = 7.0;
constexpr double kRowStep = 12.0;
constexpr double kWrapStep = 10.0;
constexpr double kSectionGap = 24.0;
// The table's columns: the date, the description, and the right edges of the debit,
// credit and balance captions.
constexpr double kDate = 40.0;
// The table's columns also serve the masthead and summary, which start at the date column; moving
// one shifts those lines too.
constexpr double kDescription = 90.0;
constexpr double kDebitsRight = 400.0;
constexpr double kCreditsRight = 480.0;
constexpr double kBalanceRight = 560.0;
constexpr double kRight = 380.0;
// The first page's cursor starts lower than the others because the masthead's last line, the
// member's name, already sits at 700.
constexpr double kFirstTop = 668.0;
constexpr double kPageTop = 700.0;
// The table stops above the footer band.
constexpr double kPageBottom = 60.0;
constexpr double kFooter = 20.0;

// y is the baseline the next line will print on: a line prints first and steps down after. The
// ledger is held by reference and must outlive the printer.
struct Printer {
  const ConnectFirstLedger& ledger;
  std::vector<Page> pages = {};
  double y = 0.0;

  // Needs a page to exist, so new_page has to run before the first text or figure.
  Page& page() { return pages.back(); }

  void text(const std::string& words, double x, double baseline, double size = kBody, Face face = Face::kRegular) {
    phrase(page(), words, x, baseline, size, Align::kLeft, face);
  }
  void figure(const std::string& words, double x_right, double baseline) { amount(page(), words, x_right, baseline, kBody); }

  // Repeats the account number and resets the cursor but prints no captions, since a page may
  // begin with a section's heading as well as with a table carried over.
  void new_page() {
    pages.emplace_back();
    text("Account Number: " + ledger.member, kRight, 776);
    y = kPageTop;
  }
  // Tells whether that many row steps fit above the footer band. Six lines are 72 points, so y
  // must be at least 132.
  bool room(double lines) const { return y - lines * kRowStep >= kPageBottom; }

  void captions() {
    text("Date", kDate, y, kCaption);
    text("Description", kDescription, y, kCaption);
    amount(page(), "Debits/", kDebitsRight, y, kCaption);
    amount(page(), "Credits/", kCreditsRight, y, kCaption);
    amount(page(), "Balance", kBalanceRight, y, kCaption);
    // The second caption line sits 8 points lower, so the step of 20 below leaves 12, one row
    // step, before the first line of the table.
    amount(page(), "Withdrawals", kDebitsRight, y - 8, kCaption);
    amount(page(), "Deposits", kCreditsRight, y - 8, kCaption);
    y -= 20;
  }

  void balance_forward(const Decimal& balance) {
    text("Balance Forward", kDescription, y);
    figure(printed_amount(balance, "-"), kBalanceRight, y);
    y -= kRowStep;
  }

  // Prints one account from heading to closing lines and leaves the cursor a gap below it. Its
  // page breaks within the table follow section.pages; room is tested once, at the start.
  void section(const ConnectFirstSection& section) {
    // The heading, the 4-point gap, the captions and "Balance Forward" take 48 points without
    // details, so the 72 asked for leave space for two more lines.
    if (section.new_page || !room(6)) new_page();
    if (section.heading_at_page_foot) {
      // Puts the heading alone on the page's last line, at 72, and everything else of the section
      // on the next page. The cursor is set outright, whatever was printed above.
      y = kPageBottom + kRowStep;
      text(section.heading, kDate, y, kBody, Face::kBold);
      new_page();
    } else {
      text(section.heading, kDate, y, kBody, Face::kBold);
      y -= kRowStep;
    }
    for (const std::string& detail : section.details) {
      text(detail, kDescription, y);
      y -= kRowStep;
    }
    y -= 4;
    captions();
    Decimal balance = amount_of(section.opening);
    balance_forward(balance);
    Decimal debits = Decimal::from_text("0.00");
    Decimal credits = Decimal::from_text("0.00");
    // No pages at all means no activity, and the totals below are then left out too. A section
    // holding one empty page is different: it prints no such line but does print its totals.
    if (section.pages.empty()) {
      text("There is no activity for this account.", kDescription, y);
      y -= kRowStep;
    }
    for (std::size_t index = 0; index < section.pages.size(); ++index) {
      // A carried-over table repeats its captions and the running balance. In the sample, chequing
      // reaches 6,165.88 on its first page and opens the second with that figure.
      if (index > 0) {
        new_page();
        captions();
        balance_forward(balance);
      }
      for (const ConnectFirstRow& row : section.pages[index]) {
        const Decimal value = amount_of(row.amount);
        // Amounts are written without a sign and the debit flag gives the direction.
        // connect_first_closing applies the same rule and must change with this one, or the
        // summary and the table disagree.
        balance += row.debit ? -value : value;
        (row.debit ? debits : credits) += value;
        page().words.push_back(TextItem{.text = row.date, .x = kDate, .baseline = y, .size = kBody});
        text(row.description, kDescription, y);
        figure(row.debit ? "-" + row.amount : row.amount, row.debit ? kDebitsRight : kCreditsRight, y);
        // Hiding the balance affects the print alone: the running figure has already moved, so the
        // next row shows the sum of both.
        if (!row.no_balance) figure(printed_amount(balance, "-"), kBalanceRight, y);
        // Continuation lines are set closer than rows, and the full row step is then taken from
        // the last of them.
        for (const std::string& line : row.continuation) {
          y -= kWrapStep;
          text(line, kDescription, y);
        }
        y -= kRowStep;
      }
    }
    if (!section.pages.empty()) {
      if (section.total_debits) {
        text("Total Debits", kDescription, y);
        // A zero total has to print without the minus that is put before any other debit total.
        figure(debits.is_zero() ? "0.00" : "-" + printed_amount(debits), kDebitsRight, y);
        y -= kRowStep;
      }
      if (section.total_credits) {
        text("Total Credits", kDescription, y);
        figure(printed_amount(credits), kCreditsRight, y);
        y -= kRowStep;
      }
    }
    for (const std::string& line : section.after) {
      text(line, kDescription, y);
      y -= kRowStep;
    }
    y -= kSectionGap;
  }
};

// The figure is passed as it should print, with commas and no sign; the minus is added when the
// row is printed.
ConnectFirstRow debit(const char* date, const char* description, const char* figure) {
  return ConnectFirstRow{.date = date, .description = description, .amount = figure, .debit = true};
}

ConnectFirstRow credit(const char* date, const char* description, const char* figure) {
  return ConnectFirstRow{.date = date, .description = description, .amount = figure};
}

}  // namespace

// For the sample's chequing account: 5,000.00 + 1,575.25 credits - 959.52 debits = 5,615.73.
// Without pages it returns the opening balance.
Decimal connect_first_closing(const ConnectFirstSection& section) {
  Decimal balance = amount_of(section.opening);
  for (const auto& page : section.pages) {
    for (const ConnectFirstRow& row : page) balance += row.debit ? -amount_of(row.amount) : amount_of(row.amount);
  }
  return balance;
}

ConnectFirstLedger connect_first_ledger() {
  ConnectFirstSection chequing{
      .heading = "BUSINESS CHEQUING ACCOUNT 123456789001",
      .details = {"Interest Rate 0.05%"},
      .opening = "5,000.00",
      .pages = {{credit("Mar04", "DEPOSIT PAYROLL", "1,200.00"), debit("Mar05", "POS PURCHASE STAPLES 4411", "84.12"),
                 debit("Mar08", "PRE-AUTHORIZED DEBIT", "250.00"), credit("Mar11", "E-TRANSFER RECEIVED", "300.00")},
                {debit("Mar18", "CHEQUE 104", "612.90"), credit("Mar22", "MOBILE DEPOSIT", "75.25"),
                 debit("Mar29", "SERVICE CHARGE", "12.50")}},
      .after = {"Interest Paid YTD .......... $1.23"},
  };
  // Picks the third row of the first page, the pre-authorized debit, by position, so a row added
  // before it would take the continuation line instead.
  chequing.pages.front()[2].continuation = {"ROGERS WIRELESS REF 88213"};
  // Has no pages, which makes it the sample for the no-activity line.
  ConnectFirstSection savings{
      .heading = "BUSINESS SAVINGS ACCOUNT 123456789002",
      .details = {"Interest Paid YTD .......... $0.00"},
      .opening = "2,500.00",
  };
  ConnectFirstSection credit_line{
      .heading = "BUSINESS LINE OF CREDIT ACCOUNT 123456789003",
      .details = {"Credit Limit .......... $10,000.00", "Interest Rate 7.20%"},
      .opening = "1,500.00",
      .pages = {{debit("Mar15", "ADVANCE", "500.00"), credit("Mar25", "PAYMENT", "200.00")}},
      .new_page = true,
  };
  return ConnectFirstLedger{.sections = {chequing, savings, credit_line}};
}

Document connect_first_statement(const ConnectFirstLedger& ledger) {
  Printer printer{.ledger = ledger};
  printer.new_page();
  printer.text("Connect First Credit Union Ltd.", kDate, 750, 10, Face::kBold);
  printer.text("PO Box 5555 Calgary AB", kDate, 738, kCaption);
  printer.text("Member Statement", kRight, 762, 9, Face::kBold);
  printer.text("Period Beginning " + ledger.period_beginning, kRight, 726);
  printer.text("Period Ending " + ledger.period_ending, kRight, 714);
  printer.text("JANE SAMPLE", kDate, 700);
  // Set after the masthead, which prints at its own fixed baselines and leaves the cursor where
  // new_page put it.
  printer.y = kFirstTop;
  if (ledger.summary) {
    printer.text("Summary of Your Accounts", kDate, printer.y, kBody, Face::kBold);
    printer.y -= kRowStep;
    for (const ConnectFirstSection& section : ledger.sections) {
      // A section without a summary name is left out of the summary but still printed in full
      // below.
      if (section.summary_name.empty()) continue;
      const Decimal closing = connect_first_closing(section);
      // The sign is put before the dollar sign by hand, so a balance of -45.00 reads "-$45.00".
      const std::string figure = (closing.is_negative() ? "-$" : "$") + printed_amount(closing.abs());
      printer.text(section.summary_name + " .......... " + figure, kDate, printer.y);
      printer.y -= kRowStep;
    }
    printer.y -= kSectionGap;
  }
  for (const ConnectFirstSection& section : ledger.sections) printer.section(section);
  // Counted after the last section, since sections open pages as they go.
  const std::size_t count = printer.pages.size();
  for (std::size_t index = 0; index < count; ++index) {
    Page& page = printer.pages[index];
    phrase(page, "Page " + std::to_string(index + 1) + " of " + std::to_string(count), kBalanceRight - 40, kFooter,
           kCaption);
    phrase(page, "Connect First Credit Union Ltd. is a member of the deposit guarantee corporation.", kDate, kFooter,
           kCaption);
  }
  return Document{.pages = std::move(printer.pages)};
}

}  // namespace cw::fixture
