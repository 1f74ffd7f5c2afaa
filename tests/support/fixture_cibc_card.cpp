/*
 * Lays out a card ledger as statement pages and builds two sample ledgers to feed it. The totals
 * are summed from the ledger's entries, so changing one row moves its table, the summary panel and
 * the closing balance together. Control runs from cibc_card_statement: the first page at fixed
 * positions, then payments and charges, then interest and the spend report, with page numbers
 * last. The table helpers hand a falling baseline y from one to the next, and what the returned y
 * stands for differs between them. Entries are picked out by kind, so kinds may be mixed in the
 * list, while rows of one kind print in list order.
 */
#include "tests/support/fixture_cibc_card.h"

#include <algorithm>
#include <array>
#include <map>

#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

// Positions and sizes are in points, and y falls as the print moves down the page. The Right
// constants are edges where figures end; the X constants are where text starts.
constexpr double kBody = 8.0;
constexpr double kCaption = 7.0;
constexpr double kLabelX = 72.0;
constexpr double kOperatorX = 270.0;
constexpr double kSummaryRight = 360.0;
constexpr double kPanelX = 410.0;
constexpr double kPanelRight = 570.0;
constexpr double kTransX = 62.0;
constexpr double kPostX = 106.0;
constexpr double kDescriptionX = 150.0;
constexpr double kMiddleX = 400.0;
constexpr double kAmountRight = 570.0;
constexpr double kRowStep = 13.0;
constexpr double kFooterY = 30.0;
// Both month tables are indexed from zero, so callers subtract one from the month: December is 12
// and reads slot 11.
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kFullMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November",
                                                     "December"};

std::string month_day(const Date& date) {
  return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day()));
}

std::string full_month_day(const Date& date) {
  return std::string(kFullMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day()));
}

std::string dollars(const Decimal& value) { return money_text(value, MoneyForm::kDollar); }

// For dates known to exist: the result of make_date is dereferenced without a test, so a day such
// as February 30 must not be passed.
Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

// Sums of magnitudes, one per entry kind. None carries a sign; cibc_card_balance decides which are
// added and which are taken off.
struct Totals {
  Decimal payments = Decimal::from_text("0.00");
  Decimal other_credits = Decimal::from_text("0.00");
  Decimal purchases = Decimal::from_text("0.00");
  Decimal interest = Decimal::from_text("0.00");
};

// The switch has no default, so a new CibcCardKind needs its own case here or its entries drop out
// of every total and of the balance.
Totals totals_of(const CibcCardLedger& ledger) {
  Totals totals;
  for (const CibcCardEntry& entry : ledger.entries) {
    switch (entry.kind) {
      case CibcCardKind::kPayment: totals.payments += entry.amount; break;
      case CibcCardKind::kRefund: totals.other_credits += entry.amount; break;
      case CibcCardKind::kCharge: totals.purchases += entry.amount; break;
      case CibcCardKind::kInterest: totals.interest += entry.amount; break;
    }
  }
  return totals;
}

// A column of one-digit words down the left margin from `top`, as the mail sorter prints
// it, below the page's titles and captions.
void barcode(Page& page, double top) {
  // Twelve digits at 14 points each reach 154 points down: from a top of 300 the last one sits at
  // 146. At x 18 they stay left of the text columns, the leftmost of which starts at 40.
  for (int index = 0; index < 12; ++index) {
    page.words.push_back(TextItem{.text = index % 3 == 0 ? "1" : "0", .x = 18, .baseline = top - 14.0 * index,
                                  .size = 6});
  }
}

// A balance: "$1,234.56", or in the holder's favour "$312.45 CR" (or "$312.45CR"); never
// with a minus.
std::string balance_text(const Decimal& value, const CibcCardLedger& ledger) {
  // The sign is dropped and the suffix takes its place, so -312.45 prints as "$312.45 CR". Zero is
  // not negative and prints without a suffix.
  if (!value.is_negative()) return dollars(value);
  return dollars(value.abs()) + (ledger.cr_glued ? "CR" : " CR");
}

// A figure ending at `right`; a separate "CR" is a word of its own after the font's blank.
void figure_at(Page& page, const std::string& figure, double right, double y) {
  // The blank is what tells the two cases apart: "$312.45 CR" goes through phrase, while
  // "$312.45CR" and plain figures go through amount as a single piece.
  if (figure.find(' ') != std::string::npos) {
    phrase(page, figure, right, y, kBody, Align::kRight);
  } else {
    amount(page, figure, right, y, kBody);
  }
}

// One line of the left-hand summary: label, optional operator, and the figure ending at
// kSummaryRight. An empty operator prints nothing, so no blank word lands on the page.
void panel_line(Page& page, const std::string& label, const std::string& operation, const std::string& figure,
                double y) {
  phrase(page, label, kLabelX, y, kBody);
  if (!operation.empty()) phrase(page, operation, kOperatorX, y, kBody);
  figure_at(page, figure, kSummaryRight, y);
}

// The same line for the right-hand panel, with its own columns; the operator stands at 520,
// between the label and the figure.
void right_line(Page& page, const std::string& label, const std::string& operation, const std::string& figure,
                double y) {
  phrase(page, label, kPanelX, y, kBody);
  if (!operation.empty()) phrase(page, operation, 520, y, kBody);
  figure_at(page, figure, kPanelRight, y);
}

// The two caption lines: "Trans" and "Post" over "date", "date", the description and
// the middle caption, with "Amount($)" on the lower line.
double caption(Page& page, double y, const std::string& middle) {
  phrase(page, "Trans", kTransX, y, kCaption, Align::kLeft, Face::kBold);
  phrase(page, "Post", kPostX, y, kCaption, Align::kLeft, Face::kBold);
  y -= 9;
  phrase(page, "date", kTransX, y, kCaption, Align::kLeft, Face::kBold);
  phrase(page, "date", kPostX, y, kCaption, Align::kLeft, Face::kBold);
  phrase(page, "Description", kDescriptionX, y, kCaption, Align::kLeft, Face::kBold);
  if (!middle.empty()) phrase(page, middle, kMiddleX, y, kCaption, Align::kLeft, Face::kBold);
  page.words.push_back(TextItem{.text = "Amount($)", .x = kAmountRight, .baseline = y, .size = kCaption,
                                .face = Face::kBold, .align = Align::kRight});
  // Returns the baseline of the lower caption line, not the next free one, because row steps down
  // before it prints. With y 714 the captions sit at 714 and 705 and the first row at 692.
  return y;
}

double title(Page& page, const std::string& text, double y) {
  phrase(page, text, kTransX, y, 11, Align::kLeft, Face::kBold);
  // Unlike caption and row, this returns the baseline the next line should print on, ready to be
  // passed straight to caption.
  return y - 16;
}

// One row: each date one word, the description, the middle column and the amount.
double row(Page& page, const CibcCardEntry& entry, double y) {
  // Stepping down first means y comes in as the last printed baseline and goes out the same way,
  // including any note line, so calls can be chained without knowing whether the row above had a
  // note.
  y -= kRowStep;
  // The date is pushed as one item with its blank inside, so "Dec 20" stays a single word rather
  // than a month and a day apart.
  page.words.push_back(TextItem{.text = month_day(entry.transacted), .x = kTransX, .baseline = y, .size = kBody});
  page.words.push_back(TextItem{.text = month_day(entry.posted), .x = kPostX, .baseline = y, .size = kBody});
  phrase(page, entry.description, kDescriptionX, y, kBody);
  if (!entry.category.empty()) phrase(page, entry.category, kMiddleX, y, kBody);
  // Amounts are stored as magnitudes, so a refund of 25.00 gets its minus here. Payments print
  // without one although they lower the balance; their table gives the direction.
  const bool minus = entry.kind == CibcCardKind::kRefund;
  amount(page, (minus ? "-" : "") + money_text(entry.amount), kAmountRight, y, kBody);
  if (!entry.foreign_note.empty()) {
    y -= 10;
    page.words.push_back(TextItem{.text = entry.foreign_note, .x = kDescriptionX, .baseline = y, .size = kCaption});
  }
  return y;
}

// Prints title, captions, payment rows and total, and returns the baseline for the next block.
// From y 730 with one payment, the title is at 730, the captions at 714 and 705, the row at 692,
// the total at 679, and 655 is returned. With no payments the table still prints, with a zero
// total.
double payments_table(Page& page, const CibcCardLedger& ledger, double y) {
  y = caption(page, title(page, "Your payments", y), "");
  Decimal total = Decimal::from_text("0.00");
  for (const CibcCardEntry& entry : ledger.entries) {
    // page_break_before is not looked at for payments; it takes effect in the charges table alone.
    if (entry.kind != CibcCardKind::kPayment) continue;
    y = row(page, entry, y);
    total += entry.amount;
  }
  y -= kRowStep;
  phrase(page, "Total payments", kDescriptionX, y, kBody, Align::kLeft, Face::kBold);
  amount(page, dollars(total), kAmountRight, y, kBody);
  return y - 24;
}

// Fills page 1 at fixed baselines. The totals are passed in, while the closing balance is worked
// out again from the ledger by cibc_card_balance, which uses the same sums.
void first_page(Page& page, const CibcCardLedger& ledger, const Totals& totals) {
  barcode(page, 460);
  phrase(page, ledger.product, 40, 748, 14, Align::kLeft, Face::kBold);
  // The holder's address shares its lines with the right-hand panel.
  phrase(page, "JANE DOE", kLabelX, 720, kBody);
  phrase(page, "Account number", kPanelX, 720, kBody);
  phrase(page, "NORTHWIND TRADING LTD", kLabelX, 708, kBody);
  phrase(page, ledger.account, kPanelX, 708, kBody);
  phrase(page, "55 Queen St E Unit 4", kLabelX, 692, kBody);
  // The panel is named after the month the period ends in, so December 16 to January 15 prints
  // "January statement period".
  phrase(page, std::string(kFullMonths[static_cast<unsigned>(ledger.period_end.month()) - 1]) + " statement period",
         kPanelX, 692, kBody);
  phrase(page, "Toronto ON M5C 1R6", kLabelX, 680, kBody);
  // The year prints once and is the end date's. A period from December 2023 to January 2024
  // therefore shows 2024 alone, and a reader has to infer the start year.
  phrase(page,
         full_month_day(ledger.period_start) + " to " + full_month_day(ledger.period_end) + ", " +
             std::to_string(static_cast<int>(ledger.period_end.year())),
         kPanelX, 680, kBody);

  phrase(page, "Your account at a glance", kLabelX, 648, 10, Align::kLeft, Face::kBold);
  double y = 630;
  // The two subtotals mirror the balance formula: previous balance, less credits, plus charges.
  // Cash advances and fees print as fixed zeros and are not part of the charges sum, so an entry
  // kind for either would need adding here and in Totals.
  const Decimal credits = totals.payments + totals.other_credits;
  const Decimal charges = totals.purchases + totals.interest;
  panel_line(page, "Previous balance", "", balance_text(ledger.opening, ledger), y);
  // Each call lowers y inside its own argument, so the lines run 617, 604, 591 and so on. Removing
  // or adding a line shifts those below it and breaks the baselines shared with the right-hand
  // panel.
  panel_line(page, "Payments", "", dollars(totals.payments), y -= kRowStep);
  panel_line(page, "Other credits", "", dollars(totals.other_credits), y -= kRowStep);
  panel_line(page, "Total credits", "-", dollars(credits), y -= kRowStep);
  panel_line(page, "Purchases", "", dollars(totals.purchases), y -= kRowStep);
  panel_line(page, "Cash advances", "", "$0.00", y -= kRowStep);
  panel_line(page, "Interest", "", dollars(totals.interest), y -= kRowStep);
  panel_line(page, "Fees", "", "$0.00", y -= kRowStep);
  panel_line(page, "Total charges", "+", dollars(charges), y -= kRowStep);
  panel_line(page, "Total balance", ledger.closing_operator, balance_text(cibc_card_balance(ledger), ledger),
             y -= kRowStep);
  panel_line(page, "Minimum payment", "", dollars(ledger.minimum_payment), y -= 2 * kRowStep);
  phrase(page, "Payment due date " + ledger.due_date, kLabelX, y -= kRowStep, kBody);

  // The right-hand panel's lines share the summary's baselines.
  right_line(page, "Credit limit", "", dollars(ledger.credit_limit), 648);
  // A balance of 988.81 against a limit of 10,000.00 leaves 9,011.19. A balance in the holder's
  // favour is negative and so raises the available credit above the limit.
  right_line(page, "Available credit", "", dollars(ledger.credit_limit - cibc_card_balance(ledger)), 630);
  phrase(page, "Your cash back", kPanelX, 604, 10, Align::kLeft, Face::kBold);
  // The cash back figures are fixed and do not come from the ledger; 8.40 and 11.22 add up to the
  // 19.62 printed below.
  right_line(page, "As at last statement", "+", "8.40", 591);
  const Decimal earned = Decimal::from_text("11.22");
  right_line(page, "Cash back on card purchases", "+", money_text(earned), 578);
  right_line(page, "Total cash back", "=", money_text(Decimal::from_text("8.40") + earned), 565);

  // The returned baseline is not needed, since the slip below has a fixed place. From 380, ten
  // payments without notes put the total line at 212, just above the slip's heading at 200.
  if (ledger.payments_on_first_page) payments_table(page, ledger, 380);

  // The payment slip at the foot of the page.
  phrase(page, "Payment slip", kPanelX, 200, 10, Align::kLeft, Face::kBold);
  right_line(page, "New balance", "", balance_text(cibc_card_balance(ledger), ledger), 184);
  phrase(page, "Minimum payment due by", kPanelX, 170, kBody);
  right_line(page, ledger.due_date, "", dollars(ledger.minimum_payment), 157);
}

}  // namespace

Decimal cibc_card_balance(const CibcCardLedger& ledger) {
  const Totals totals = totals_of(ledger);
  return ledger.opening + totals.purchases + totals.interest - totals.payments - totals.other_credits;
}

Document cibc_card_statement(const CibcCardLedger& ledger) {
  const Totals totals = totals_of(ledger);
  // Three pages is the least: summary, charges, interest. Each page break in the charges table
  // adds one between the last two.
  std::vector<Page> pages(3);
  first_page(pages[0], ledger, totals);

  // Points at the charges page being filled. It is moved on at each page break, so it does not
  // stay on the second page.
  Page* second = &pages[1];
  barcode(*second, 300);
  phrase(*second, ledger.product, 40, 760, kBody);
  double y = 730;
  if (!ledger.payments_on_first_page) y = payments_table(*second, ledger, y);
  y = caption(*second, title(*second, "Your new charges and credits", y), "Spend Categories");
  // Each card's rows under its number, in the order the cards first appear.
  std::vector<std::string> cards;
  for (const CibcCardEntry& entry : ledger.entries) {
    if (entry.kind != CibcCardKind::kCharge && entry.kind != CibcCardKind::kRefund) continue;
    // An empty card is resolved to the account's number before comparing, so rows with no card and
    // rows naming the account's own number fall into one group.
    const std::string card = entry.card.empty() ? ledger.account : entry.card;
    if (std::find(cards.begin(), cards.end(), card) == cards.end()) cards.push_back(card);
  }
  Decimal card_total = Decimal::from_text("0.00");
  std::size_t more_pages = 0;
  for (const std::string& card : cards) {
    y -= kRowStep;
    phrase(*second, "Card number " + card, kDescriptionX, y, kBody, Align::kLeft, Face::kBold);
    Decimal total = Decimal::from_text("0.00");
    for (const CibcCardEntry& entry : ledger.entries) {
      if (entry.kind != CibcCardKind::kCharge && entry.kind != CibcCardKind::kRefund) continue;
      if ((entry.card.empty() ? ledger.account : entry.card) != card) continue;
      // Breaks come from the ledger and not from the space left: nothing here measures the page,
      // so a long list of charges has to set the flag itself. On a card's first row, the "Card
      // number" line stays behind on the page before.
      if (entry.page_break_before) {
        // The new page goes in ahead of the interest page. At the first break it is inserted at
        // index 2, more_pages becomes 1, and the interest page moves to index 3. The insertion can
        // move the whole vector in memory, so the old pointer must not be used before it is set
        // again.
        pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(2 + more_pages++), Page{});
        second = &pages[1 + more_pages];
        barcode(*second, 300);
        phrase(*second, ledger.product, 40, 760, kBody);
        y = caption(*second, 730, "Spend Categories");
      }
      y = row(*second, entry, y);
      // Refunds count against their card: the sample's 1,001.47 of purchases less 25.00 gives a
      // total of 976.47.
      total += entry.kind == CibcCardKind::kRefund ? -entry.amount : entry.amount;
    }
    y -= kRowStep;
    phrase(*second, "Total for " + card, kDescriptionX, y, kBody, Align::kLeft, Face::kBold);
    amount(*second, dollars(total), kAmountRight, y, kBody);
    card_total += total;
  }

  // Taken after the charges are done, because earlier insertions would shift the page and leave
  // the reference behind.
  Page& third = pages[2 + more_pages];
  barcode(third, 300);
  phrase(third, ledger.product, 40, 760, kBody);
  y = caption(third, title(third, "Your interest charges", 730), "Annual interest rate");
  for (const CibcCardEntry& entry : ledger.entries) {
    if (entry.kind == CibcCardKind::kInterest) y = row(third, entry, y);
  }
  y -= kRowStep;
  phrase(third, "Total interest this period", kDescriptionX, y, kBody, Align::kLeft, Face::kBold);
  amount(third, dollars(totals.interest), kAmountRight, y, kBody);

  // The spend report: the charges again, by category.
  y -= 40;
  phrase(third, "Your spend report", kTransX, y, 11, Align::kLeft, Face::kBold);
  y -= 18;
  phrase(third, "Spend Categories", kTransX, y, kCaption, Align::kLeft, Face::kBold);
  phrase(third, "Transactions", 300, y, kCaption, Align::kLeft, Face::kBold);
  phrase(third, "Amount($)", kAmountRight, y, kCaption, Align::kRight, Face::kBold);
  // Keyed by name, so the report prints in alphabetical order and not in ledger order.
  std::map<std::string, std::pair<int, Decimal>> categories;
  for (const CibcCardEntry& entry : ledger.entries) {
    // An interest row keeps its annual rate in the category field, which must not turn up as a
    // spend category.
    if (entry.category.empty() || entry.kind == CibcCardKind::kInterest) continue;
    auto& [count, sum] = categories.try_emplace(entry.category, 0, Decimal::from_text("0.00")).first->second;
    // A refund adds one to the count but lowers the sum. "Retail and Grocery" has a purchase of
    // 84.12 and a refund of 25.00, so it prints 2 transactions and 59.12.
    ++count;
    sum += entry.kind == CibcCardKind::kRefund ? -entry.amount : entry.amount;
  }
  int count_total = 0;
  for (const auto& [category, figures] : categories) {
    y -= kRowStep;
    phrase(third, category, kTransX, y, kBody);
    amount(third, std::to_string(figures.first), 330, y, kBody);
    amount(third, dollars(figures.second), kAmountRight, y, kBody);
    count_total += figures.first;
  }
  y -= kRowStep;
  phrase(third, "Total", kTransX, y, kBody, Align::kLeft, Face::kBold);
  amount(third, std::to_string(count_total), 330, y, kBody);
  // This is the sum of the card totals, not of the lines above. The two agree as long as each
  // charge and refund has a category and payments have none.
  amount(third, dollars(card_total), kAmountRight, y, kBody);
  phrase(third, "Interest rates are annual rates. See your cardholder agreement for details.", kTransX, y - 40,
         kCaption);

  // Numbering waits until here because the page count is not settled until the last break has been
  // inserted.
  for (std::size_t index = 0; index < pages.size(); ++index) {
    phrase(pages[index], "Page " + std::to_string(index + 1) + " of " + std::to_string(pages.size()), kAmountRight,
           kFooterY, kBody, Align::kRight);
  }
  return Document{.pages = std::move(pages)};
}

CibcCardLedger cibc_card_ledger() {
  CibcCardLedger ledger{.period_start = day(2023, 12, 16),
                        .period_end = day(2024, 1, 15),
                        .opening = Decimal::from_text("1250.00"),
                        .entries = {}};
  // Leaves the kind at its default, which is a charge; the payment, refund and interest rows are
  // spelled out in full instead.
  const auto charge = [](Date trans, Date post, std::string description, const char* figure, std::string category) {
    return CibcCardEntry{.transacted = trans, .posted = post, .description = std::move(description),
                         .amount = Decimal::from_text(figure), .category = std::move(category)};
  };
  auto& rows = ledger.entries;
  rows.push_back(CibcCardEntry{.transacted = day(2023, 12, 20), .posted = day(2023, 12, 21),
                               .description = "PAYMENT THANK YOU/PAIEMENT MERCI", .amount = Decimal::from_text("1250.00"),
                               .kind = CibcCardKind::kPayment});
  rows.push_back(charge(day(2023, 12, 17), day(2023, 12, 18), "STAPLES 4411 TORONTO ON", "84.12", "Retail and Grocery"));
  rows.push_back(charge(day(2023, 12, 19), day(2023, 12, 20), "AIR CANADA 0142 MONTREAL QC", "612.40",
                        "Transportation"));
  CibcCardEntry foreign = charge(day(2023, 12, 27), day(2023, 12, 28), "AMAZON WEB SERVICES SEATTLE WA", "61.20",
                                 "Professional Services");
  // The note agrees with the row: 45.00 at 1.36 is the 61.20 charged.
  foreign.foreign_note = "45.00 USD @ 1.360000**";
  rows.push_back(foreign);
  rows.push_back(charge(day(2024, 1, 3), day(2024, 1, 4), "THE KEG STEAKHOUSE TORONTO ON", "148.75", "Restaurants"));
  rows.push_back(CibcCardEntry{.transacted = day(2024, 1, 8), .posted = day(2024, 1, 9),
                               .description = "STAPLES 4411 TORONTO ON", .amount = Decimal::from_text("25.00"),
                               .kind = CibcCardKind::kRefund, .category = "Retail and Grocery"});
  rows.push_back(charge(day(2024, 1, 10), day(2024, 1, 11), "ROGERS WIRELESS", "95.00", "Home and Office Improvement"));
  rows.push_back(CibcCardEntry{.transacted = day(2024, 1, 15), .posted = day(2024, 1, 15),
                               .description = "PURCHASE INTEREST", .amount = Decimal::from_text("12.34"),
                               .kind = CibcCardKind::kInterest, .category = "19.99%"});
  return ledger;
}

CibcCardLedger cibc_card_next_ledger(const CibcCardLedger& ledger) {
  // The balance is the one thing taken from the given ledger. The dates are fixed, and the
  // product, account, limit and print switches are the defaults, so a caller that changed those
  // must set them again on the result.
  CibcCardLedger next{.period_start = day(2024, 1, 16),
                      .period_end = day(2024, 2, 15),
                      .opening = cibc_card_balance(ledger),
                      .entries = {},
                      .due_date = "March 8, 2024"};
  // Pays the opening balance in full, leaving 23.45 + 3.10 = 26.55 as the new closing balance.
  next.entries.push_back(CibcCardEntry{.transacted = day(2024, 1, 22), .posted = day(2024, 1, 23),
                                       .description = "PAYMENT THANK YOU/PAIEMENT MERCI",
                                       .amount = cibc_card_balance(ledger), .kind = CibcCardKind::kPayment});
  next.entries.push_back(CibcCardEntry{.transacted = day(2024, 2, 1), .posted = day(2024, 2, 2),
                                       .description = "UBER CANADA TORONTO ON", .amount = Decimal::from_text("23.45"),
                                       .category = "Transportation"});
  next.entries.push_back(CibcCardEntry{.transacted = day(2024, 2, 15), .posted = day(2024, 2, 15),
                                       .description = "PURCHASE INTEREST", .amount = Decimal::from_text("3.10"),
                                       .kind = CibcCardKind::kInterest, .category = "19.99%"});
  return next;
}

}  // namespace cw::fixture
