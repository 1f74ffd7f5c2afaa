/*
 * Turns ledger structs into statement pages made of positioned words, with account balances
 * computed from the rows. Both builders push words through Pages, which holds the growing document
 * and a cursor that moves down the sheet; small helpers print a header, a row or a total at that
 * cursor. One builder lays out fixed sections whose quirks the ledger switches on, the other lays
 * out any list of accounts and also reports the page and word index of its figures. Those indexes
 * rest on the exact order and number of words the row helper pushes.
 */
#include "tests/support/fixture_servus.h"

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// The page in points: dates and headings at the left margin, descriptions after them,
// figures right-aligned under their captions.
constexpr double kLeft = 40.0;
constexpr double kDescriptionX = 90.0;
// A right edge, not a start: Pages::right subtracts the text's width from it, so figures of
// different lengths end at the same x.
constexpr double kOutRight = 400.0;
constexpr double kInRight = 480.0;
constexpr double kBalanceRight = 560.0;
constexpr double kRightBlock = 360.0;
constexpr double kTextSize = 8.0;
constexpr double kStep = 12.0;
constexpr double kWrapStep = 10.0;
constexpr double kSectionGap = 40.0;
constexpr double kMemberY = 752.0;
constexpr double kPeriodY = 738.0;
// Lies below kBottom, so page markers are printed at this fixed baseline; moving the cursor here
// with down() would throw.
constexpr double kMarkerY = 40.0;
constexpr double kBottom = 90.0;

// Holds the document under construction and the baseline of the current line. Printing does not
// move the cursor; callers do that with down(), so several words can share a line.
class Pages {
 public:
  // The last page pushed, so new_page() must run before the first word is printed.
  Page& page() { return document_.pages.back(); }
  double y() const { return y_; }
  // Baselines grow upwards, so moving down subtracts. The check comes after the move and exactly
  // 90 still passes: from a top of 650 there are 560 points to spend, or 46 steps of 12. There is
  // no automatic page break, so overlong content throws instead of flowing on.
  void down(double step) {
    y_ -= step;
    if (y_ < kBottom) throw InvalidValue("the statement runs into the footer");
  }
  void new_page(double top) {
    document_.pages.push_back(Page{});
    y_ = top;
  }
  // The words of `text` as one typeset run from `x`, each where the font's spacing puts it.
  void run(const std::string& text, double x, double baseline, double size = kTextSize, Face face = Face::kRegular) {
    // Splits at spaces and skips empty pieces, so double spaces give no empty word but still widen
    // the gap. words_in repeats this split and has to stay in step with it.
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t stop = text.find(' ', start);
      if (stop == std::string::npos) stop = text.size();
      // The x of a word is measured from the whole text before it, spaces included, so the words
      // stand where one unbroken string would put them.
      if (stop > start) {
        page().words.push_back(TextItem{.text = text.substr(start, stop - start),
                                        .x = x + text_width(text.substr(0, start), size, face),
                                        .baseline = baseline,
                                        .size = size,
                                        .face = face});
      }
      start = stop + 1;
    }
  }
  // One word, spaces and all.
  void word(const std::string& text, double x, double baseline) {
    // Pushes exactly one item even when the text has spaces, as in "Accrued Interest"; run() would
    // push two.
    page().words.push_back(TextItem{.text = text, .x = x, .baseline = baseline, .size = kTextSize});
  }
  void right(const std::string& text, double x1, double baseline) {
    word(text, x1 - text_width(text, kTextSize, Face::kRegular), baseline);
  }
  Document& document() { return document_; }

 private:
  Document document_;
  double y_ = 0.0;
};

// Works on text already formatted without a sign, so "601.00" becomes "(601.00)".
std::string withdrawal(const std::string& amount) { return "(" + amount + ")"; }

void masthead_block(Pages& pages, const ServusLedger& ledger) {
  pages.run("Member Number: " + ledger.member, kRightBlock, kMemberY, 9.0);
  pages.run("For the period ending " + ledger.period_end, kRightBlock, kPeriodY, 9.0);
}

// A loan table keeps the same columns and only changes the two middle captions. Leaves the cursor
// on the first row's line.
void header(Pages& pages, bool loan) {
  pages.word("Date", kLeft, pages.y());
  pages.word("Description", kDescriptionX, pages.y());
  pages.right(loan ? "Principal($)" : "Withdrawals($)", kOutRight, pages.y());
  pages.right(loan ? "Interest($)" : "Deposits($)", kInRight, pages.y());
  pages.right("Balance($)", kBalanceRight, pages.y());
  pages.down(kStep);
}

// Leaves the cursor on its own line, so the caller adds the gap to whatever follows. Of the ledger
// it reads the label settings alone; passing a default ServusLedger gives a plain "Total" whatever
// the caller's own switches say.
void total_line(Pages& pages, const ServusLedger& ledger, const std::string& out, const std::string& in,
                const std::string& balance) {
  if (ledger.split_total_label) {
    // The second piece starts where the first ends, so together they cover the place of the whole
    // word. This branch ignores total_label.
    pages.word("T", kDescriptionX, pages.y());
    pages.word("otal", kDescriptionX + text_width("T", kTextSize, Face::kRegular), pages.y());
  } else {
    pages.word(ledger.total_label, kDescriptionX, pages.y());
  }
  pages.right(out, kOutRight, pages.y());
  pages.right(in, kInRight, pages.y());
  if (!balance.empty()) pages.right(balance, kBalanceRight, pages.y());
}

// Pushes the date as one word, then the description's words, the amount, the balance and last the
// continuation. servus_month finds the amount by counting in this order. The balance passed in
// must already include this entry.
void row(Pages& pages, const ServusLedger& ledger, const AccountEntry& entry, const Decimal& balance) {
  pages.word(entry.date, kLeft, pages.y());
  pages.run(entry.description, kDescriptionX, pages.y());
  if (entry.credit) {
    pages.right(entry.amount, kInRight, pages.y());
  } else if (ledger.split_withdrawal && entry.description == "Service fee") {
    // A text layer's split: the opening parenthesis and first digit apart from the rest.
    const std::string head = "(" + entry.amount.substr(0, 1);
    // For "15.00" the pieces are "(1" and "5.00)". The tail is right-aligned at 400 and the head
    // ends one point to its left, so the amount takes two words here instead of one.
    const std::string tail = entry.amount.substr(1) + ")";
    const double x1 = kOutRight;
    const double tail_x = x1 - text_width(tail, kTextSize, Face::kRegular);
    pages.word(tail, tail_x, pages.y());
    pages.word(head, tail_x - 1.0 - text_width(head, kTextSize, Face::kRegular), pages.y());
  } else {
    pages.right(withdrawal(entry.amount), kOutRight, pages.y());
  }
  // The sign is taken off before formatting and shown by parentheses instead; a zero balance
  // prints without them.
  const bool negative = balance < Decimal::from_int(0);
  const std::string printed = printed_amount(negative ? -balance : balance, "");
  pages.right(negative ? "(" + printed + ")" : printed, kBalanceRight, pages.y());
  if (!entry.continuation.empty()) {
    // The wrapped line comes after the balance, so it does not shift the index of this row's
    // figures. A wrapped row takes 10 + 12 = 22 points in height.
    pages.down(kWrapStep);
    pages.run(entry.continuation, kDescriptionX, pages.y());
  }
  pages.down(kStep);
}

}  // namespace

// From the opening 2,000.00 the rows withdraw 601.00 and deposit 1,850.85, which closes at
// 3,249.85. The two inner lists become the chequing rows of page 1 and page 2, and the "Service
// fee" row is the one split_withdrawal acts on.
ServusLedger servus_ledger() {
  ServusLedger ledger;
  ledger.chequing = {
      {
          {.date = "Apr 3", .description = "Cheque 12", .amount = "45.00"},
          {.date = "Apr 7", .description = "Deposit", .amount = "1,250.00", .credit = true},
          {.date = "Apr 10", .description = "Bill payment EPCOR", .amount = "312.40", .continuation = "Utilities April"},
          {.date = "Apr 12", .description = "Service fee", .amount = "15.00"},
      },
      {
          {.date = "Apr 18", .description = "e-Transfer received", .amount = "600.00", .credit = true},
          {.date = "Apr 24", .description = "Visa payment", .amount = "228.60"},
          {.date = "Apr 29", .description = "Interest", .amount = "0.85", .credit = true},
      },
  };
  return ledger;
}

// Goes over the chequing rows twice: first for the totals and the closing balance, since the
// summary on page 1 prints the closing before any row is laid out, then to print each row with its
// running balance.
Document servus_statement(const ServusLedger& ledger) {
  Decimal out_total = Decimal::from_parts(0, 2);
  Decimal in_total = Decimal::from_parts(0, 2);
  Decimal closing = amount_of(ledger.opening);
  for (const auto& page : ledger.chequing) {
    for (const AccountEntry& entry : page) {
      const Decimal amount = amount_of(entry.amount);
      if (entry.credit) {
        in_total = in_total + amount;
        closing = closing + amount;
      } else {
        out_total = out_total + amount;
        closing = closing - amount;
      }
    }
  }
  // Shared by the summary line and the loan table, so the two agree.
  const std::string loan_balance = "9,600.00";

  Pages pages;
  // The cursor starts below the address lines, which are printed at fixed baselines from 700 to
  // 678 and do not move it.
  pages.new_page(650.0);
  // The logo is either a page word printed here or an entry of the document's masthead set at the
  // end, not both.
  if (ledger.logo_text) pages.run("Servus", kLeft, kMemberY, 20.0, Face::kBold);
  masthead_block(pages, ledger);
  pages.run("NORTHERN PRAIRIE SUPPLY LTD", kLeft, 700.0);
  pages.run("4410 GATEWAY BLVD NW", kLeft, 689.0);
  pages.run("EDMONTON AB T6H 5C2", kLeft, 678.0);

  // The summary of balances by account.
  pages.run("Deposit & Lending Accounts", kLeft, pages.y());
  pages.right("Balance($)", kBalanceRight, pages.y());
  for (const auto& [name, figure] : std::vector<std::pair<std::string, std::string>>{
           {"Business Chequing", printed_amount(closing, "")},
           {"Membership Shares", ledger.shares_opening},
           {"Business Loan", loan_balance}}) {
    pages.down(kStep);
    pages.run(name, kLeft, pages.y());
    pages.right(figure, kBalanceRight, pages.y());
  }

  // Business Chequing: its heading, details box and first page of rows.
  pages.down(kSectionGap);
  pages.run("Business Chequing #12", kLeft, pages.y(), 10.0, Face::kBold);
  pages.down(14.0);
  pages.run("Overdraft Limit($)", kLeft, pages.y());
  pages.word("5,000.00", 130.0, pages.y());
  pages.word("Accrued Interest", 300.0, pages.y());
  pages.word("1.23", 380.0, pages.y());
  pages.down(20.0);
  header(pages, false);
  pages.word(ledger.month + " 1", kLeft, pages.y());
  pages.run("Opening Balance", kDescriptionX, pages.y());
  pages.right(ledger.opening, kBalanceRight, pages.y());
  pages.down(kStep);
  // Starts again from the opening and applies the same rows as the first pass, so the last row's
  // balance equals the closing in the summary.
  Decimal running = amount_of(ledger.opening);
  for (std::size_t index = 0; index < ledger.chequing.size(); ++index) {
    if (index > 0) {
      // Must come before new_page(), because run() writes to the last page. Index 1 marks the page
      // being left as "Page 1 of 2"; the line near the end of the function marks the last page as
      // 2 of 2, which fits a ledger with two lists of rows.
      pages.run("Page " + std::to_string(index) + " of 2", 500.0, kMarkerY);
      pages.new_page(700.0);
      masthead_block(pages, ledger);
      pages.run("Business Chequing #12 (continued)", kLeft, pages.y(), 10.0, Face::kBold);
      pages.down(14.0);
      header(pages, false);
    }
    for (const AccountEntry& entry : ledger.chequing[index]) {
      const Decimal amount = amount_of(entry.amount);
      running = entry.credit ? running + amount : running - amount;
      row(pages, ledger, entry, running);
    }
  }
  // An empty balance makes total_line leave that column out.
  total_line(pages, ledger, withdrawal(printed_amount(out_total, "")), printed_amount(in_total, ""),
             ledger.total_balance ? printed_amount(closing, "") : "");

  // Membership Shares: its Opening Balance line alone.
  pages.down(kSectionGap);
  pages.run(ledger.shares_continued ? "Membership Shares (continued)" : "Membership Shares", kLeft, pages.y(), 10.0,
            Face::kBold);
  pages.down(14.0);
  header(pages, false);
  pages.word(ledger.month + " 1", kLeft, pages.y());
  pages.run("Opening Balance", kDescriptionX, pages.y());
  pages.right(ledger.shares_opening, kBalanceRight, pages.y());
  pages.down(kStep);
  // The default ledger keeps split_total_label and total_label confined to the chequing table.
  total_line(pages, ServusLedger{}, "0.00", "0.00", "");

  // The loan, which the reader refuses by name.
  pages.down(kSectionGap);
  pages.run("Business Loan #20", kLeft, pages.y(), 10.0, Face::kBold);
  pages.down(14.0);
  header(pages, true);
  pages.word(ledger.month + " 20", kLeft, pages.y());
  pages.run("Loan payment", kDescriptionX, pages.y());
  pages.right("(400.00)", kOutRight, pages.y());
  pages.right("52.10", kInRight, pages.y());
  pages.right(loan_balance, kBalanceRight, pages.y());
  pages.down(kStep);
  total_line(pages, ServusLedger{}, "(400.00)", "52.10", "");

  pages.down(kSectionGap);
  pages.run("Your total Servus Credit Union dividend for 2024 was $12.34.", kLeft, pages.y());
  // With the default ledger page 2 runs from 700 down to 418 here, well above the limit at 90.
  pages.down(24.0);
  pages.word("2025-04-15", kLeft, pages.y());
  pages.word("Chq#:12", 100.0, pages.y());
  pages.word("$45.00", 150.0, pages.y());
  pages.run("Page 2 of 2", 500.0, kMarkerY);

  // A copy, so the masthead below is set on the copy and the one inside Pages stays as it was.
  Document document = pages.document();
  if (!ledger.logo_text) {
    document.masthead = {TextItem{.text = "SERVUS", .x = kLeft, .baseline = kMemberY, .size = 20.0, .face = Face::kBold}};
  }
  return document;
}

// Applies the rows in the same way as the running balance in servus_month, so the summary can
// print a closing before the rows are laid out. An account without pages closes at its opening.
Decimal servus_closing(const ServusAccount& account) {
  Decimal closing = amount_of(account.opening);
  for (const auto& page : account.pages) {
    for (const AccountEntry& entry : page) {
      closing = entry.credit ? closing + amount_of(entry.amount) : closing - amount_of(entry.amount);
    }
  }
  return closing;
}

namespace {

// A balance as the layout prints it: an overdrawn one in parentheses.
std::string servus_balance(const Decimal& value) {
  // An overdrawn 45.00 prints as "(45.00)"; zero counts as not negative.
  const bool negative = value < Decimal::from_int(0);
  const std::string printed = printed_amount(negative ? -value : value, "");
  return negative ? "(" + printed + ")" : printed;
}

// The index the next word of the current page takes.
PrintedFigure next_word(Pages& pages) {
  // Call it right before the figure is pushed and after any label on the same line; a word printed
  // in between would take the index.
  return PrintedFigure{.page = pages.document().pages.size() - 1, .word = pages.page().words.size()};
}

// How many words `Pages::run` prints of the text.
std::size_t words_in(const std::string& text) {
  // Counts non-empty pieces between spaces: "Bill payment EPCOR" gives 3, an empty text 0, and a
  // double space adds nothing.
  std::size_t count = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find(' ', start);
    if (stop == std::string::npos) stop = text.size();
    if (stop > start) ++count;
    start = stop + 1;
  }
  return count;
}

}  // namespace

// The local ledger only carries the period, month and member to the shared helpers. Its switches
// keep their defaults, so each row prints its amount as a single word, which the recorded indexes
// rely on.
ServusPrinted servus_month(const ServusMonth& month) {
  ServusLedger ledger;
  ledger.period_end = month.period_end;
  ledger.month = month.month;
  ledger.member = month.member;
  ServusPrinted printed;
  Pages pages;
  // Every page begins through this, so each one carries the member and period lines.
  const auto page_break = [&](double top) {
    pages.new_page(top);
    masthead_block(pages, ledger);
  };
  page_break(650.0);
  pages.run("NORTHERN PRAIRIE SUPPLY LTD", kLeft, 700.0);
  pages.run("4410 GATEWAY BLVD NW", kLeft, 689.0);
  pages.run("EDMONTON AB T6H 5C2", kLeft, 678.0);

  if (month.summary) {
    pages.run(month.summary_caption, kLeft, pages.y());
    pages.right("Balance($)", kBalanceRight, pages.y());
    Decimal sum = Decimal::from_parts(0, 2);
    for (const ServusAccount& account : month.accounts) {
      const Decimal closing = servus_closing(account);
      sum = sum + closing;
      pages.down(kStep);
      pages.run(account.summary_name, kLeft, pages.y());
      // Taken after the account's name is printed, so it points at the balance and not at the
      // name.
      printed.summary.push_back(next_word(pages));
      pages.right(servus_balance(closing), kBalanceRight, pages.y());
    }
    // The balance is printed as the caller wrote it and also parsed into the sum, so it has to be
    // text amount_of can read.
    for (const auto& [name, balance] : month.summary_loans) {
      sum = sum + amount_of(balance);
      pages.down(kStep);
      pages.run(name, kLeft, pages.y());
      printed.summary_loans.push_back(next_word(pages));
      pages.right(balance, kBalanceRight, pages.y());
    }
    if (month.summary_total) {
      pages.down(kStep);
      pages.run("Total", kLeft, pages.y());
      printed.summary_total = next_word(pages);
      pages.right(servus_balance(sum), kBalanceRight, pages.y());
    }
  }

  // Room for a heading, its table header, its Opening Balance line and a row.
  constexpr double kSectionRoom = 90.0;
  for (const ServusAccount& account : month.accounts) {
    // Breaks when the cursor is below 220: after the 40-point gap fewer than 90 points would be
    // left above the limit of 90. This only makes room for the start of a section; longer runs of
    // rows must be divided through account.pages, or down() throws.
    if (account.new_page || pages.y() - kSectionGap < kBottom + kSectionRoom) {
      page_break(700.0);
    } else {
      pages.down(kSectionGap);
    }
    pages.run(account.heading, kLeft, pages.y(), 10.0, Face::kBold);
    pages.down(14.0);
    header(pages, false);
    pages.word(month.month + " 1", kLeft, pages.y());
    pages.run("Opening Balance", kDescriptionX, pages.y());
    pages.right(account.opening, kBalanceRight, pages.y());
    pages.down(kStep);
    // Declared outside the page loop, so the balance and both totals carry over to the continued
    // pages.
    Decimal running = amount_of(account.opening);
    Decimal out_total = Decimal::from_parts(0, 2);
    Decimal in_total = Decimal::from_parts(0, 2);
    // With no pages the loop does not run, and the Total line follows the Opening Balance line
    // directly.
    for (std::size_t index = 0; index < account.pages.size(); ++index) {
      // A continued page repeats the heading and the table header but not the Opening Balance
      // line.
      if (index > 0) {
        page_break(700.0);
        pages.run(account.heading + " (continued)", kLeft, pages.y(), 10.0, Face::kBold);
        pages.down(14.0);
        header(pages, false);
      }
      for (const AccountEntry& entry : account.pages[index]) {
        const Decimal amount = amount_of(entry.amount);
        running = entry.credit ? running + amount : running - amount;
        (entry.credit ? in_total : out_total) = (entry.credit ? in_total : out_total) + amount;
        // Taken before row() pushes anything. row() starts no page, so this page also holds for
        // the amount.
        const PrintedFigure at = next_word(pages);
        // The date word, then the description's words, then the amount.
        row(pages, ledger, entry, running);
        // If the date is word 20 and the description is "Bill payment EPCOR", the amount is word
        // 20 + 1 + 3 = 24.
        printed.rows.push_back(PrintedFigure{.page = at.page, .word = at.word + 1 + words_in(entry.description)});
      }
    }
    total_line(pages, ServusLedger{}, withdrawal(printed_amount(out_total, "")), printed_amount(in_total, ""), "");
  }
  // Each loan the summary lists, after the accounts: one payment, which leaves the
  // balance the summary prints.
  for (const auto& [name, balance] : month.summary_loans) {
    // The same room test as for the accounts, so a loan heading is not left alone at the foot of a
    // page.
    if (pages.y() - kSectionGap < kBottom + kSectionRoom) {
      page_break(700.0);
    } else {
      pages.down(kSectionGap);
    }
    pages.run(name + " #20", kLeft, pages.y(), 10.0, Face::kBold);
    pages.down(14.0);
    header(pages, true);
    pages.word(month.month + " 20", kLeft, pages.y());
    pages.run("Loan payment", kDescriptionX, pages.y());
    pages.right("(400.00)", kOutRight, pages.y());
    pages.right("52.10", kInRight, pages.y());
    pages.right(balance, kBalanceRight, pages.y());
    pages.down(kStep);
    total_line(pages, ServusLedger{}, "(400.00)", "52.10", "");
  }

  // The page count is known only now, so the markers are added to this copy in a last pass. They
  // go to the end of each page's words, which keeps the indexes recorded above valid.
  Document document = pages.document();
  const std::string count = std::to_string(document.pages.size());
  for (std::size_t index = 0; index < document.pages.size(); ++index) {
    const std::string marker = "Page " + std::to_string(index + 1) + " of " + count;
    std::size_t start = 0;
    double x = 500.0;
    while (start < marker.size()) {
      // The same split as Pages::run, repeated because run() can reach only the last page.
      std::size_t stop = marker.find(' ', start);
      if (stop == std::string::npos) stop = marker.size();
      document.pages[index].words.push_back(TextItem{.text = marker.substr(start, stop - start),
                                                     .x = x + text_width(marker.substr(0, start), kTextSize, Face::kRegular),
                                                     .baseline = kMarkerY,
                                                     .size = kTextSize});
      start = stop + 1;
    }
  }
  document.masthead = {TextItem{.text = "SERVUS", .x = kLeft, .baseline = kMemberY, .size = 20.0, .face = Face::kBold}};
  printed.document = std::move(document);
  return printed;
}

}  // namespace cw::fixture
