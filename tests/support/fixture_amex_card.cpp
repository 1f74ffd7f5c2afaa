/*
 * Builds a card statement as a document whose printed figures agree with its ledger.
 * amex_card_ledger supplies a sample ledger, amex_totals derives the summary figures from its
 * rows, and amex_card_statement puts together the summary page, the transaction pages, a rewards
 * page, a notice page and an optional extra page. Both the totals and the table treat a section
 * heading as belonging to the row that opens it and lasting until the next heading. Page numbers
 * are printed at the end, once the page count is known.
 */
#include "tests/support/fixture_amex_card.h"

#include <array>
#include <map>

#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kCaption = 7.0;
// The right-hand panel on page 1 uses fixed baselines that match this step, so changing it here
// alone would put the two sides out of line.
constexpr double kSummaryStep = 13.0;
constexpr double kRowStep = 13.0;
constexpr double kContinuationStep = 10.0;
// Added to the row step after a section's total, so the next heading starts 19 below that total.
constexpr double kSectionGap = 6.0;
// Page 1: the summary panel on the left (its figures end well inside 0.52 of the page
// width), the identity block and the limit panel on the right.
constexpr double kLeft = 40.0;
constexpr double kSummaryLabel = 72.0;
constexpr double kSummaryFigure = 290.0;
constexpr double kRight = 400.0;
constexpr double kRightFigure = 572.0;
// The transaction table's columns.
constexpr double kTransactionDate = 40.0;
constexpr double kPostingDate = 88.0;
constexpr double kDetails = 140.0;
constexpr double kAmountRight = 560.0;
constexpr double kCaptionLine = 700.0;
// Baseline of a page's first table line, 18 below the lower caption line; baselines fall as the
// page fills.
constexpr double kTableTop = 682.0;
// A row or total is printed if a full row step below it still reaches this height, so the lowest
// baseline that passes is 83.
constexpr double kPageBottom = 70.0;

constexpr std::string_view kPayments = "New Payments";
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string month_day(const Date& date) {
  // Months count from 1 and the array from 0. Days get no leading zero: "Jan 5".
  return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day()));
}

std::string month_day_year(const Date& date) {
  return month_day(date) + ", " + std::to_string(static_cast<int>(date.year()));
}

// How the statement being built draws a phrase: word by word, or as one word.
struct Type {
  AmexText text;

  void print(Page& page, const std::string& words, double x, double baseline, double size = kBody,
             Face face = Face::kRegular, Align align = Align::kLeft) const {
    // phrase places the words separately; the other mode stores the whole string as one item,
    // spaces included.
    if (text == AmexText::kWordByWord) return phrase(page, words, x, baseline, size, align, face);
    page.words.push_back(TextItem{.text = words, .x = x, .baseline = baseline, .size = size, .face = face, .align = align});
  }
};

// Takes no Type, so figures are drawn the same way in either text mode.
void figure(Page& page, const std::string& text, double x_right, double baseline) {
  amount(page, text, x_right, baseline, kBody);
}

// Ledger amounts are stored without a sign and the payment flag carries the direction: a payment
// of 800.00 counts as -800.00.
Decimal signed_amount(const CardTransaction& row) { return row.payment ? -row.amount : row.amount; }

// The total line closing a section opened by `heading`.
std::string total_label(const std::string& heading) { return heading == kPayments ? "Total of Payment Activity" : "Total of " + heading; }

// Used on all pages after the first, which prints its own larger heading and identity block.
void page_header(const Type& type, Page& page, const CardLedger& ledger) {
  type.print(page, ledger.product, kLeft, 752, 9);
  type.print(page, "Account Number", kRight, 752, kCaption);
  type.print(page, ledger.account, kRight, 742);
}

// The two date captions are stacked, their first words 8 above the line that holds "Date",
// "Details" and the amount caption.
void caption_line(const Type& type, Page& page) {
  type.print(page, "Transaction", kTransactionDate, kCaptionLine + 8, kCaption);
  type.print(page, "Posting", kPostingDate, kCaptionLine + 8, kCaption);
  type.print(page, "Date", kTransactionDate, kCaptionLine, kCaption);
  type.print(page, "Date", kPostingDate, kCaptionLine, kCaption);
  type.print(page, "Details", kDetails, kCaptionLine, kCaption);
  type.print(page, "Amount ($)", kAmountRight, kCaptionLine, kCaption, Face::kRegular, Align::kRight);
}

// Lays out page 1 at fixed positions. Of the ledger it reads the header fields and the opening
// balance; whatever depends on the rows comes in through `totals`, which must be computed from the
// same ledger or the summary will not add up.
void summary_page(const Type& type, Page& page, const CardLedger& ledger, const AmexTotals& totals) {
  type.print(page, ledger.product, kLeft, 752, 11, Face::kBold);
  type.print(page, "Amex Bank of Canada", kLeft, 736, kCaption);
  type.print(page, "Prepared for", kRight, 764, kCaption);
  type.print(page, "JANE SAMPLE", kRight, 742);
  type.print(page, "Account Number", kRight, 726, kCaption);
  type.print(page, ledger.account, kRight, 716);
  type.print(page, "Opening Date", kRight, 700, kCaption);
  type.print(page, "Closing Date", kRight + 80, 700, kCaption);
  type.print(page, month_day_year(ledger.period_start) + " - " + month_day_year(ledger.period_end), kRight, 690);

  type.print(page, "ACCOUNT SUMMARY", kLeft, 676, 9, Face::kBold);
  struct SummaryLine {
    const char* op;
    const char* label;
    Decimal value;
  };
  // The ledger has no rows for interest, fees, advances or other charges, so these lines print
  // zero and leave the sum unchanged.
  const Decimal zero = Decimal::from_text("0.00");
  // Read downwards, the lines form an equation. For the sample ledger: 1000.00 less 800.00 less
  // 0.00 plus 2007.06 equals 2207.06. A new non-zero line must also go into the closing figure in
  // amex_totals.
  const std::vector<SummaryLine> lines = {
      {"", "Previous Balance", ledger.opening},     {"Less", "Payments", totals.payments},
      {"Less", "Other Credits", totals.other_credits}, {"Plus", "Interest", zero},
      {"Plus", "Purchases", totals.purchases},      {"Plus", "Fees", zero},
      {"Plus", "Cash Advances", zero},              {"Plus", "Other Charges", zero},
      {"Equals", "New Balance", totals.closing},
  };
  double baseline = 660;
  for (const SummaryLine& line : lines) {
    if (*line.op) type.print(page, line.op, kLeft, baseline);
    // A line without an operator starts at the left margin; the others are indented to leave room
    // for it.
    type.print(page, line.label, *line.op ? kSummaryLabel : kLeft, baseline);
    figure(page, money_text(line.value), kSummaryFigure, baseline);
    baseline -= kSummaryStep;
  }

  // The limit and amount-due panel beside the summary.
  type.print(page, "Credit Limit", kRight, 660);
  // These baselines (660, 647, 621, 608, 595) fall on the same lines as summary rows, so only the
  // horizontal distance keeps the two blocks apart.
  figure(page, "$" + money_text(ledger.credit_limit), kRightFigure, 660);
  type.print(page, "Cash Advance Limit", kRight, 647);
  figure(page, "$2,000.00", kRightFigure, 647);
  type.print(page, "New Balance", kRight, 621);
  figure(page, money_text(totals.closing, MoneyForm::kDollar), kRightFigure, 621);
  type.print(page, "Minimum Amount Due", kRight, 608);
  figure(page, "$" + money_text(ledger.minimum_payment), kRightFigure, 608);
  type.print(page, "Payment Due Date", kRight, 595);
  type.print(page, ledger.due_date, kRightFigure, 595, kBody, Face::kRegular, Align::kRight);

  type.print(page, "Your pre-authorized payment of $" + money_text(ledger.minimum_payment) +
                       " will be withdrawn from your financial",
             kLeft, 520, kCaption);
  type.print(page, "institution account on the payment due date.", kLeft, 511, kCaption);

  // The payment stub.
  type.print(page, "Please return this portion with your payment, payable to Amex Bank of Canada.", kLeft, 150,
             kCaption);
  type.print(page, "New Balance", kLeft, 120, kCaption);
  // The stub repeats the closing balance and minimum payment from the panel, taken from the same
  // values so that they cannot differ.
  figure(page, money_text(totals.closing, MoneyForm::kDollar), 200, 120);
  type.print(page, "Minimum Amount Due", 230, 120, kCaption);
  figure(page, "$" + money_text(ledger.minimum_payment), 370, 120);
  type.print(page, "Amount Paid", 410, 120, kCaption);
  type.print(page, "$", 470, 120);
  page.images.push_back(ImageItem{ImageKind::kBarcode, kLeft, 60, 300, 90});
}

// The sections laid out over as many pages as they need.
std::vector<Page> table_pages(const Type& type, const AmexCardStatement& statement) {
  const CardLedger& ledger = statement.ledger;
  // Keyed by the row's index in the ledger, holding how far that row's dates are printed below its
  // description.
  const std::map<std::size_t, double> below(statement.dates_below.begin(), statement.dates_below.end());
  // Starts with one page, so a ledger without transactions still gives an empty table page.
  std::vector<Page> pages(1);
  double baseline = kTableTop;
  // Adding a page may move the existing ones in memory, so a Page reference taken earlier must not
  // be used after this call.
  const auto next_page = [&] {
    pages.emplace_back();
    baseline = kTableTop;
  };
  std::string heading;
  Decimal section = Decimal::from_text("0.00");
  const auto close_section = [&] {
    // Nothing is open before the first heading. Rows that come before any heading therefore get no
    // total line.
    if (heading.empty()) return;
    // The total gets its own room check and may end up alone at the top of a new page.
    if (baseline - kRowStep < kPageBottom) next_page();
    type.print(pages.back(), total_label(heading), kDetails, baseline);
    figure(pages.back(), money_text(section), kAmountRight, baseline);
    baseline -= kRowStep + kSectionGap;
  };
  for (std::size_t index = 0; index < ledger.transactions.size(); ++index) {
    const CardTransaction& row = ledger.transactions[index];
    if (!row.section_heading.empty()) {
      // Must run before `heading` and `section` are replaced, since it prints both. It also comes
      // before the page break, so the old total stays with its rows when there is room.
      close_section();
      heading = row.section_heading.front();
      section = Decimal::from_text("0.00");
      // Asks for two lines so that a heading is not left at the foot of a page without its first
      // row. At baseline 90, 90 - 26 = 64 is under 70 and breaks, though a plain row would still
      // fit.
      if (row.page_break_before || baseline - 2 * kRowStep < kPageBottom) next_page();
      type.print(pages.back(), heading, kLeft, baseline, kBody, Face::kBold);
      baseline -= kRowStep;
    } else if (row.page_break_before || baseline - kRowStep < kPageBottom) {
      // A break inside a section leaves the running total alone and does not print the heading
      // again.
      next_page();
    }
    // Signed, so a section holding one 800.00 payment totals -800.00, while the summary shows
    // payments as a positive figure.
    section += signed_amount(row);
    // Taken after the possible page breaks above, so it refers to the current last page.
    Page& page = pages.back();
    const auto dropped = below.find(index);
    // With a drop of 4 at baseline 600 the dates print at 596, while the description and amount
    // stay at 600.
    const double dates_baseline = dropped == below.end() ? baseline : baseline - dropped->second;
    type.print(page, month_day(row.transacted), kTransactionDate, dates_baseline);
    type.print(page, month_day(row.posted), kPostingDate, dates_baseline);
    // Each row needs at least one description line; front() on an empty list is undefined.
    type.print(page, row.description.front(), kDetails, baseline);
    figure(page, money_text(signed_amount(row)), kAmountRight, baseline);
    // The drop also lowers what follows: in the same example a continuation goes to 586, or the
    // next row to 583 if there is none.
    if (dropped != below.end()) baseline -= dropped->second;
    for (std::size_t line = 1; line < row.description.size(); ++line) {
      baseline -= kContinuationStep;
      type.print(page, row.description[line], kDetails, baseline);
    }
    baseline -= kRowStep;
  }
  // No heading follows the last section, so its total has to be printed here.
  close_section();
  return pages;
}

// Prints dated rows with amounts that look much like transactions but are fixed text: they do not
// come from the ledger and do not enter amex_totals.
void rewards_page(const Type& type, Page& page) {
  type.print(page, "Membership Rewards", kLeft, 720, 11, Face::kBold);
  type.print(page, "Points earned on your Card this period", kLeft, 700);
  type.print(page, "Transaction Date", kLeft, 680, kCaption);
  type.print(page, "Description", 120, 680, kCaption);
  type.print(page, "Amount ($)", 400, 680, kCaption, Face::kRegular, Align::kRight);
  type.print(page, "No. of Points", 500, 680, kCaption, Face::kRegular, Align::kRight);
  // The points add up to the total printed below, 1,235 + 61 + 412 = 1,708. That total is text as
  // well, so a changed row needs it changed by hand.
  const std::array<std::array<const char*, 4>, 3> rows = {{{"01/09/2024", "AIR CANADA 0142 MONTREAL QC", "1,234.50", "1,235"},
                                                            {"01/15/2024", "AMAZON WEB SERVICES SEATTLE WA", "61.20", "61"},
                                                            {"02/01/2024", "HOTEL GRAND VICTORIA BC", "412.00", "412"}}};
  double baseline = 666;
  for (const auto& row : rows) {
    // A date has no space to split on, so it is stored directly as one word in both text modes.
    page.words.push_back(TextItem{.text = row[0], .x = kLeft, .baseline = baseline, .size = kBody});
    type.print(page, row[1], 120, baseline);
    figure(page, row[2], 400, baseline);
    figure(page, row[3], 500, baseline);
    baseline -= kRowStep;
  }
  type.print(page, "Total points this period", 120, baseline);
  figure(page, "1,708", 500, baseline);
}

// The fee and the rates here are plain text and belong to no total.
void notice_page(const Type& type, Page& page) {
  type.print(page, "About Your Statement", kLeft, 720, 11, Face::kBold);
  type.print(page, "A fee of $25.00 is charged for each payment returned unpaid by your financial institution.", kLeft,
             700, kCaption);
  type.print(page, "Annual Interest Rates", kLeft, 680, kBody, Face::kBold);
  type.print(page, "Purchases 21.99% Cash Advances 21.99%", kLeft, 666);
  type.print(page, "Interest is charged on the average daily balance from the date each charge is posted.", kLeft,
             652, kCaption);
}

}  // namespace

// Sorts the rows into the summary's groups while keeping closing = opening - payments - other
// credits + purchases. Each row changes exactly one group and moves the closing balance by the
// same amount.
AmexTotals amex_totals(const CardLedger& ledger) {
  AmexTotals totals{.payments = Decimal::from_text("0.00"),
                    .other_credits = Decimal::from_text("0.00"),
                    .purchases = Decimal::from_text("0.00"),
                    .closing = ledger.opening};
  bool in_payments = false;
  for (const CardTransaction& row : ledger.transactions) {
    // The flag holds until the next heading; rows before any heading count as outside the payments
    // section.
    if (!row.section_heading.empty()) in_payments = row.section_heading.front() == kPayments;
    const Decimal value = signed_amount(row);
    if (in_payments) {
      // Subtracting the signed value turns a payment positive. A charge listed in this section
      // lowers the figure: 800.00 paid and 50.00 charged back gives 750.00.
      totals.payments -= value;
    } else if (row.payment) {
      // A credit outside the payments section, such as a refund among purchases, lands here rather
      // than reducing the purchases.
      totals.other_credits += row.amount;
    } else {
      totals.purchases += row.amount;
    }
    totals.closing += value;
  }
  return totals;
}

// Builds the sample ledger: one payment, then two sections of purchases. The credit limit and
// minimum payment are not set here and keep the ledger's defaults.
AmexCardStatement amex_card_ledger(AmexText text) {
  // The result is dereferenced without a check, so give it real calendar dates.
  const auto day = [](unsigned month, unsigned day_of_month) { return *make_date(2024, month, day_of_month); };
  // Leaves the payment flag, heading and page break at their defaults, so the row continues the
  // current section unless the caller changes it right after adding it.
  const auto charge = [](Date transacted, Date posted, std::vector<std::string> description, const char* figure) {
    return CardTransaction{.transacted = transacted,
                           .posted = posted,
                           .description = std::move(description),
                           .amount = Decimal::from_text(figure)};
  };
  CardLedger ledger{.period_start = day(1, 5),
                    .period_end = day(2, 4),
                    .product = "The Business Gold Rewards Card",
                    .account = "XXXX XXXXX1 23456",
                    .opening = Decimal::from_text("1000.00"),
                    .transactions = {},
                    .due_date = "Feb 29, 2024"};
  auto& rows = ledger.transactions;
  rows.push_back(CardTransaction{.transacted = day(1, 18),
                                 .posted = day(1, 18),
                                 .description = {"PAYMENT RECEIVED - THANK YOU"},
                                 .amount = Decimal::from_text("800.00"),
                                 .payment = true,
                                 .section_heading = {std::string(kPayments)}});
  // Bought before the period opened, posted inside it: dated by the posting date.
  rows.push_back(charge(day(1, 4), day(1, 6), {"OFFICE DEPOT #123 TORONTO ON"}, "84.12"));
  // Set on the row just added; rows.back() refers to another row once more are pushed.
  rows.back().section_heading = {"New Transactions for JANE SAMPLE"};
  rows.push_back(
      charge(day(1, 8), day(1, 9), {"AIR CANADA 0142 MONTREAL QC", "PASSENGER TICKET 0142345678901"}, "1234.50"));
  // A foreign purchase prints its original figure on a continuation line.
  rows.push_back(charge(day(1, 12), day(1, 15), {"AMAZON WEB SERVICES SEATTLE WA", "UNITED STATES DOLLAR 45.00 @ 1.3600"},
                        "61.20"));
  rows.push_back(charge(day(1, 20), day(1, 22), {"STAPLES 4411 OTTAWA ON"}, "17.89"));
  rows.push_back(charge(day(1, 25), day(1, 26), {"ROGERS WIRELESS"}, "95.00"));
  rows.push_back(charge(day(1, 30), day(2, 1), {"HOTEL GRAND VICTORIA BC", "ROOM 1204 2 NIGHTS"}, "412.00"));
  // Forces a page break in the middle of a section, so its total of 1974.86 covers rows on two
  // pages.
  rows.back().page_break_before = true;
  rows.push_back(charge(day(2, 2), day(2, 3), {"SHELL C09876 CALGARY AB"}, "70.15"));
  rows.push_back(charge(day(1, 10), day(1, 11), {"UBER CANADA TORONTO ON"}, "23.45"));
  // Starts a second purchase section, totalling 32.20. Its dates go back to January after a
  // February row, so dates rise within a section but not over the whole table.
  rows.back().section_heading = {"New Transactions for JOHN SAMPLE"};
  rows.push_back(charge(day(1, 28), day(1, 29), {"TIM HORTONS #4410 OTTAWA ON"}, "8.75"));
  return AmexCardStatement{.ledger = std::move(ledger), .text = text};
}

Document amex_card_statement(const AmexCardStatement& statement) {
  const Type type{.text = statement.text};
  const CardLedger& ledger = statement.ledger;
  std::vector<Page> pages(1);
  summary_page(type, pages.front(), ledger, amex_totals(ledger));
  // table_pages fills the rows alone. The header and captions are added afterwards, so on these
  // pages they come later in the word list than the rows.
  for (Page& page : table_pages(type, statement)) {
    page_header(type, page, ledger);
    caption_line(type, page);
    pages.push_back(std::move(page));
  }
  pages.emplace_back();
  page_header(type, pages.back(), ledger);
  rewards_page(type, pages.back());
  pages.emplace_back();
  page_header(type, pages.back(), ledger);
  notice_page(type, pages.back());
  // The extra lines share one page at a step of 10, with no page break, so the list has to fit
  // below 720.
  if (!statement.after_notice.empty()) {
    pages.emplace_back();
    page_header(type, pages.back(), ledger);
    double baseline = 720;
    for (const std::string& line : statement.after_notice) {
      type.print(pages.back(), line, kLeft, baseline, kCaption);
      baseline -= 10;
    }
  }
  // Runs after the last page is added because each label needs the final count. The sample ledger
  // with no extra lines gives five pages, "Page 1 of 5" to "Page 5 of 5".
  for (std::size_t index = 0; index < pages.size(); ++index) {
    type.print(pages[index], "Page " + std::to_string(index + 1) + " of " + std::to_string(pages.size()), kRightFigure,
               30, kCaption, Face::kRegular, Align::kRight);
  }
  return Document{.pages = std::move(pages)};
}

}  // namespace cw::fixture
