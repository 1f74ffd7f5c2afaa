/*
 * Supplies a sample ledger and turns a ledger into a business statement: a summary on page 1 and a
 * transaction table that runs on over later pages. The layout function fixes the column edges, the
 * captions and the wording, and hands over two callbacks, one for page headings and one for the
 * closing lines. account_statement takes that layout with the ledger and gives back the pages,
 * from which the statement function strips the later caption lines if the ledger asks for it.
 * Summary figures are added up from the ledger's rows, so edited rows carry through to them.
 */
#include "tests/support/fixture_bmo_business.h"

#include <algorithm>
#include <vector>

#include "tests/support/fixture_metrics.h"

namespace cw::fixture {
namespace {

// Column anchors in points: dates and descriptions left-aligned, figures right.
constexpr double kDateX = 50.0;
constexpr double kDescriptionX = 100.0;
constexpr double kDebitRight = 400.0;
constexpr double kCreditRight = 480.0;
constexpr double kBalanceRight = 560.0;
// Page 1 sets its captions low, under the summary block; later pages have headings at 750 and 720,
// so their captions can sit at 700.
constexpr double kFirstHeaderY = 548.0;
constexpr double kLaterHeaderY = 700.0;
constexpr double kLineStep = 12.0;
constexpr double kTextSize = 8.0;
constexpr double kCaptionSize = 7.0;
// The summary's caption edges: opening, debits, credits; the closing caption ends at the balance edge.
constexpr double kSummaryEdges[] = {260.0, 340.0, 420.0, kBalanceRight};
constexpr double kSummaryCaptionY = 616.0;
constexpr double kProductY = 605.0;
constexpr double kAccountY = 594.0;

// The words of `text` set so that the last ends at `x1`.
void right_words(PageOut& out, const std::string& text, double x1, double baseline, double size) {
  // The width is measured in the regular face at the same size, so a caption set in another face
  // would miss the edge.
  out.spaced(text, x1 - text_width(text, size, Face::kRegular), baseline, size);
}

// A heading's words in bold, one space apart.
void bold(PageOut& out, const std::string& text, double x, double baseline, double size) {
  const double space = text_width(" ", size, Face::kBold);
  std::size_t start = 0;
  while (start < text.size()) {
    // After the last space find gives npos, which min turns into the text's end; start then moves
    // past the end and stops the loop. Words must be one space apart, as two spaces in a row would
    // push an empty word.
    const std::size_t stop = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, stop - start);
    out.page.words.push_back(TextItem{.text = word, .x = x, .baseline = baseline, .size = size, .face = Face::kBold});
    x += text_width(word, size, Face::kBold) + space;
    start = stop + 1;
  }
}

// The credit flag alone decides which total an entry joins. The sample ledger gives debits of
// 1,218.09 + 7,845.55 = 9,063.64 and credits of 4,700.00 + 2,077.24 = 6,777.24.
PageTotals totals_of(const AccountLedger& ledger) {
  PageTotals totals;
  for (const auto& page : ledger.pages) {
    for (const AccountEntry& entry : page) {
      if (entry.credit) {
        totals.credit_total += amount_of(entry.amount);
      } else {
        totals.debit_total += amount_of(entry.amount);
      }
    }
  }
  return totals;
}

// Figures are matched to the summary edges by position: opening, debits, credits, closing. There
// are four edges, so a fifth figure would read past the array.
void account_line(PageOut& out, const std::string& number, double y, const std::vector<std::string>& figures) {
  out.spaced(number, kDateX, y, kTextSize);
  for (std::size_t index = 0; index < figures.size(); ++index) {
    out.words({right(figures[index], kSummaryEdges[index], y, kTextSize)});
  }
}

void first_page(const BmoBusinessLedger& ledger, PageOut& out) {
  bold(out, "Business Banking statement", kDateX, 740, 14);
  out.spaced("For the period ending " + ledger.period_end, kDateX, 722, 9);
  out.spaced("Your branch", 420, 740, kTextSize);
  out.spaced("100 King St W", 420, 730, kTextSize);
  out.spaced("Toronto ON M5X 1A1", 420, 720, kTextSize);
  out.words({left(ledger.web_address, 420, 710, kTextSize)});
  out.spaced("NORTHWIND TRADING LTD", kDateX, 690, kTextSize);
  out.spaced("55 Queen St E Unit 4", kDateX, 680, kTextSize);
  out.spaced("Toronto ON M5C 1R6", kDateX, 670, kTextSize);

  bold(out, "Summary of account", kDateX, 640, 11);
  out.spaced("Account", kDateX, kSummaryCaptionY, kCaptionSize);
  right_words(out, "Opening balance ($)", kSummaryEdges[0], kSummaryCaptionY, kCaptionSize);
  right_words(out, "Total debits ($)", kSummaryEdges[1], kSummaryCaptionY, kCaptionSize);
  right_words(out, "Total credits ($)", kSummaryEdges[2], kSummaryCaptionY, kCaptionSize);
  right_words(out, "Closing balance on " + ledger.closing_caption, kSummaryEdges[3], kSummaryCaptionY, kCaptionSize);

  const PageTotals totals = totals_of(ledger);
  const Decimal opening = amount_of(ledger.opening);
  // For the sample ledger this is 12,450.00 - 9,063.64 + 6,777.24 = 10,163.60. Opening and closing
  // may be overdrawn, so they are printed with the ledger's suffix; the two totals are not.
  const Decimal closing = opening - totals.debit_total + totals.credit_total;
  out.spaced("Business Account", kDateX, kProductY, kTextSize);
  account_line(out, "# 1234 5678-901", kAccountY,
               {printed_amount(opening, ledger.negative_suffix), printed_amount(totals.debit_total),
                printed_amount(totals.credit_total), printed_amount(closing, ledger.negative_suffix)});
  // The second account's figures are fixed zeros and take no part in the ledger's sums.
  if (ledger.second_account) {
    out.spaced("Business Account", kDateX, kAccountY - 14, kTextSize);
    account_line(out, "# 1234 5678-902", kAccountY - 24, {"0.00", "0.00", "0.00", "0.00"});
  }
  const double details_y = ledger.second_account ? kAccountY - 44 : 566;
  bold(out, "Transaction details", kDateX, details_y, 11);
}

void later_page(PageOut& out, std::size_t index, std::size_t count) {
  bold(out, "Business Banking statement", kDateX, 750, 9);
  out.spaced("Page " + std::to_string(index + 1) + " of " + std::to_string(count), 520, 750, kTextSize);
  bold(out, "Transaction details", kDateX, 720, 11);
}

// Captions are set on a scratch page with the same helpers as the printed text, and just the words
// are kept. They carry page 1's baseline; the layout's page_header_y holds the one for later
// pages.
std::vector<TextItem> table_captions() {
  PageOut out;
  out.spaced("Date", kDateX, kFirstHeaderY, kCaptionSize);
  out.spaced("Description", kDescriptionX, kFirstHeaderY, kCaptionSize);
  right_words(out, "Amounts debited ($)", kDebitRight, kFirstHeaderY, kCaptionSize);
  right_words(out, "Amounts credited ($)", kCreditRight, kFirstHeaderY, kCaptionSize);
  right_words(out, "Balance ($)", kBalanceRight, kFirstHeaderY, kCaptionSize);
  return out.page.words;
}

}  // namespace

// Both callbacks hold a reference to the ledger, so it must outlive the returned layout; a layout
// built from a temporary ledger would be left with dangling references.
AccountLayout bmo_business_layout(const BmoBusinessLedger& ledger) {
  AccountLayout layout{
      .text_size = kTextSize,
      .header_y = kFirstHeaderY,
      .line_step = kLineStep,
      .captions = table_captions(),
      .description_x = kDescriptionX,
      .debit_right = kDebitRight,
      .credit_right = kCreditRight,
      .date_x = kDateX,
      .balance_right = kBalanceRight,
      // Exchange detail wraps under the description, not indented.
      .continuation_indent = 0.0,
      .forward_caption = {"Opening", "balance"},
      .forward_date = ledger.opening_date,
      .forward_each_page = ledger.opening_each_page,
      .negative_suffix = ledger.negative_suffix,
      .word_by_word = true,
      .balance_each_row = true,
      .page_header_y = {kFirstHeaderY, kLaterHeaderY},
  };
  layout.heading = [&ledger](PageOut& out, std::size_t index, std::size_t count) {
    // index counts from zero. Page 1 shows its number when the ledger asks for it, while
    // later_page prints one regardless.
    if (index == 0) {
      first_page(ledger, out);
      if (ledger.first_page_number) out.spaced("Page 1 of " + std::to_string(count), 520, 750, kTextSize);
    } else {
      later_page(out, index, count);
    }
  };
  layout.statement_end = [&ledger](PageOut& out, double y, const PageTotals& totals, const Decimal&) {
    // The closing row prints the totals passed in and has no balance figure. The notice 30 points
    // further down holds a money amount that belongs to no transaction.
    y -= kLineStep;
    out.spaced(ledger.closing_date, kDateX, y, kTextSize);
    out.spaced("Closing totals", kDescriptionX, y, kTextSize);
    out.words({right(printed_amount(totals.debit_total), kDebitRight, y, kTextSize),
               right(printed_amount(totals.credit_total), kCreditRight, y, kTextSize)});
    y -= kLineStep * 2.5;
    out.spaced("Overdraft protection is available for a fee of $5.00 per month.", kDateX, y, kTextSize);
  };
  return layout;
}

// The exchange detail on the Dec 27 row multiplies out to the row's amount, 100.00 x 1.3512 =
// 135.12, so change those figures together. Row dates carry no year, and the rows cross from
// December to January at the page break.
BmoBusinessLedger bmo_business_ledger() {
  BmoBusinessLedger ledger;
  ledger.opening = "12,450.00";
  ledger.pages = {
      {
          {.date = "Dec 18", .description = "Deposit", .amount = "3,200.00", .credit = true},
          {.date = "Dec 20", .description = "Cheque 201", .amount = "845.60"},
          {.date = "Dec 22", .description = "Online bill payment HYDRO ONE", .amount = "212.37"},
          {.date = "Dec 27",
           .description = "POS purchase ACME SUPPLY CO",
           .amount = "135.12",
           .continuation = "USD $100.00 @ 1.3512 = $135.12"},
          {.date = "Dec 28", .description = "E-Transfer received", .amount = "1,500.00", .credit = true},
          {.date = "Dec 29", .description = "Service charge", .amount = "25.00"},
      },
      {
          {.date = "Jan 02", .description = "Payroll", .amount = "4,310.55"},
          {.date = "Jan 05", .description = "Deposit", .amount = "2,075.40", .credit = true},
          {.date = "Jan 09", .description = "Pre-authorized debit RENT", .amount = "3,500.00"},
          {.date = "Jan 12", .description = "Interest", .amount = "1.84", .credit = true},
          {.date = "Jan 15", .description = "Monthly plan fee", .amount = "35.00"},
      },
  };
  return ledger;
}

Document bmo_business_statement(const BmoBusinessLedger& ledger) {
  Document document = account_statement(bmo_business_layout(ledger), ledger);
  if (!ledger.later_captions) {
    // The loop starts at the second page, so page 1 keeps its captions. Words are picked by exact
    // equality with the baseline constant given to the layout, so anything else set at 700 on a
    // later page would go too; the heading lines at 750 and 720 are clear of it.
    for (std::size_t page = 1; page < document.pages.size(); ++page) {
      std::erase_if(document.pages[page].words,
                    [](const TextItem& word) { return word.baseline == kLaterHeaderY; });
    }
  }
  return document;
}

}  // namespace cw::fixture
