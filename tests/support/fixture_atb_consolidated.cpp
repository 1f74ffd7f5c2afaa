/*
 * Prints a multi-page bank statement by moving a cursor, held in Flow, down one page after
 * another. The first page lists account balances, then each account gets a summary and optionally
 * a table of rows, followed by an optional loan, a blank page and a page of cheque images. Printed
 * totals and running balances are computed from the ledger's text amounts, so they follow changes
 * to the rows. Flow records the baselines used on each page, and finish must come last because it
 * needs them and the final page count. The ledger decides where tables break; overrunning a page
 * throws.
 */
#include "tests/support/fixture_atb_consolidated.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// The page in points: labels and dates at the left margin, descriptions after them,
// the three money captions and the summary's figures right-aligned at their column.
constexpr double kLeft = 60.0;
constexpr double kDescriptionX = 110.0;
constexpr double kOperatorX = 285.0;
// Figures are right-aligned here in the section summaries; the first page's overview uses a column
// 200 points further right.
constexpr double kSummaryFigureRight = 330.0;
constexpr double kOverviewNumberX = 250.0;
// Left edges of the captions. Figures below them are aligned on the captions' right edges, which
// right_of works out from the text width.
constexpr double kDebitCaptionX = 330.0;
constexpr double kCreditCaptionX = 410.0;
constexpr double kBalanceCaptionX = 500.0;
constexpr double kBranchX = 380.0;
constexpr double kBarcodeX = 22.0;
constexpr double kTextSize = 8.0;
constexpr double kHeadingSize = 10.0;
constexpr double kTitleSize = 14.0;
constexpr double kLineStep = 11.0;
// The upper caption line stands this far above the lower one.
constexpr double kCaptionRise = 9.0;
// The foreign-currency caption's codes stand this far below the money captions.
constexpr double kCodeDrop = 10.0;
constexpr double kSectionGap = 22.0;
constexpr double kTop = 740.0;
// The lowest position the cursor may take. It lies above kMarkerY, which keeps body text off the
// page marker.
constexpr double kBottom = 60.0;
constexpr double kMarkerY = 36.0;
constexpr double kPageRight = 552.0;
constexpr const char* kTransit = "01234-567";
constexpr const char* kMoneyCaption = "account ($)";
constexpr const char* kBalanceCaption = "Balance ($)";

// Measures with the regular face at kTextSize, the same settings word draws captions with; if they
// differed, figures would no longer line up under their caption.
double right_of(const char* caption, double x) { return x + text_width(caption, kTextSize, Face::kRegular); }

std::string dollars(const Decimal& value) { return "$" + printed_amount(value); }

// The month and day of a printed "Jan 31, 2025".
std::string month_day(const std::string& printed) {
  // Text without a comma is returned whole, since find then gives npos and substr takes
  // everything.
  const std::size_t comma = printed.find(',');
  return printed.substr(0, comma);
}

// The pages while they are printed: a cursor moving down, a new page when asked.
class Flow {
 public:
  // Opens the first page at once, so page() has a page to return from the start.
  Flow() { new_page(); }

  // The reference is good until new_page, which may move the pages in memory, so fetch it again
  // rather than keep it.
  Page& page() { return document_.pages.back(); }
  std::size_t page_count() const { return document_.pages.size(); }
  double y() const { return y_; }
  void down(double step) {
    y_ -= step;
    // Landing on exactly 60 is allowed. The check runs on each step, even one taken after the last
    // line of a page, so content has to leave room for its trailing gap.
    if (y_ < kBottom) throw InvalidValue("the statement runs off the page");
  }
  // Resets the cursor to the top; nothing is carried over, so callers print captions again where
  // they want them.
  void new_page() {
    document_.pages.push_back(Page{});
    y_ = kTop;
  }

  // The words of `text` as one typeset run from `x`: each word where the font's
  // spacing puts it. The right edge of the last word.
  double run(const std::string& text, double x, double baseline, double size = kTextSize, Face face = Face::kRegular) {
    std::size_t start = 0;
    double end = x;
    while (start < text.size()) {
      std::size_t stop = text.find(' ', start);
      if (stop == std::string::npos) stop = text.size();
      // Repeated spaces give empty pieces, which are skipped but still count towards the position
      // of the next word.
      if (stop > start) {
        // Measures the whole text before the word, spaces included, instead of adding up word
        // widths. In "Jan 3" the "3" starts at x plus the width of "Jan ".
        const double at = x + text_width(text.substr(0, start), size, face);
        page().words.push_back(
            TextItem{.text = text.substr(start, stop - start), .x = at, .baseline = baseline, .size = size, .face = face});
        end = at + text_width(text.substr(start, stop - start), size, face);
      }
      start = stop + 1;
    }
    // Recorded for the barcode in finish. A set keeps one copy of each value, so several runs on
    // one line lead to a single mark.
    baselines_[document_.pages.size() - 1].insert(baseline);
    return end;
  }
  void right(const std::string& text, double x1, double baseline) {
    // Measures with run's default size and face, so the last word ends at x1.
    run(text, x1 - text_width(text, kTextSize, Face::kRegular), baseline);
  }
  // One word, spaces and all, as a text layer may draw a caption.
  void word(const std::string& text, double x, double baseline) {
    page().words.push_back(TextItem{.text = text, .x = x, .baseline = baseline, .size = kTextSize});
    baselines_[document_.pages.size() - 1].insert(baseline);
  }

  // Adds the page markers and barcode marks, then returns a copy of the document. A second call
  // would add them again. `blank_page` is an index from 0; that page gets no marks but still
  // counts in "of N".
  Document finish(std::size_t blank_page) {
    const std::size_t count = document_.pages.size();
    for (std::size_t index = 0; index < count; ++index) {
      if (index == blank_page) continue;
      Page& page = document_.pages[index];
      const std::string marker = "Page " + std::to_string(index + 1) + " of " + std::to_string(count);
      const double x = kPageRight - text_width(marker, kTextSize, Face::kRegular);
      std::size_t start = 0;
      while (start < marker.size()) {
        // The last word has no space after it, so npos is cut down to the marker's length, and the
        // next start then ends the loop.
        const std::size_t stop = std::min(marker.find(' ', start), marker.size());
        page.words.push_back(TextItem{.text = marker.substr(start, stop - start),
                                      .x = x + text_width(marker.substr(0, start), kTextSize, Face::kRegular),
                                      .baseline = kMarkerY,
                                      .size = kTextSize});
        start = stop + 1;
      }
      // The barcode's marks stand on the lines' own baselines, in the left margin.
      for (double baseline : baselines_[index]) {
        page.words.push_back(TextItem{.text = "||||", .x = kBarcodeX, .baseline = baseline, .size = kTextSize});
      }
    }
    return document_;
  }

 private:
  Document document_;
  std::map<std::size_t, std::set<double>> baselines_;
  double y_ = kTop;
};

// Debits and credits are kept apart as positive totals with their counts; closing is the signed
// result.
struct Sums {
  int debits = 0;
  int credits = 0;
  Decimal debit_total = Decimal::from_parts(0, 2);
  Decimal credit_total = Decimal::from_parts(0, 2);
  Decimal closing = Decimal::from_parts(0, 2);
};

// Starts from the opening balance and goes through the rows of all the account's pages. For the
// sample's first account, 1250.00 plus credits of 3251.25 less debits of 3668.25 gives 833.00.
Sums sums_of(const AtbAccountLedger& account) {
  Sums sums;
  sums.closing = amount_of(account.opening);
  for (const auto& page : account.pages) {
    for (const AccountEntry& entry : page) {
      const Decimal amount = amount_of(entry.amount);
      if (entry.credit) {
        ++sums.credits;
        sums.credit_total = sums.credit_total + amount;
        sums.closing = sums.closing + amount;
      } else {
        ++sums.debits;
        sums.debit_total = sums.debit_total + amount;
        sums.closing = sums.closing - amount;
      }
    }
  }
  return sums;
}

// One gives "(1 item)"; zero and other counts take the plural.
std::string items(int count) { return "(" + std::to_string(count) + (count == 1 ? " item)" : " items)"); }

// An empty code leaves out its space as well. The sample's second account gives "US Dollar Account
// - 98765432109 USD Transit # 01234-567".
void account_line(Flow& flow, const std::string& product, const std::string& number, const std::string& code) {
  std::string line = product + " - " + number + (code.empty() ? "" : " " + code) + " Transit # " + kTransit;
  flow.run(line, kLeft, flow.y());
  flow.down(14.0);
}

void captions(Flow& flow, const AtbAccountLedger& account) {
  flow.run("Money out of your", kDebitCaptionX, flow.y());
  flow.run("Money into your", kCreditCaptionX, flow.y());
  flow.down(kCaptionRise);
  // These captions go in as single words that contain a space, while the line above is split into
  // separate words.
  flow.word(kMoneyCaption, kDebitCaptionX, flow.y());
  flow.word(kMoneyCaption, kCreditCaptionX, flow.y());
  flow.word(kBalanceCaption, kBalanceCaptionX, flow.y());
  if (!account.caption_code.empty()) {
    flow.down(kCodeDrop);
    flow.run(account.caption_code, kDebitCaptionX, flow.y());
    flow.run(account.caption_code, kCreditCaptionX, flow.y());
    flow.run(account.caption_code, kBalanceCaptionX, flow.y());
  }
  // Shares the lowest caption line: the "account ($)" line normally, or the currency code line
  // when there is one.
  flow.run("Date", kLeft, flow.y());
  flow.run("Description", kDescriptionX, flow.y());
  flow.down(kLineStep);
}

// Prints the magnitude flush right and the minus as a separate word `sign_gap` points to its left.
// A balance of -162.35 becomes "162.35" with a lone "-" before it, so digits line up whatever the
// sign.
void balance_figure(Flow& flow, const Decimal& balance, double sign_gap) {
  const bool negative = balance < Decimal::from_int(0);
  const std::string figure = printed_amount(negative ? -balance : balance);
  const double right = right_of(kBalanceCaption, kBalanceCaptionX);
  const double x0 = right - text_width(figure, kTextSize, Face::kRegular);
  flow.word(figure, x0, flow.y());
  if (negative) flow.word("-", x0 - sign_gap - text_width("-", kTextSize, Face::kRegular), flow.y());
}

void dated(Flow& flow, const std::string& date, const std::string& description) {
  flow.run(date, kLeft, flow.y());
  flow.run(description, kDescriptionX, flow.y());
}

void table(Flow& flow, const AtbConsolidatedLedger& ledger, const AtbAccountLedger& account, const Sums& sums) {
  // Declared outside the page loop so the balance carries over a page break. The sample's first
  // account ends its first page at 650.15 and goes on from there.
  Decimal running = amount_of(account.opening);
  for (std::size_t index = 0; index < account.pages.size(); ++index) {
    // The first part of a table continues on the current page, below the account's summary; later
    // parts start a new one.
    if (index > 0) flow.new_page();
    captions(flow, account);
    // A repeated forward row shows the balance carried so far, not the opening one, though its
    // date is still the period's start.
    if (index == 0 || account.forward_each_page) {
      dated(flow, month_day(ledger.period_start), "Balance forward");
      balance_figure(flow, running, ledger.sign_gap);
      flow.down(kLineStep);
    }
    for (const AccountEntry& entry : account.pages[index]) {
      const Decimal amount = amount_of(entry.amount);
      // Updated before the row is printed, so the balance shown includes that row. The sample's
      // 2600.00 debit takes 2437.65 to -162.35.
      running = entry.credit ? running + amount : running - amount;
      dated(flow, entry.date, entry.description);
      // Prints the amount text as the ledger gives it, under the money-in or money-out caption
      // according to the credit flag.
      flow.right(entry.amount, right_of(kMoneyCaption, entry.credit ? kCreditCaptionX : kDebitCaptionX), flow.y());
      balance_figure(flow, running, ledger.sign_gap);
      if (!entry.continuation.empty()) {
        // The continuation has its own drop and no date or figures; the usual line step then
        // follows from its baseline.
        flow.down(ledger.continuation_drop);
        flow.run(entry.continuation, kDescriptionX, flow.y());
      }
      flow.down(kLineStep);
    }
  }
  dated(flow, month_day(ledger.period_end), "Closing balance");
  // A given closing_row replaces the computed figure, so the table's last row can differ from the
  // summary's closing balance, which stays computed.
  if (account.closing_row.empty()) {
    balance_figure(flow, sums.closing, ledger.sign_gap);
  } else {
    flow.word(account.closing_row,
              right_of(kBalanceCaption, kBalanceCaptionX) - text_width(account.closing_row, kTextSize, Face::kRegular),
              flow.y());
  }
  flow.down(kLineStep);
}

void deposit_section(Flow& flow, const AtbConsolidatedLedger& ledger, const AtbAccountLedger& account) {
  // Computed once and shared with the table, so the summary and a computed closing row show the
  // same figure.
  const Sums sums = sums_of(account);
  flow.run("A summary of Deposit Account", kLeft, flow.y(), kHeadingSize, Face::kBold);
  flow.down(14.0);
  account_line(flow, account.product, account.number, account.code);
  flow.run("Your balance forward on " + ledger.period_start, kLeft, flow.y());
  flow.right(dollars(amount_of(account.opening)), kSummaryFigureRight, flow.y());
  flow.down(kLineStep);
  flow.run("Debits to your account " + items(sums.debits), kLeft, flow.y());
  // The operator is drawn as its own word between label and figure, not as part of the amount.
  flow.run("-", kOperatorX, flow.y());
  flow.right(dollars(sums.debit_total), kSummaryFigureRight, flow.y());
  flow.down(kLineStep);
  flow.run("Credits to your account " + items(sums.credits), kLeft, flow.y());
  flow.run("+", kOperatorX, flow.y());
  flow.right(dollars(sums.credit_total), kSummaryFigureRight, flow.y());
  flow.down(kLineStep);
  flow.run("Your closing balance on " + ledger.period_end, kLeft, flow.y());
  flow.run("=", kOperatorX, flow.y());
  flow.right(dollars(sums.closing), kSummaryFigureRight, flow.y());
  flow.down(kLineStep + 10.0);
  // Without a table the account ends after its summary, and its rows still count in the sums.
  if (account.table) table(flow, ledger, account, sums);
}

void loan_section(Flow& flow, const AtbConsolidatedLedger& ledger, const AtbLoanLedger& loan) {
  flow.run("A summary of Loan Account", kLeft, flow.y(), kHeadingSize, Face::kBold);
  flow.down(14.0);
  account_line(flow, loan.product, loan.number, "");
  flow.run("Your loan balance on " + ledger.period_end, kLeft, flow.y());
  flow.right(dollars(amount_of(loan.balance)), kSummaryFigureRight, flow.y());
  flow.down(kLineStep + 10.0);
  flow.run("Date", kLeft, flow.y());
  flow.run("Description", kDescriptionX, flow.y());
  flow.run("Principal", kDebitCaptionX, flow.y());
  flow.run("Interest", kCreditCaptionX, flow.y());
  flow.run("Balance", kBalanceCaptionX, flow.y());
  flow.down(kLineStep);
  dated(flow, "Jan 15", "Loan payment");
  // Borrows the deposit tables' right edges, although the captions printed above are different, so
  // figures keep the same columns throughout.
  flow.right("400.00", right_of(kMoneyCaption, kDebitCaptionX), flow.y());
  flow.right("52.10", right_of(kMoneyCaption, kCreditCaptionX), flow.y());
  flow.right(loan.balance, right_of(kBalanceCaption, kBalanceCaptionX), flow.y());
  flow.down(kLineStep);
}

// Expects a fresh Flow. The letterhead uses fixed baselines and does not move the cursor.
void first_page(Flow& flow, const AtbConsolidatedLedger& ledger) {
  flow.run("Consolidated Statement", kLeft, 750.0, kTitleSize, Face::kBold);
  flow.run("NORTHERN PRAIRIE SUPPLY LTD", kLeft, 720.0);
  flow.run("Your ATB Financial Branch", kBranchX, 720.0, kTextSize, Face::kBold);
  flow.run("4410 GATEWAY BLVD NW", kLeft, 709.0);
  flow.run("Jasper Avenue Branch", kBranchX, 709.0);
  flow.run("EDMONTON AB T6H 5C2", kLeft, 698.0);
  flow.run("10020 Jasper Ave NW", kBranchX, 698.0);
  flow.run("Statement period " + ledger.period_start + " to " + ledger.period_end, kLeft, 680.0);
  // Takes the cursor from 740 to 650, below the letterhead, whose last line is at 680. This holds
  // as long as nothing has moved the cursor before.
  flow.down(kTop - 650.0);
  flow.run("A summary of your accounts on " + ledger.period_end, kLeft, flow.y(), kHeadingSize, Face::kBold);
  flow.down(14.0);
  for (const AtbAccountLedger& account : ledger.accounts) {
    flow.run(account.product, kLeft, flow.y());
    flow.run(account.number + (account.code.empty() ? "" : " " + account.code), kOverviewNumberX, flow.y());
    flow.right(dollars(sums_of(account).closing), kSummaryFigureRight + 200.0, flow.y());
    flow.down(kLineStep);
  }
  if (ledger.deposit_total) {
    Decimal total = Decimal::from_parts(0, 2);
    // Adds the closing balances as plain numbers, whatever their currency code: the sample's
    // 833.00 and 2425.00 would give 3258.00.
    for (const AtbAccountLedger& account : ledger.accounts) total = total + sums_of(account).closing;
    flow.run("Total of your deposit accounts", kLeft, flow.y());
    flow.right(dollars(total), kSummaryFigureRight + 200.0, flow.y());
    flow.down(kLineStep);
  }
  if (ledger.loan) {
    flow.run(ledger.loan->product, kLeft, flow.y());
    flow.run(ledger.loan->number, kOverviewNumberX, flow.y());
    flow.right(dollars(amount_of(ledger.loan->balance)), kSummaryFigureRight + 200.0, flow.y());
    flow.down(kLineStep);
  }
  // The last line has already stepped down by kLineStep, so only the rest of the section gap is
  // added.
  flow.down(kSectionGap - kLineStep);
}

void cheque_page(Flow& flow, const AtbConsolidatedLedger& ledger, const AtbAccountLedger& account) {
  // A heading number in the ledger overrides the account's own, so the heading can name an account
  // other than the one whose cheques are shown.
  const std::string number = ledger.cheque_heading_number.empty() ? account.number : ledger.cheque_heading_number;
  flow.run("Cheque images for account " + number, kLeft, flow.y(), kHeadingSize, Face::kBold);
  flow.down(20.0);
  // Lays cheques out two to a row, each row taking 130 points. From 720 five rows end at 70, so
  // ten cheques fit and an eleventh makes down throw.
  for (std::size_t index = 0; index < account.cheques.size(); index += 2) {
    const double top = flow.y();
    // Moves to the caption line before drawing, 10 points below the images, which span the 100
    // points under `top`.
    flow.down(110.0);
    // The second test covers an odd count, where the last row has a left image alone.
    for (std::size_t side = 0; side < 2 && index + side < account.cheques.size(); ++side) {
      const AccountCheque& cheque = account.cheques[index + side];
      const double x0 = side == 0 ? kLeft : 320.0;
      flow.page().images.push_back(ImageItem{.kind = ImageKind::kCheque, .x0 = x0, .y0 = top - 100.0, .x1 = x0 + 230.0, .y1 = top});
      flow.run("Cheque #" + cheque.number + " $" + cheque.amount, x0, flow.y());
    }
    flow.down(20.0);
  }
}

}  // namespace

AtbConsolidatedLedger atb_consolidated_ledger() {
  // Amounts are text with thousands separators, read through amount_of. The rows take the balance
  // below zero on Jan 10 and back above it on Jan 13, so both sign cases print.
  AtbAccountLedger a{.product = "Business Operating Account", .number = "12345678901", .opening = "1,250.00"};
  a.pages = {
      {
          {.date = "Jan 3", .description = "Cheque #101", .amount = "250.00"},
          {.date = "Jan 6", .description = "Deposit", .amount = "1,850.00", .credit = true},
          {.date = "Jan 8", .description = "Bill payment ENMAX", .amount = "412.35", .continuation = "Utilities January"},
          {.date = "Jan 10", .description = "Pre-authorized debit", .amount = "2,600.00"},
          {.date = "Jan 13", .description = "Deposit", .amount = "900.00", .credit = true},
          {.date = "Jan 14", .description = "Cheque #102", .amount = "75.00"},
          {.date = "Jan 16", .description = "Service charge", .amount = "12.50"},
      },
      {
          {.date = "Jan 20", .description = "e-Transfer received", .amount = "500.00", .credit = true},
          {.date = "Jan 24", .description = "Visa payment", .amount = "318.40"},
          {.date = "Jan 28", .description = "Interest", .amount = "1.25", .credit = true},
      },
  };
  // Numbers and amounts repeat the two cheque rows above; nothing links them, so change them
  // together.
  a.cheques = {{.number = "101", .amount = "250.00"}, {.number = "102", .amount = "75.00"}};
  // Carries a currency code in both its account line and its captions. Its balance goes from
  // 2000.00 through 2785.00 at the page break to 2425.00.
  AtbAccountLedger b{.product = "US Dollar Account",
                     .number = "98765432109",
                     .code = "USD",
                     .caption_code = "USD",
                     .opening = "2,000.00"};
  b.pages = {
      {
          {.date = "Jan 5", .description = "Wire transfer in", .amount = "1,500.00", .credit = true},
          {.date = "Jan 12", .description = "Foreign exchange", .amount = "700.00"},
          {.date = "Jan 18", .description = "Wire fee", .amount = "15.00"},
      },
      {
          {.date = "Jan 22", .description = "Customer payment", .amount = "640.00", .credit = true},
          {.date = "Jan 30", .description = "Transfer out", .amount = "1,000.00"},
      },
  };
  return AtbConsolidatedLedger{.accounts = {a, b}};
}

Document atb_consolidated_statement(const AtbConsolidatedLedger& ledger) {
  Flow flow;
  first_page(flow, ledger);
  for (std::size_t index = 0; index < ledger.accounts.size(); ++index) {
    deposit_section(flow, ledger, ledger.accounts[index]);
    // Adds a row below the first account's table that sums_of never sees, so its amount is in no
    // total and no balance is printed beside it.
    if (index == 0 && ledger.stray_after_first_table) {
      flow.run("Rebate", kDescriptionX, flow.y());
      flow.right(*ledger.stray_after_first_table, right_of(kMoneyCaption, kCreditCaptionX), flow.y());
      flow.down(kLineStep);
    }
    flow.down(kSectionGap - kLineStep);
  }
  if (ledger.loan) loan_section(flow, ledger, *ledger.loan);
  // A page left blank before the cheque images.
  flow.new_page();
  // Must be taken between the two new_page calls, while the empty page is the last one. If both
  // sample tables are drawn it is index 3, and finish then numbers the cheque page "Page 5 of 5".
  const std::size_t blank = flow.page_count() - 1;
  flow.new_page();
  // Only the first account's cheques are printed. With no accounts the page stays empty but still
  // gets its marker.
  if (!ledger.accounts.empty()) cheque_page(flow, ledger, ledger.accounts.front());
  return flow.finish(blank);
}

}  // namespace cw::fixture
