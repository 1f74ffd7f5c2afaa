/*
 * Builds credit card statements page by page from a ledger, in one of two layouts picked by its
 * generation. The default layout has a summary page, table pages and a notice page; the g2 layout
 * puts its panel and the first table rows on one page and sets their text as whole boxes. Table
 * helpers take a baseline and return the one for the next line, so they must be called in printed
 * order, top to bottom. Panel figures and subtotals are summed from the same rows, and page
 * numbers go on last, once the pages are in place.
 */
#include "tests/support/fixture_bmo_card.h"

#include <algorithm>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kCaption = 7.0;
constexpr double kRowStep = 13.0;
// Smaller than the row step, so a wrapped description line sits closer to its own row than the
// next row does.
constexpr double kWrapStep = 10.0;
// The summary panel's columns, all left of 0.6 of the page width.
constexpr double kPanelLabel = 48.0;
constexpr double kPanelOperator = 290.0;
constexpr double kPanelFigure = 345.0;
constexpr double kRight = 390.0;
constexpr double kRightFigure = 564.0;
// The table's columns.
constexpr double kTransDate = 40.0;
constexpr double kPostDate = 88.0;
constexpr double kDescription = 140.0;
constexpr double kAmountRight = 560.0;

void marker(Page& page, int number, int count) {
  phrase(page, "Page " + std::to_string(number) + " of " + std::to_string(count), 306, 30, kCaption, Align::kCenter);
}

// Figures are summed as written, with no sign applied; callers subtract the credits themselves.
// bmo_card_ledger gives credits of 250.00 + 24.15 + 250.00 = 524.15, the refund included, and
// charges of 993.71.
Decimal total(const BmoCardLedger& ledger, bool credits) {
  Decimal sum;
  for (const auto& rows : ledger.pages)
    for (const BmoCardRow& row : rows)
      if (row.credit == credits) sum = sum + amount_of(row.figure);
  return sum;
}

void summary_page(Page& page, const BmoCardLedger& ledger) {
  phrase(page, "BMO", 40, 752, 16, Align::kLeft, Face::kBold);
  phrase(page, "BMO Mastercard for Business", 40, 730, 10, Align::kLeft, Face::kBold);
  phrase(page, "Card number: " + ledger.card_number, kRight, 752, kBody);
  phrase(page, "Statement date " + ledger.closing_date, kRight, 738, kBody);
  phrase(page, "Statement period", kRight, 716, kBody);
  phrase(page, ledger.period, kRight, 706, kBody);
  phrase(page, ledger.holder, kRight, 690, kBody);

  phrase(page, "Summary of your account", kPanelLabel, 670, 10, Align::kLeft, Face::kBold);
  const Decimal payments = total(ledger, true);
  struct PanelLine {
    std::string label;
    std::string op;
    std::string value;
  };
  // Charges are summed by kind, so giving a row another of these four kinds moves its amount to
  // another panel line and leaves the total balance as it was.
  const auto charges = [&](BmoCharge charge) { return printed_amount(bmo_card_charges(ledger, charge)); };
  // Labels double as keys for absent_lines, so an entry there must match the full text, date
  // included, and the fees line goes by whatever fees_label holds.
  const std::vector<PanelLine> panel = {
      {"Previous balance, Sept. 4, 2024", "", ledger.opening},
      {"Payments and credits", "-", printed_amount(payments)},
      {"Purchases and other charges", "+", charges(BmoCharge::kPurchase)},
      {"Cash advances", "+", charges(BmoCharge::kCashAdvance)},
      {"Interest charges", "+", charges(BmoCharge::kInterest)},
      {ledger.fees_label, "+", charges(BmoCharge::kFee)},
      {"Total balance", "", printed_amount(bmo_card_closing(ledger), "CR")},
  };
  double y = 650;
  for (const PanelLine& line : panel) {
    // A left-out line takes no space, because y moves down after a printed line and not here. Its
    // amount still counts in the total balance.
    if (std::find(ledger.absent_lines.begin(), ledger.absent_lines.end(), line.label) != ledger.absent_lines.end()) {
      continue;
    }
    phrase(page, line.label, kPanelLabel, y, kBody);
    if (!line.op.empty()) phrase(page, line.op, kPanelOperator, y, kBody);
    amount(page, line.value, kPanelFigure, y, kBody);
    y -= 14;
  }

  // The credit box and the rewards box, right of the panel.
  const double credit_box = 650 - ledger.credit_box_drop;
  // With no drop, the four lines of this box fall on the panel's first four baselines, 650 down to
  // 608. A drop moves the whole box together and takes it off them.
  phrase(page, "Credit limit", kRight, credit_box, kBody);
  amount(page, "$5,000.00", kRightFigure, credit_box, kBody);
  phrase(page, "Available credit", kRight, credit_box - 14, kBody);
  amount(page, "$3,765.44", kRightFigure, credit_box - 14, kBody);
  phrase(page, "Minimum payment due", kRight, credit_box - 28, kBody);
  amount(page, "$10.00", kRightFigure, credit_box - 28, kBody);
  phrase(page, "Payment due date Oct. 29, 2024", kRight, credit_box - 42, kBody);
  phrase(page, "BMO Rewards", kRight, 573, kBody, Align::kLeft, Face::kBold);
  phrase(page, "Rewards points this period", kRight, 559, kBody);
  // With a gap set, the figure starts that many points after the label's measured end. Otherwise
  // it goes to the box's right edge, well away from its label. Both rewards lines, at 573 and 559,
  // fall between panel baselines.
  if (ledger.rewards_figure_gap) {
    phrase(page, "$12.50",
           kRight + text_width("Rewards points this period", kBody, Face::kRegular) + *ledger.rewards_figure_gap, 559,
           kBody);
  } else {
    amount(page, "$12.50", kRightFigure, 559, kBody);
  }

  // The interest box, below the panel.
  phrase(page, "Interest rates", kPanelLabel, 520, kBody, Align::kLeft, Face::kBold);
  // Every interest charge is on purchases.
  phrase(page, "Purchases 19.9900%", kPanelLabel, 506, kBody);
  // The purchases line and the total below it print the same sum as the panel's interest line, so
  // the three agree for any ledger.
  amount(page, charges(BmoCharge::kInterest), kPanelFigure, 506, kBody);
  phrase(page, "Cash advances 22.9900%", kPanelLabel, 492, kBody);
  amount(page, "0.00", kPanelFigure, 492, kBody);
  phrase(page, "Total interest charges", kPanelLabel, 478, kBody);
  amount(page, charges(BmoCharge::kInterest), kPanelFigure, 478, kBody);

  // The payment stub, which alone names the bank in full.
  phrase(page, "Bank of Montreal", 40, 150, kBody, Align::kLeft, Face::kBold);
  phrase(page, "New balance", kRight, 150, kBody);
  // Repeats the panel's closing balance from the same function, with a dollar sign in front.
  amount(page, "$" + printed_amount(bmo_card_closing(ledger), "CR"), kRightFigure, 150, kBody);
  phrase(page, "Minimum payment due", kRight, 136, kBody);
  amount(page, "$10.00", kRightFigure, 136, kBody);
  phrase(page, "Amount enclosed", kRight, 122, kBody);
}

// The captions take two lines, with the description and amount captions on the lower one. The
// result is the first row's baseline, 25 points below top: 702 on the first table page gives 677.
double caption_lines(Page& page, double top) {
  phrase(page, "TRANS", kTransDate, top, kCaption);
  phrase(page, "POSTING", kPostDate, top, kCaption);
  const double y = top - 9;
  phrase(page, "DATE", kTransDate, y, kCaption);
  phrase(page, "DATE", kPostDate, y, kCaption);
  phrase(page, "DESCRIPTION", kDescription, y, kCaption);
  phrase(page, "AMOUNT($)", kAmountRight, y, kCaption, Align::kRight);
  return y - 16;
}

// Dates and figure stand on the first description line, and further lines step down under it. The
// description needs at least one line, since front() is taken unchecked. A two-line row at 625
// puts its second line at 615 and returns 602.
double table_row(Page& page, const BmoCardLedger& ledger, const BmoCardRow& row, double y) {
  phrase(page, row.transacted, kTransDate, y, kBody);
  phrase(page, row.posted, kPostDate, y, kBody);
  phrase(page, row.description.front(), kDescription, y, kBody);
  amount(page, row.figure, kAmountRight, y, kBody);
  if (row.credit) {
    // CR is an item of its own to the right of the amount column, so the figure keeps its edge.
    // Without a cr_gap it stands one blank away.
    const double gap = ledger.cr_gap.value_or(text_width(" ", kBody, Face::kRegular));
    page.words.push_back(TextItem{.text = "CR", .x = kAmountRight + gap, .baseline = y, .size = kBody});
  }
  for (std::size_t i = 1; i < row.description.size(); ++i) {
    y -= kWrapStep;
    phrase(page, row.description[i], kDescription, y, kBody);
  }
  return y - kRowStep;
}

// A card's subtotal, its credit "CR" glued or a blank apart as the ledger says.
void subtotal_line(Page& page, const BmoCardLedger& ledger, const std::string& holder, const Decimal& subtotal,
                   double y) {
  phrase(page, "Subtotal for " + holder, kDescription, y, kBody);
  // The suffix is set apart when the ledger asks for it and the subtotal is below zero; in the
  // other cases one amount call prints the whole figure.
  if (!ledger.subtotal_cr_apart || !subtotal.is_negative()) {
    amount(page, printed_amount(subtotal, "CR"), kAmountRight, y, kBody);
    return;
  }
  amount(page, printed_amount(subtotal, ""), kAmountRight, y, kBody);
  page.words.push_back(
      TextItem{.text = "CR", .x = kAmountRight + text_width(" ", kBody, Face::kRegular), .baseline = y, .size = kBody});
}

// Both layouts use this page. Its dollar amounts and rate are sample prose, tied to no row and no
// total.
Page notice_page() {
  Page page;
  phrase(page, "Important information about your BMO Mastercard account", 40, 752, 10, Align::kLeft, Face::kBold);
  phrase(page, "Interest is charged from the posting date. For example, on a balance of $1,000.00 at", 40, 730, kBody);
  phrase(page, "19.99% for 30 days the interest would be about $16.43. Payments received after 5 p.m.", 40, 719, kBody);
  phrase(page, "are credited the next business day. Call 1-800-555-0199 with any question.", 40, 708, kBody);
  return page;
}

// One recognised box.
void box(Page& page, const std::string& text, double x, double baseline, double size = kBody,
         Align align = Align::kLeft) {
  // The text stays one item however many words it has, so a label and its value share an item when
  // they are joined before the call.
  page.words.push_back(TextItem{.text = text, .x = x, .baseline = baseline, .size = size, .align = align});
}

// The g2 panel stands at the right of the page, with figures ending at 580. The g2 table below it
// uses the same column constants as the default layout.
constexpr double kG2Label = 362.0;
constexpr double kG2Operator = 520.0;
constexpr double kG2Figure = 580.0;

void g2_panel_page(Page& page, const BmoCardLedger& ledger) {
  box(page, "BMO", 40, 752, 16);
  box(page, "BMO Mastercard for Business", 40, 730, 10);
  box(page, "Card number: " + ledger.card_number, 40, 714);
  box(page, "Statement Date", 40, 700);
  box(page, ledger.closing_date, 120, 700);
  box(page, "Rewards earned this period", 40, 660);
  box(page, "$4.10", 300, 660, kBody, Align::kRight);
  const Decimal payments = total(ledger, true);
  // All charges go into the purchases line, whatever their kind, and the three lines after it
  // print fixed zeros. The bmo_card_g2_ledger rows give 84.37 + 612.90 + 129.99 + 95.40 = 922.66.
  const Decimal charges = total(ledger, false);
  struct PanelLine {
    std::string label;
    std::string op;
    std::string value;
  };
  const std::vector<PanelLine> panel = {
      {"Previous total balance, Dec. 7, 2024", "", ledger.opening},
      {"Payments and credits", "-", printed_amount(payments)},
      {"Purchases and other charges", "+", printed_amount(charges)},
      {"Cash advances", "+", "0.00"},
      {"Interest charges", "+", "0.00"},
      {"Fees", "+", "0.00"},
      {"New Balance " + ledger.closing_date, "", printed_amount(bmo_card_closing(ledger))},
  };
  double y = 686;
  for (const PanelLine& line : panel) {
    box(page, line.label, kG2Label, y);
    // Boxed, the operator and figure form one item such as "- $250.00"; otherwise they are two
    // items and the dollar sign is left out. The two balance lines have no operator and take the
    // second branch either way.
    if (!line.op.empty() && ledger.g2_operator_boxed) {
      box(page, line.op + " $" + line.value, kG2Figure, y, kBody, Align::kRight);
    } else {
      if (!line.op.empty()) box(page, line.op, kG2Operator, y);
      box(page, line.value, kG2Figure, y, kBody, Align::kRight);
    }
    y -= 14;
  }
  box(page, "Credit limit", kG2Label, 580);
  box(page, "$5,000.00", kG2Figure, 580, kBody, Align::kRight);
  box(page, "Minimum Payment Due", kG2Label, 566);
  box(page, "$10.00", kG2Figure, 566, kBody, Align::kRight);
  box(page, "Payment Due Date Feb. 1, 2025", kG2Label, 552);
}

// Unlike in caption_lines, the amount caption is on the upper line, and two captions are spelled
// differently. The drop to the first row is the same 25 points.
double g2_caption_lines(Page& page, double top) {
  box(page, "TRANS", kTransDate, top, kCaption);
  box(page, "POSTING", kPostDate, top, kCaption);
  box(page, "AMOUNT (S)", kAmountRight, top, kCaption, Align::kRight);
  const double y = top - 9;
  box(page, "DATE", kTransDate, y, kCaption);
  box(page, "DATE", kPostDate, y, kCaption);
  box(page, "DESCR1PTION", kDescription, y, kCaption);
  return y - 16;
}

double g2_row(Page& page, const BmoCardRow& row, double y) {
  // Both dates share one item here, where table_row places them in separate columns.
  box(page, row.transacted + " " + row.posted, kTransDate, y);
  box(page, row.description.front(), kDescription, y);
  // CR is part of the figure's item, so the right edge moves out 13 points to 573 to make room for
  // it. That keeps the digits near the column edge at 560.
  box(page, row.credit ? row.figure + " CR" : row.figure, kAmountRight + (row.credit ? 13.0 : 0.0), y, kBody,
      Align::kRight);
  for (std::size_t i = 1; i < row.description.size(); ++i) {
    y -= kWrapStep;
    box(page, row.description[i], kDescription, y);
  }
  return y - kRowStep;
}

Document g2_statement(const BmoCardLedger& ledger) {
  // The panel shares the first table page, so the notice is the one extra page. A ledger without
  // pages gives the notice alone, as the panel is drawn inside the loop.
  const int count = static_cast<int>(ledger.pages.size()) + 1;
  Document document;
  // Runs across all table pages without a reset, since this layout does not look at second_card.
  // The bmo_card_g2_ledger rows end at 922.66 - 250.00 = 672.66.
  Decimal subtotal;
  for (std::size_t p = 0; p < ledger.pages.size(); ++p) {
    Page page;
    double y = 740;
    if (p == 0) {
      g2_panel_page(page, ledger);
      box(page, "PERIOD COVERED BY THIS STATEMENT", 40, 520, kCaption);
      box(page, ledger.period, 40, 509);
      // The table starts under the panel on this page: captions at 492 put the first row at 467,
      // against 697 on later pages.
      y = 492;
    } else {
      box(page, "Card number: " + ledger.card_number + " " + ledger.holder, 40, y);
      y -= 18;
    }
    y = g2_caption_lines(page, y);
    for (const BmoCardRow& row : ledger.pages[p]) {
      y = g2_row(page, row, y);
      subtotal = row.credit ? subtotal - amount_of(row.figure) : subtotal + amount_of(row.figure);
    }
    if (p + 1 < ledger.pages.size()) {
      // p counts from zero and table pages start at page 1, so the current page is p + 1 and the
      // next one p + 2.
      box(page, "Continued on page " + std::to_string(p + 2), 420, y);
    } else {
      box(page, "Subtotal for " + ledger.holder, kDescription, y);
      // The ledger's flag changes just the blank before CR; figure and suffix stay in one item
      // either way.
      box(page, printed_amount(subtotal, ledger.subtotal_cr_apart ? " CR" : "CR"), kAmountRight, y, kBody,
          Align::kRight);
    }
    document.pages.push_back(page);
  }
  document.pages.push_back(notice_page());
  for (int n = 0; n < count; ++n)
    box(document.pages[static_cast<std::size_t>(n)], "Page " + std::to_string(n + 1) + " of " + std::to_string(count),
        306, 30, kCaption, Align::kCenter);
  return document;
}

}  // namespace

// The generation set here is what sends bmo_card_statement to the g2 layout. The second page's
// first row has a two-line description, which exercises the wrap step.
BmoCardLedger bmo_card_g2_ledger() {
  BmoCardLedger ledger;
  ledger.generation = "g2";
  ledger.period = "Dec. 8, 2024 - Jan. 7, 2025";
  ledger.closing_date = "Jan. 7, 2025";
  ledger.pages = {
      {
          {"Dec. 9", "Dec. 10", {"PAYMENT RECEIVED - THANK YOU"}, "250.00", true},
          {"Dec. 12", "Dec. 13", {"STAPLES STORE 123 TORONTO ON"}, "84.37"},
          {"Dec. 20", "Dec. 23", {"AIR CANADA 0142 WINNIPEG MB"}, "612.90"},
      },
      {
          {"Dec. 28", "Dec. 30", {"AMAZON.CA MARKETPLACE", "AMZN.COM/BILL ON"}, "129.99"},
          {"Jan. 5", "Jan. 7", {"BELL CANADA ONLINE MONTREAL QC"}, "95.40"},
      },
  };
  return ledger;
}

// Credit rows are passed over even if their kind matches, so a refund lowers no charge line; it
// counts under payments and credits instead.
Decimal bmo_card_charges(const BmoCardLedger& ledger, BmoCharge charge) {
  Decimal sum;
  for (const auto& rows : ledger.pages)
    for (const BmoCardRow& row : rows)
      if (!row.credit && row.charge == charge) sum = sum + amount_of(row.figure);
  return sum;
}

// Credits lower what is owed and charges raise it, so a result below zero is a balance in the
// holder's favour.
Decimal bmo_card_closing(const BmoCardLedger& ledger) {
  return amount_of(ledger.opening) - total(ledger, true) + total(ledger, false);
}

// Each inner list is one table page. Page 1 nets 898.31 - 250.00 = 648.31 and page 2 nets 95.40 -
// 274.15 = -178.75, so a single card's subtotal is 469.56, while a second card taking page 2 ends
// in credit.
BmoCardLedger bmo_card_ledger() {
  BmoCardLedger ledger;
  ledger.pages = {
      {
          {"Sept. 6", "Sept. 9", {"PAYMENT RECEIVED - THANK YOU"}, "250.00", true},
          {"Sept. 8", "Sept. 10", {"STAPLES STORE 123 TORONTO ON"}, "84.37"},
          {"Sept. 12", "Sept. 13", {"AIR CANADA 0142 WINNIPEG MB"}, "612.90"},
          {"Sept. 15", "Sept. 16", {"SHELL C45321 OTTAWA ON"}, "71.05"},
          {"Sept. 20", "Sept. 23", {"AMAZON.CA MARKETPLACE", "AMZN.COM/BILL ON"}, "129.99"},
      },
      {
          {"Sept. 28", "Sept. 30", {"REFUND STAPLES STORE 123"}, "24.15", true},
          {"Oct. 1", "Oct. 2", {"BELL CANADA ONLINE MONTREAL QC"}, "95.40"},
          {"Oct. 3", "Oct. 4", {"PAYMENT RECEIVED - THANK YOU"}, "250.00", true},
      },
  };
  return ledger;
}

Document bmo_card_statement(const BmoCardLedger& ledger) {
  if (ledger.generation == "g2") return g2_statement(ledger);
  // The two extra pages are the summary and the notice, wherever the notice goes. The numbering
  // loop at the end indexes pages by this count, so it must match the pages pushed.
  const int count = static_cast<int>(ledger.pages.size()) + 2;
  Document document;
  Page first;
  summary_page(first, ledger);
  document.pages.push_back(first);
  if (ledger.notice_first) document.pages.push_back(notice_page());
  Decimal subtotal;
  for (std::size_t p = 0; p < ledger.pages.size(); ++p) {
    Page page;
    double y = 740;
    if (p == 0) {
      phrase(page, "Transactions since your last statement", 40, y, 10, Align::kLeft, Face::kBold);
      y -= 20;
    }
    const bool last = p + 1 == ledger.pages.size();
    // The second card gets the last table page alone, and just when an earlier one exists for the
    // first card. With a single table page the setting has no effect.
    const bool second = last && ledger.second_card && p > 0;
    const std::string& holder = second ? ledger.second_card->second : ledger.holder;
    phrase(page, "Card number: " + (second ? ledger.second_card->first : ledger.card_number) + " " + holder, 40, y,
           kBody);
    y = caption_lines(page, y - 18);
    // Starts the second card from zero, so its subtotal leaves out the first card's rows. With one
    // card the sum carries on over the page break.
    if (second) subtotal = Decimal();
    for (const BmoCardRow& row : ledger.pages[p]) {
      y = table_row(page, ledger, row, y);
      subtotal = row.credit ? subtotal - amount_of(row.figure) : subtotal + amount_of(row.figure);
    }
    // True on the next-to-last table page, where the subtotal takes the place of the "Continued on
    // page" line. With three table pages the first card covers two and closes on the second.
    if (!last && ledger.second_card && p + 2 == ledger.pages.size()) {
      // The first card closes here; the second card's rows follow on the next page.
      subtotal_line(page, ledger, ledger.holder, subtotal, y);
    } else if (!last) {
      // The current page is not pushed yet, so it will be number size + 1 and the next one size +
      // 2. Counting pushed pages takes in an early notice: the first table page then points to
      // page 4 instead of 3.
      phrase(page, "Continued on page " + std::to_string(document.pages.size() + 2), 420, y, kBody);
    } else {
      subtotal_line(page, ledger, holder, subtotal, y);
      if (ledger.earned_block) {
        // The block starts 30 points under the subtotal and lines its figures up with the table's
        // amount column, but they are fixed samples that enter no total.
        y -= 30;
        phrase(page, "Cash back earned this period", 40, y, kBody, Align::kLeft, Face::kBold);
        phrase(page, "Amount earned", kAmountRight, y, kBody, Align::kRight);
        for (const auto& [category, earned] : std::vector<std::pair<std::string, std::string>>{
                 {"Groceries", "3.12"}, {"Recurring bills", "1.40"}, {"All other purchases", "0.88"}}) {
          y -= 12;
          phrase(page, category, 40, y, kBody);
          amount(page, earned, kAmountRight, y, kBody);
        }
      }
    }
    document.pages.push_back(page);
  }
  if (!ledger.notice_first) document.pages.push_back(notice_page());
  // Numbers go on after the notice has its final place, so they follow the printed order in both
  // arrangements.
  for (int n = 0; n < count; ++n) marker(document.pages[static_cast<std::size_t>(n)], n + 1, count);
  return document;
}

}  // namespace cw::fixture
