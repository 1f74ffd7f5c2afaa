/*
 * Builds a paged card statement from a ledger and one bank's label set. card_statement totals the
 * ledger once, then lays out the transaction table first, because the table alone decides how many
 * pages it fills. Column captions, an optional chart or terms page and the page markers follow,
 * and page 1 gets its heading, panel and stub last. Baselines count upwards from the foot of the
 * page, so each layout step subtracts from them. The ledger builders at the end supply sample
 * data, and month_after chains one statement to the next.
 */
#include "tests/support/fixture_card_statement.h"

#include <algorithm>
#include <array>

#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

constexpr double kBody = 8.0;
constexpr double kCaption = 7.0;
constexpr double kRowStep = 14.0;
constexpr double kContinuationStep = 11.0;
// The first table line, 16 points under the lower caption line at 678. With single-line rows page
// 1 takes 34 lines from here (662 down to 200, each leaving a full step above 180) and a later
// page takes 43.
constexpr double kTableTop = 662.0;
// Page 1's table stops above the payment stub and its "Continued" line.
constexpr double kFirstPageBottom = 180.0;
constexpr double kPageBottom = 60.0;
constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// How the statement being built sets its words: the bank's labels, each phrase at
// the font's own blank between words.
struct Type {
  // Held by reference, so the label set has to outlive this object; card_statement keeps both only
  // for the length of one call.
  const CardLabels& labels;
};

// The shared placement in this statement's spacing.
void phrase(const Type& type, Page& page, const std::string& text, double x, double baseline, double size = kBody,
            Align align = Align::kLeft, Face face = Face::kRegular) {
  // The qualified name picks the shared function in the enclosing namespace and not this wrapper.
  fixture::phrase(page, text, x, baseline, size, align, face);
}

// Positioned by its right edge, so figures of different lengths end in one column.
void amount(Page& page, const std::string& text, double x_right, double baseline) {
  fixture::amount(page, text, x_right, baseline, kBody);
}

void table_header(const Type& type, Page& page, const CardLedger& ledger) {
  phrase(type, page, "TRANSACTION", 40, 688, kCaption);
  phrase(type, page, "POSTING", 96, 688, kCaption);
  phrase(type, page, "DATE", 40, 678, kCaption);
  phrase(type, page, "DATE", 96, 678, kCaption);
  phrase(type, page, "ACTIVITY DESCRIPTION", CARD_DESCRIPTION_X, 678, kCaption);
  // A caption such as "AMOUNT($)" is a single word and can be placed like a figure. With a blank
  // in it, as in "AMOUNT ($)", it has to go through phrase, which sets several words apart. Both
  // cases use the body size, unlike the other captions.
  if (ledger.amount_caption.find(' ') == std::string::npos) {
    amount(page, ledger.amount_caption, CARD_AMOUNT_RIGHT, 678);
  } else {
    phrase(type, page, ledger.amount_caption, CARD_AMOUNT_RIGHT, 678, kBody, Align::kRight);
  }
}

void page_marker(const Type& type, Page& page, int number, int count, bool title_case) {
  const std::string text = title_case ? "Page " + std::to_string(number) + " of " + std::to_string(count)
                                      : "PAGE " + std::to_string(number) + " OF " + std::to_string(count);
  phrase(type, page, text, CARD_PANEL_RIGHT, 760, kBody, Align::kRight);
}

// Needs a valid date, since the month number less one indexes the name table. The day is not
// padded: 5 January 2024 gives "January 5, 2024", where card_day would give "05".
std::string full_date(const Date& date) {
  static constexpr std::array<const char*, 12> names = {"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};
  return std::string(names[static_cast<unsigned>(date.month()) - 1]) + " " +
         std::to_string(static_cast<unsigned>(date.day())) + ", " + std::to_string(static_cast<int>(date.year()));
}

// The period and account lines are made by the label set's own functions, so both must be set:
// calling an empty std::function throws.
void identity(const Type& type, Page& page, const CardLedger& ledger) {
  phrase(type, page, ledger.product, 40, 748, 12, Align::kLeft, Face::kBold);
  phrase(type, page, type.labels.period_line(ledger), 40, 732);
  phrase(type, page, type.labels.account_line(ledger), 40, 718);
}

// An empty figure prints the label alone. The due date line uses this, carrying its date inside
// the label.
void panel_line(const Type& type, Page& page, const std::string& label, const std::string& figure, double baseline) {
  phrase(type, page, label, CARD_PANEL_X, baseline);
  // A minus printed apart is a word of its own at the font's blank before the figure.
  if (figure.find(' ') != std::string::npos) {
    phrase(type, page, figure, CARD_PANEL_RIGHT, baseline, kBody, Align::kRight);
  } else if (!figure.empty()) {
    amount(page, figure, CARD_PANEL_RIGHT, baseline);
  }
}

// A box or stub figure: "$1,234.56", a credit balance "-$312.45" or, apart, "- $312.45".
std::string dollars(const Decimal& value, bool minus_apart) {
  // The sign is taken off with abs() and put back by hand so that it stands before the dollar sign
  // and not between it and the digits. Zero takes the first branch and prints no sign.
  if (!value.is_negative()) return "$" + money_text(value);
  return std::string(minus_apart ? "- " : "-") + "$" + money_text(value.abs());
}

// The payment and rewards blocks have fixed baselines, so leaving out an optional line there
// leaves a gap and moves nothing else. The balance box below them is different: it counts its
// baseline down line by line and closes up over lines that are left out.
void first_page_panel(const Type& type, Page& page, const CardLedger& ledger, const CardTotals& totals) {
  phrase(type, page, "PAYMENT SUMMARY", CARD_PANEL_X, 712, kBody, Align::kLeft, Face::kBold);
  panel_line(type, page, "Minimum Payment", "$" + money_text(ledger.minimum_payment), 698);
  if (ledger.past_due) panel_line(type, page, "Past Due Amount", "$" + money_text(*ledger.past_due), 684);
  panel_line(type, page, "Payment Due Date " + ledger.due_date, "", 664);
  panel_line(type, page, "Credit limit", "$" + money_text(ledger.credit_limit), 650);
  // The limit less the closing balance: for the default ledger 10000.00 - 2480.42 = 7519.58. A
  // closing balance in credit raises it above the limit.
  panel_line(type, page, "Available credit", "$" + money_text(ledger.credit_limit - totals.closing), 636);
  if (ledger.rewards_panel) {
    phrase(type, page, type.labels.rewards_heading, CARD_PANEL_X, 612, kBody, Align::kLeft, Face::kBold);
    // A fixed figure unrelated to the ledger's opening balance, although TD's opening line in the
    // box below carries the same words. A reader has to tell the two apart by their panel.
    panel_line(type, page, "Previous Balance", "4,200.00", 598);
    panel_line(type, page, "Earned This Period", money_text(totals.charges), 584);
    if (ledger.points_redeemed) panel_line(type, page, "Redeemed This Period", *ledger.points_redeemed, 570);
  }
  phrase(type, page, "CALCULATING YOUR BALANCE", CARD_PANEL_X, 556, kBody, Align::kLeft, Face::kBold);
  const CardLabels& labels = type.labels;
  const bool apart = ledger.minus_apart;
  // Holds the baseline of the last line printed, and later lines lower it inside the call itself.
  // With four components and no sub-total the box runs 542, 528, 514, 500, 486, 472 and closes at
  // 458.
  double baseline = 542;
  panel_line(type, page, labels.opening_label, dollars(ledger.opening, apart), baseline);
  panel_line(type, page, labels.payments_label, "$" + money_text(totals.payments), baseline -= kRowStep);
  // Each component prints its kind's charges; a bank's further lines print nothing.
  Decimal running = ledger.opening - totals.payments;
  for (std::size_t index = 0; index < labels.components.size(); ++index) {
    // Tested before this component joins the running sum, so the sub-total covers just the
    // components above it. With TD's value of 2 it stands after purchases and cash advances and
    // before interest. The position must be below the number of components for the line to print.
    if (ledger.box_subtotal && labels.box_subtotal && index == labels.box_subtotal_after) {
      panel_line(type, page, *labels.box_subtotal, dollars(running, apart), baseline -= kRowStep);
    }
    // by_kind has four entries, so a label beyond the fourth prints 0.00 instead of reading past
    // the array.
    const Decimal figure = index < totals.by_kind.size() ? totals.by_kind[index] : Decimal::from_text("0.00");
    running += figure;
    const bool absent = std::find(ledger.absent_components.begin(), ledger.absent_components.end(), index) !=
                        ledger.absent_components.end();
    // The step down happens only when the line prints, so an absent component leaves no gap. Its
    // figure has already joined the running sum, which is why only a zero one can be left out
    // without upsetting the printed arithmetic.
    if (!absent) panel_line(type, page, labels.components[index], "$" + money_text(figure), baseline -= kRowStep);
  }
  panel_line(type, page, labels.closing_label, dollars(totals.closing, apart), baseline -= kRowStep);
}

// Drawn entirely below kFirstPageBottom, the limit that table rows on page 1 respect, so the two
// never overlap.
void payment_stub(const Type& type, Page& page, const CardLedger& ledger, const CardTotals& totals) {
  phrase(type, page, "NEW BALANCE", 40, 120, kCaption);
  phrase(type, page, "MINIMUM PAYMENT", 150, 120, kCaption);
  phrase(type, page, "PAYMENT DUE DATE", 260, 120, kCaption);
  phrase(type, page, "AMOUNT PAID", 420, 120, kCaption);
  phrase(type, page, dollars(totals.closing, false), 40, 104);
  phrase(type, page, "$" + money_text(ledger.minimum_payment), 150, 104);
  phrase(type, page, ledger.due_date, 260, 104);
  page.images.push_back(ImageItem{ImageKind::kBarcode, 40, 40, 300, 70});
}

// The chart from `top` down, its columns ending at `rate_right` and `balance_right`.
double rate_chart(const Type& type, Page& page, double top, double rate_right, double balance_right,
                  double percent_gap, const std::string& currency = "") {
  phrase(type, page, "INTEREST RATE CHART", 40, top, kBody, Align::kLeft, Face::kBold);
  phrase(type, page, "Type of balance", 40, top - 14, kCaption);
  // The captions are placed by their left edge while the figures under them end at a right edge,
  // hence the offsets of 40 and 80 points back from those edges.
  phrase(type, page, "Annual interest rate", rate_right - 40, top - 14, kCaption);
  phrase(type, page, "Balance subject to interest", balance_right - 80, top - 14, kCaption);
  const std::array<std::pair<const char*, const char*>, 2> rows = {{{"19.99", "0.00"}, {"22.99", "0.00"}}};
  const std::array<const char*, 2> kinds = {"Purchases", "Cash Advances"};
  double baseline = top - 28;
  for (std::size_t index = 0; index < rows.size(); ++index, baseline -= kRowStep) {
    phrase(type, page, kinds[index], 40, baseline);
    amount(page, rows[index].first, rate_right, baseline);
    // The percent sign is a separate word starting percent_gap points after the rate's right edge,
    // so a ledger can vary how closely the two stand.
    phrase(type, page, "%", rate_right + percent_gap, baseline);
    amount(page, currency + rows[index].second, balance_right, baseline);
  }
  // One step below the last row, where the next line may go. With a top of 660 the rows stand at
  // 632 and 618 and the result is 604.
  return baseline;
}

void rate_chart_page(const Type& type, Page& page, double percent_gap) {
  phrase(type, page, "Interest charges are calculated on the average daily balance.", 40, 700);
  const double baseline = rate_chart(type, page, 660, 240, 400, percent_gap);
  phrase(type, page, "Please retain this statement for your records.", 40, baseline - 10);
}

Page terms_page(const Type& type) {
  Page page;
  phrase(type, page, "Interest charges are calculated on the average daily balance.", 40, 700);
  phrase(type, page, "Please retain this statement for your records.", 40, 686);
  return page;
}

// The table's rows, subtotal and closing line laid out over as many pages as needed.
std::vector<Page> table_pages(const Type& type, const CardLedger& ledger, const CardTotals& totals) {
  // Starts with one page, so back() is valid from the outset and a ledger without transactions
  // still yields a page with its subtotal and closing line.
  std::vector<Page> pages(1);
  double baseline = kTableTop;
  if (!ledger.table_opening.empty()) {
    phrase(type, pages.back(), ledger.table_opening, CARD_DESCRIPTION_X, baseline);
    amount(pages.back(), money_text(ledger.opening), CARD_AMOUNT_RIGHT, baseline);
    baseline -= kRowStep;
  }
  // Tells whether so many lines fit above the current page's bottom, charging a full row step for
  // each. At baseline 200 on page 1 one line fits (186) and two do not (172). Wrapped lines
  // advance by only 11 points, so the test errs towards breaking early.
  const auto room = [&](double lines) {
    const double bottom = pages.size() == 1 ? kFirstPageBottom : kPageBottom;
    return baseline - lines * kRowStep >= bottom;
  };
  const auto next_page = [&]() {
    pages.emplace_back();
    baseline = kTableTop;
  };
  // The section's subtotal: its charges less its payments.
  Decimal section = Decimal::from_text("0.00");
  // Prints whatever the section sum holds at the moment of the call, so callers must run it before
  // resetting that sum. It does nothing when the ledger asks for no subtotals.
  const auto subtotal = [&]() {
    if (!ledger.subtotal) return;
    phrase(type, pages.back(), type.labels.subtotal, CARD_DESCRIPTION_X, baseline);
    amount(pages.back(), money_text(section), CARD_AMOUNT_RIGHT, baseline);
    // The second line of the label stands 11 points lower with no figure beside it; the ordinary
    // row step then follows from there.
    if (type.labels.subtotal_tail) {
      phrase(type, pages.back(), *type.labels.subtotal_tail, CARD_DESCRIPTION_X, baseline - kContinuationStep);
      baseline -= kContinuationStep;
    }
    baseline -= kRowStep;
  };
  // A card without activity: its heading, then its zero subtotal.
  std::size_t sections = 0;
  // Shared by all calls of idle_before, so each idle section prints once. The list has to be
  // sorted by its before value: an entry with a high value placed early would hold back those
  // behind it.
  auto idle = ledger.idle_sections.begin();
  const auto idle_before = [&](std::size_t section_index) {
    for (; idle != ledger.idle_sections.end() && idle->before <= section_index; ++idle) {
      // Two lines beyond the heading leave space for the subtotal and its possible second line,
      // keeping the whole idle section on one page.
      if (!room(static_cast<double>(idle->heading.size()) + 2)) next_page();
      for (const std::string& heading : idle->heading) {
        phrase(type, pages.back(), heading, CARD_DESCRIPTION_X, baseline);
        baseline -= kRowStep;
      }
      section = Decimal::from_text("0.00");
      subtotal();
    }
  };
  bool first_row = true;
  for (const CardTransaction& row : ledger.transactions) {
    if (!row.section_heading.empty()) {
      // The order matters here. The finished section's subtotal is printed first, since
      // idle_before overwrites the shared sum with zero; the sum is then cleared again for the new
      // section. The first row has no section before it to close.
      if (!first_row) subtotal();
      // Passes the index before counting, so the first headed section asks for idle sections
      // marked 0.
      idle_before(sections++);
      section = Decimal::from_text("0.00");
      // The extra line keeps a heading from standing at the foot of a page with no room for the
      // first line of its row.
      if (!room(static_cast<double>(row.section_heading.size()) + 1)) next_page();
      for (const std::string& heading : row.section_heading) {
        phrase(type, pages.back(), heading, CARD_DESCRIPTION_X, baseline);
        baseline -= kRowStep;
      }
    }
    first_row = false;
    section += row.payment ? -row.amount : row.amount;
    // Every row needs at least one description line, because front() is read without a check.
    const double lines = static_cast<double>(row.description.size());
    // The whole row, wrapped lines included, is moved to the next page when it does not fit, so a
    // description never splits across pages.
    if (row.page_break_before || !room(lines)) next_page();
    // Taken only after the possible page break, since adding a page may reallocate the vector and
    // leave an earlier reference dangling.
    Page& page = pages.back();
    // Month and day are placed as separate words 18 points apart, at 40 and 58 for the transaction
    // date and at 96 and 114 for the posting date.
    phrase(type, page, card_month(row.transacted), 40, baseline);
    phrase(type, page, card_day(row.transacted), 58, baseline);
    phrase(type, page, card_month(row.posted), 96, baseline);
    phrase(type, page, card_day(row.posted), 114, baseline);
    phrase(type, page, row.description.front(), CARD_DESCRIPTION_X, baseline);
    // The minus is joined to the figure as one word, "-500.00", whatever minus_apart says; that
    // setting governs the box figures.
    amount(page, (row.payment ? "-" : "") + money_text(row.amount), CARD_AMOUNT_RIGHT, baseline);
    for (std::size_t line = 1; line < row.description.size(); ++line) {
      baseline -= kContinuationStep;
      phrase(type, page, row.description[line], CARD_DESCRIPTION_X, baseline);
    }
    baseline -= kRowStep;
  }
  // Asks for three lines so that the subtotal, its second line and the closing line stay together
  // when no idle section comes between them.
  if (!room(3)) next_page();
  subtotal();
  // The largest possible index lets through every idle section still waiting, including those
  // marked past the last real section.
  idle_before(static_cast<std::size_t>(-1));
  // Checked again because the idle sections just printed may have used up the room reserved above.
  if (!room(1)) next_page();
  phrase(type, pages.back(), type.labels.table_closing, CARD_DESCRIPTION_X, baseline);
  amount(pages.back(), money_text(totals.closing), CARD_AMOUNT_RIGHT, baseline);
  // The chart in the table's column, under the closing line.
  if (ledger.rate_chart_on_table_page) {
    // Starts two row steps under the closing line. Its right edges of 200 and 340 keep it inside
    // the table's own width, which ends at 360, and its balances carry a dollar sign here.
    rate_chart(type, pages.back(), baseline - 2 * kRowStep, 200, 340, ledger.rate_percent_gap, "$");
  }
  return pages;
}

// Dereferences the result directly, so it is only for dates known to exist, such as the literals
// below.
Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

// Leaves the other fields at their defaults: a purchase, not a payment, with no page break and no
// heading. Rows that need any of those are built in full instead.
CardTransaction charge(Date transacted, Date posted, std::vector<std::string> description, const char* figure) {
  return CardTransaction{.transacted = transacted,
                         .posted = posted,
                         .description = std::move(description),
                         .amount = Decimal::from_text(figure)};
}

}  // namespace

std::string card_month(const Date& date) { return kMonths[static_cast<unsigned>(date.month()) - 1]; }

// Pads to two digits: 5 gives "05" and 16 stays "16".
std::string card_day(const Date& date) {
  const unsigned value = static_cast<unsigned>(date.day());
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// Works on its own copy, so the caller's ledger is untouched. The default ledger's period of 15
// January to 14 February 2024 becomes 15 February to 16 March, opening at 2480.42. The same rows
// recur, so the balance moves by the same net amount again.
CardLedger month_after(CardLedger ledger) {
  ledger.opening = card_totals(ledger).closing;
  ledger.period_start = add_days(ledger.period_start, 31);
  ledger.period_end = add_days(ledger.period_end, 31);
  for (CardTransaction& row : ledger.transactions) {
    row.transacted = add_days(row.transacted, 31);
    row.posted = add_days(row.posted, 31);
  }
  return ledger;
}

CardTotals card_totals(const CardLedger& ledger) {
  CardTotals totals{.charges = Decimal::from_text("0.00"),
                    .payments = Decimal::from_text("0.00"),
                    .closing = Decimal::from_text("0.00")};
  totals.by_kind.fill(Decimal::from_text("0.00"));
  for (const CardTransaction& row : ledger.transactions) {
    (row.payment ? totals.payments : totals.charges) += row.amount;
    // The kind's enum value is the array index, so the enum's order must match that of the box's
    // component labels. Payments are kept out of the split.
    if (!row.payment) totals.by_kind[static_cast<std::size_t>(row.charge)] += row.amount;
  }
  // For the default ledger: 1000.00 + 1998.31 - 517.89 = 2480.42.
  totals.closing = ledger.opening + totals.charges - totals.payments;
  return totals;
}

// Eight rows stand before the forced break and three after it; with the rate chart page that is on
// by default this makes three pages.
CardLedger default_td_visa_ledger() {
  CardLedger ledger{.period_start = day(2024, 1, 15),
                    .period_end = day(2024, 2, 14),
                    .opening = Decimal::from_text("1000.00"),
                    .transactions = {}};
  auto& rows = ledger.transactions;
  // Bought before the period opened, posted inside it: dated by the posting date.
  rows.push_back(charge(day(2024, 1, 13), day(2024, 1, 16), {"OFFICE DEPOT #123 TORONTO ON"}, "84.12"));
  rows.push_back(charge(day(2024, 1, 16), day(2024, 1, 17), {"AIR CANADA 0142 MONTREAL QC"}, "1234.50"));
  rows.push_back(CardTransaction{.transacted = day(2024, 1, 18),
                                 .posted = day(2024, 1, 18),
                                 .description = {"PAYMENT - THANK YOU"},
                                 .amount = Decimal::from_text("500.00"),
                                 .payment = true});
  // A foreign purchase prints its original figure on a continuation line.
  rows.push_back(charge(day(2024, 1, 19), day(2024, 1, 22),
                        {"AMAZON WEB SERVICES SEATTLE WA", "FOREIGN CURRENCY USD 45.00 @ 1.3600"}, "61.20"));
  rows.push_back(charge(day(2024, 1, 23), day(2024, 1, 24), {"STAPLES 4411 OTTAWA ON"}, "17.89"));
  rows.push_back(charge(day(2024, 1, 25), day(2024, 1, 26), {"ROGERS WIRELESS"}, "95.00"));
  // A refund of exactly the amount bought on 23 January, so two rows share the figure 17.89 and
  // only the sign separates them.
  rows.push_back(CardTransaction{.transacted = day(2024, 1, 27),
                                 .posted = day(2024, 1, 29),
                                 .description = {"RETURN STAPLES 4411 OTTAWA ON"},
                                 .amount = Decimal::from_text("17.89"),
                                 .payment = true});
  rows.push_back(charge(day(2024, 2, 1), day(2024, 2, 2), {"UBER CANADA TORONTO ON"}, "23.45"));
  // Combines a forced page break with a wrapped description whose second line holds plain numbers
  // that are not amounts.
  rows.push_back(CardTransaction{.transacted = day(2024, 2, 3),
                                 .posted = day(2024, 2, 5),
                                 .description = {"HOTEL GRAND VICTORIA BC", "ROOM 1204 2 NIGHTS"},
                                 .amount = Decimal::from_text("412.00"),
                                 .page_break_before = true});
  rows.push_back(charge(day(2024, 2, 8), day(2024, 2, 9), {"SHELL C09876 CALGARY AB"}, "70.15"));
  // A row of zero value, which changes no total. It keeps the default kind, so it counts under
  // purchases and not under the fees line.
  rows.push_back(charge(day(2024, 2, 12), day(2024, 2, 13), {"ANNUAL FEE"}, "0.00"));
  return ledger;
}

CardLedger td_visa_long_description_ledger() {
  CardLedger ledger = default_td_visa_ledger();
  for (CardTransaction& row : ledger.transactions) {
    // Matches the whole first line, so the purchase changes and the "RETURN STAPLES" row does not.
    // Amounts stay the same, and so do all totals.
    if (row.description.front() == "STAPLES 4411 OTTAWA ON") row.description.front() = "STAPLES BUSINESS DEPOT 4411 ORLEANS ON";
  }
  return ledger;
}

const CardLabels& td_visa_labels() {
  // Built once on the first call and kept until the program ends, so the returned reference stays
  // valid for every caller.
  static const CardLabels labels{
      .period_line = [](const CardLedger& ledger) {
        return "STATEMENT PERIOD: " + full_date(ledger.period_start) + " to " + full_date(ledger.period_end);
      },
      .account_line = [](const CardLedger& ledger) { return "Account Number: " + ledger.account; },
      .opening_label = "Previous Balance",
      .payments_label = "Payments & Credits",
      .components = {"Purchases & Other Charges", "Cash Advances", "Interest", "Fees"},
      .closing_label = "NEW BALANCE",
      .box_subtotal = "Sub-total",
      .box_subtotal_after = 2,
      .table_closing = "TOTAL NEW BALANCE",
      .subtotal = "NET AMOUNT OF MONTHLY",
      .subtotal_tail = "ACTIVITY",
      .continued = "Continued",
      .rewards_heading = "TD Rewards Points",
  };
  return labels;
}

Document td_visa_statement(const CardLedger& ledger) { return card_statement(td_visa_labels(), ledger); }

Document card_statement(const CardLabels& labels, const CardLedger& ledger) {
  const Type type{.labels = labels};
  const CardTotals totals = card_totals(ledger);
  std::vector<Page> pages = table_pages(type, ledger, totals);
  // Counted before any chart or terms page is added, so the "Continued" word on page 1 depends on
  // the table alone.
  const std::size_t table_count = pages.size();
  for (Page& page : pages) table_header(type, page, ledger);
  // The chart page takes precedence: with both settings on, no separate terms page is added.
  if (ledger.rate_chart_page) {
    pages.emplace_back();
    rate_chart_page(type, pages.back(), ledger.rate_percent_gap);
  } else if (ledger.terms_page) {
    pages.push_back(terms_page(type));
  }
  // Runs once every page exists, because each marker prints the total count.
  for (std::size_t index = 0; index < pages.size(); ++index) {
    page_marker(type, pages[index], static_cast<int>(index) + 1, static_cast<int>(pages.size()),
                ledger.page_marker_title_case);
  }
  // Safe to hold from here on, as no page is added after this point.
  Page& first = pages.front();
  identity(type, first, ledger);
  first_page_panel(type, first, ledger, totals);
  payment_stub(type, first, ledger, totals);
  // Printed at 160, in the strip between the table's limit at 180 and the stub's captions at 120.
  if (table_count > 1) phrase(type, first, labels.continued, CARD_DESCRIPTION_X, 160);
  return Document{.pages = std::move(pages)};
}

}  // namespace cw::fixture
