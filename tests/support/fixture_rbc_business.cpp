/*
 * Lays a ledger out as positioned words and cheque images, one Page per activity page and one more
 * when there are cheques. The totals are summed from the rows before the first page's summary is
 * printed, while a running balance passes from one page's table to the next. Both start from the
 * same opening figure and use the same row amounts, so the summary and the table close on the same
 * balance. The ledger builders supply the input, and the word lookup finds items in the finished
 * document.
 */
#include "tests/support/fixture_rbc_business.h"

#include <array>

#include "engine/core/errors.h"
#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// The page in points: a left margin, the identity block on the right, the table's
// column anchors (dates and descriptions left-aligned, figures right-aligned). The
// money captions run about 80 points wide at 8 points, so the debit column's edge
// stands 100 points left of the credit column's and its caption ends well before the
// next one begins, as print keeps them.
constexpr double kLeft = 36.0;
constexpr double kRightBlock = 360.0;
constexpr double kDescriptionX = 80.0;
constexpr double kDebitRight = 390.0;
constexpr double kCreditRight = 490.0;
constexpr double kBalanceRight = 570.0;
constexpr double kSummaryOperatorX = 250.0;
constexpr double kSummaryFigureRight = 330.0;
constexpr double kMarketingX = 300.0;
constexpr double kTextSize = 8.0;
constexpr double kLineStep = 11.0;
// The first header stands below the summary, whose last line is at 567; the section title above
// the header lands at 530. Later pages have no summary, so their table starts higher.
constexpr double kFirstHeaderY = 515.0;
constexpr double kNextHeaderY = 680.0;
constexpr double kMarkerY = 30.0;

// Calendar order matters: rbc_business_next_ledger takes the following entry as the next month.
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The words of `text` as one typeset run: each word where the font's spacing puts it.
void run(Page& page, const std::string& text, double x, double baseline, double size = kTextSize,
         Face face = Face::kRegular) {
  // Splits at blanks and measures the whole text before a word to place it. Doubled blanks
  // therefore widen the gap without adding an empty item, and an empty text prints nothing.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      page.words.push_back(TextItem{.text = text.substr(start, end - start),
                                    .x = x + text_width(text.substr(0, start), size, face),
                                    .baseline = baseline,
                                    .size = size,
                                    .face = face});
    }
    start = end + 1;
  }
}

// The same run ending at `x1`.
void run_right(Page& page, const std::string& text, double x1, double baseline, double size = kTextSize) {
  // The width is taken in the regular face, which is also the face `run` falls back to here; the
  // two must agree for the right edge to hold.
  run(page, text, x1 - text_width(text, size, Face::kRegular), baseline, size);
}

// One box as a recogniser gives a run of words it did not split.
void box(Page& page, const std::string& text, double x, double baseline, double size = kTextSize) {
  // The blanks stay inside the one item, so a lookup by a single word of it finds nothing.
  page.words.push_back(TextItem{.text = text, .x = x, .baseline = baseline, .size = size});
}

// The minus goes before the dollar sign, and printed_amount is handed the figure without its sign.
std::string money(const Decimal& value, bool dollar) {
  const bool negative = value < Decimal::from_int(0);
  return (negative ? "-" : "") + std::string(dollar ? "$" : "") + printed_amount(negative ? -value : value);
}

void heading(const RbcBusinessLedger& ledger, Page& page) {
  run(page, "Business Account Statement", kRightBlock, 750, 12, Face::kBold);
  run(page, ledger.period_start + " to " + ledger.period_end, kRightBlock, 736, 9);
  run(page, "Account number: " + ledger.account, kRightBlock, 722, 9);
}

// `number` counts from 1, and `count` includes the cheque page.
void marker(const RbcBusinessLedger& ledger, Page& page, std::size_t number, std::size_t count) {
  if (ledger.page_markers) run_right(page, std::to_string(number) + " of " + std::to_string(count), kBalanceRight, kMarkerY);
}

// Row counts and sums for a whole ledger, kept apart by direction; both sums are positive, and the
// debit sum is subtracted where it is used.
struct Totals {
  int credits = 0;
  int debits = 0;
  Decimal credit_total = Decimal::from_parts(0, 2);
  Decimal debit_total = Decimal::from_parts(0, 2);
};

// Goes over the rows of all activity pages, since the summary on the first page also covers rows
// printed later. The default ledger gives 4 credits of 3,783.57 and 6 debits of 5,655.95.
Totals totals_of(const AccountLedger& ledger) {
  Totals totals;
  for (const std::vector<AccountEntry>& rows : ledger.pages) {
    for (const AccountEntry& entry : rows) {
      if (entry.credit) {
        ++totals.credits;
        totals.credit_total += amount_of(entry.amount);
      } else {
        ++totals.debits;
        totals.debit_total += amount_of(entry.amount);
      }
    }
  }
  return totals;
}

// Merging applies only to lines passed with `total` set, so the opening and closing balances stay
// separate words even when `merged_totals` is on.
void summary_line(const RbcBusinessLedger& ledger, Page& page, const std::string& label, const std::string& sign,
                  const std::string& figure, double baseline, bool total) {
  if (total && ledger.merged_totals) {
    box(page, label + " " + sign + " " + figure, kLeft, baseline);
    return;
  }
  run(page, label, kLeft, baseline);
  // The opening line passes an empty sign, for which `run` adds no word.
  run(page, sign, kSummaryOperatorX, baseline);
  run_right(page, figure, kSummaryFigureRight, baseline);
}

void account_summary(const RbcBusinessLedger& ledger, Page& page) {
  run(page, "ACME WIDGETS LTD", kLeft, 700, 9);
  run(page, "123 MAIN ST", kLeft, 689, 9);
  run(page, "TORONTO ON M5V 1A1", kLeft, 678, 9);
  run(page, ledger.package, kLeft, 650, 9, Face::kBold);
  run(page, "Ask us about business services", kMarketingX, 650, 9);
  run(page, "Royal Bank of Canada", kLeft, 639, 9);
  run(page, "Account Summary for this Period", kLeft, 615, 10, Face::kBold);
  const Totals totals = totals_of(ledger);
  const Decimal opening = amount_of(ledger.opening);
  // The closing balance is worked out, not read from the ledger, so changing a row moves it too.
  // For the default ledger: 12,345.67 + 3,783.57 - 5,655.95 = 10,473.29.
  const Decimal closing = opening + totals.credit_total - totals.debit_total;
  summary_line(ledger, page, "Opening balance on " + ledger.period_start, "", money(opening, true), 600, false);
  summary_line(ledger, page, "Total deposits & credits (" + std::to_string(totals.credits) + ")", "+",
               money(totals.credit_total, false), 589, true);
  summary_line(ledger, page, "Total cheques & debits (" + std::to_string(totals.debits) + ")", "-",
               money(totals.debit_total, false), 578, true);
  summary_line(ledger, page, "Closing balance on " + ledger.period_end, "=", money(closing, true), 567, false);
}

// `y` is the baseline of the column captions; the section title stands 15 points above it.
void activity_header(const RbcBusinessLedger& ledger, Page& page, double y) {
  run(page, "Account Activity Details", kLeft, y + 15, 10, Face::kBold);
  if (ledger.joined_date_caption) {
    box(page, "Date Description", kLeft, y);
  } else {
    run(page, "Date", kLeft, y);
    run(page, "Description", kDescriptionX, y);
  }
  run_right(page, "Cheques & Debits ($)", kDebitRight, y);
  run_right(page, "Deposits & Credits ($)", kCreditRight, y);
  run_right(page, "Balance ($)", kBalanceRight, y);
}

// One activity page's table from the header down; returns the balance after its rows.
Decimal table(const RbcBusinessLedger& ledger, Page& page, const std::vector<AccountEntry>& rows, Decimal balance,
              double header_y, bool last) {
  double y = header_y - kLineStep;
  // The notice needs a ledger with a single, empty page. It replaces the opening, closing and fees
  // lines, and the balance goes back unchanged.
  if (rows.empty() && last && ledger.pages.size() == 1) {
    run(page, "No activity for this statement period", kDescriptionX, y);
    return balance;
  }
  // On later pages this line shows the balance carried over from the page before.
  run(page, "Opening balance", kDescriptionX, y);
  run_right(page, money(balance, false), kBalanceRight, y);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const AccountEntry& entry = rows[index];
    // Neighbouring rows are compared within this page only, so a day running over a page break has
    // its date printed again and a balance on both pages. On the default first page the two 05 Aug
    // rows share one date, and the balance 14,595.67 stands on the second.
    const bool group_starts = index == 0 || rows[index - 1].date != entry.date;
    const bool day_ends = index + 1 == rows.size() || rows[index + 1].date != entry.date;
    y -= kLineStep;
    if (group_starts) run(page, entry.date, kLeft, y);
    // The date is already printed, so it stays on the first line of a wrapped row; moving `y` here
    // puts the amount and any balance beside the continuation.
    if (!entry.continuation.empty()) {
      run(page, entry.description, kDescriptionX, y);
      y -= kLineStep;
    }
    run(page, entry.continuation.empty() ? entry.description : entry.continuation, kDescriptionX, y);
    const Decimal amount = amount_of(entry.amount);
    balance = entry.credit ? balance + amount : balance - amount;
    // The amount is printed as the ledger writes it, while the balance uses its parsed value, so
    // the text must be one amount_of can read.
    run_right(page, entry.amount, entry.credit ? kCreditRight : kDebitRight, y);
    if (day_ends) run_right(page, money(balance, false), kBalanceRight, y);
  }
  // Only the last activity page closes the table; the others end at their last row and hand the
  // balance on.
  if (last) {
    y -= kLineStep;
    run(page, "Closing balance", kDescriptionX, y);
    run_right(page, money(balance, false), kBalanceRight, y);
    y -= kLineStep * 1.5;
    run(page, "Account Fees: " + ledger.fees, kDescriptionX, y);
  }
  return balance;
}

void cheque_page(const RbcBusinessLedger& ledger, Page& page) {
  // A cheque takes 200 points: an image 150 high, then its caption 15 below. The first spans 690
  // to 540 with its caption at 525. No new page is started, so three fit; a fourth would reach
  // below the page's zero line.
  double top = 690.0;
  for (const AccountCheque& cheque : ledger.cheques) {
    page.images.push_back(ImageItem{.kind = ImageKind::kCheque, .x0 = kLeft, .y0 = top - 150, .x1 = 400, .y1 = top});
    run(page, "Serial #: " + cheque.number + " Amount: $" + cheque.amount, kLeft, top - 165);
    top -= 200.0;
  }
}

}  // namespace

RbcBusinessLedger rbc_business_ledger() {
  RbcBusinessLedger ledger;
  ledger.opening = "12,345.67";
  ledger.pages = {
      {
          {.date = "05 Aug", .description = "Deposit", .amount = "2,500.00", .credit = true},
          {.date = "05 Aug", .description = "Cheque - 101", .amount = "250.00"},
          {.date = "08 Aug",
           .description = "Online Banking payment - 4821",
           .amount = "183.40",
           .continuation = "TORONTO HYDRO ELECTRIC"},
          {.date = "12 Aug",
           .description = "Wire payment received ACME INC",
           .amount = "1,200.00",
           .credit = true,
           .continuation = "USD 871.46 @ 1.3770"},
          {.date = "12 Aug", .description = "Monthly fee", .amount = "19.95"},
      },
      {
          {.date = "15 Aug", .description = "Cheque - 102", .amount = "1,480.10"},
          {.date = "19 Aug", .description = "Deposit", .amount = "83.15", .credit = true},
          {.date = "22 Aug", .description = "Payroll ADP CANADA", .amount = "3,310.00"},
          {.date = "29 Aug", .description = "Misc payment VISA BUSINESS", .amount = "412.50"},
          {.date = "29 Aug", .description = "Interest", .amount = "0.42", .credit = true},
      },
  };
  // Numbers and amounts repeat the two cheque rows above; nothing ties them together, so change
  // both places.
  ledger.cheques = {{.number = "101", .amount = "250.00"}, {.number = "102", .amount = "1,480.10"}};
  return ledger;
}

RbcBusinessLedger rbc_business_no_activity_ledger() {
  RbcBusinessLedger ledger;
  ledger.opening = "4,210.00";
  // One page without rows, not an empty list: with no pages at all the statement would have no
  // summary and no notice.
  ledger.pages = {{}};
  ledger.fees = "$0.00";
  return ledger;
}

// Works on a copy, so `ledger` stays as it was. The caller gives the period's dates as printed
// text; only the row dates are moved on here.
RbcBusinessLedger rbc_business_next_ledger(const RbcBusinessLedger& ledger, std::string start, std::string end) {
  RbcBusinessLedger next = ledger;
  next.period_start = std::move(start);
  next.period_end = std::move(end);
  const Totals totals = totals_of(ledger);
  // The new opening is the old closing, so the default ledger is followed by one opening at
  // 10,473.29.
  next.opening = printed_amount(amount_of(ledger.opening) + totals.credit_total - totals.debit_total);
  for (std::vector<AccountEntry>& rows : next.pages) {
    for (AccountEntry& entry : rows) {
      // A date must end in a three-letter month. The day is kept, so "05 Aug" becomes "05 Sep",
      // and December wraps to "Jan"; a month not in the list is left alone.
      const std::string month = entry.date.substr(entry.date.size() - 3);
      for (std::size_t index = 0; index < kMonths.size(); ++index) {
        if (month == kMonths[index]) {
          entry.date = entry.date.substr(0, entry.date.size() - 3) + kMonths[(index + 1) % kMonths.size()];
          break;
        }
      }
    }
  }
  return next;
}

Document rbc_business_statement(const RbcBusinessLedger& ledger) {
  // Counted before any page is laid out, because the first marker already prints the total. All
  // cheques share one page.
  const std::size_t page_count = ledger.pages.size() + (ledger.cheques.empty() ? 0 : 1);
  Document document{.pages = {}};
  Decimal balance = amount_of(ledger.opening);
  for (std::size_t index = 0; index < ledger.pages.size(); ++index) {
    Page page;
    heading(ledger, page);
    const bool first = index == 0;
    if (first) account_summary(ledger, page);
    const double header_y = first ? kFirstHeaderY : kNextHeaderY;
    activity_header(ledger, page, header_y);
    // `balance` goes in as this page's opening and comes back as the next one's, so pages must be
    // laid out in order.
    balance = table(ledger, page, ledger.pages[index], balance, header_y, index + 1 == ledger.pages.size());
    marker(ledger, page, index + 1, page_count);
    document.pages.push_back(std::move(page));
  }
  if (!ledger.cheques.empty()) {
    Page page;
    heading(ledger, page);
    cheque_page(ledger, page);
    marker(ledger, page, page_count, page_count);
    document.pages.push_back(std::move(page));
  }
  return document;
}

// Compares whole items in the order they were added, so a boxed line is found only by its full
// text. A page number out of range throws std::out_of_range from `at`.
std::size_t rbc_business_word(const Document& document, std::size_t page, const std::string& text) {
  const std::vector<TextItem>& words = document.pages.at(page).words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (words[index].text == text) return index;
  }
  throw NotFound("no such word on the page");
}

}  // namespace cw::fixture
