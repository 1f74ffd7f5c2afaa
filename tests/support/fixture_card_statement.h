#pragma once
// A ledger-driven generator of statements on the card-processor template: the period,
// account and opening balance, the transactions with their dates, description lines,
// amounts, sides and page breaks, printed with one bank's labels (its label set, the
// printed side of its card layout record). Every printed control is computed from the
// ledger, so a default statement is one a reader must pass: every money-shaped word on
// it is a row's, a control's, or one the reader excludes by name.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "tests/support/fixture_document.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {

// What a charge is, as the balance box sorts it: each kind has its own box line, in
// this order after the payments line.
enum class CardCharge { kPurchase = 0, kCashAdvance = 1, kInterest = 2, kFee = 3 };

struct CardTransaction {
  Date transacted;
  Date posted;
  // The first line prints on the row; each further line continues it.
  std::vector<std::string> description;
  // The magnitude; the side decides the printed sign.
  Decimal amount;
  // A payment or credit lowers the balance owed and prints with a leading minus.
  bool payment = false;
  // Start a new page before this row.
  bool page_break_before = false;
  // A card's section starts before this row, under these heading lines (the holder's
  // name, the masked card number); the section before it closes with its subtotal.
  std::vector<std::string> section_heading = {};
  // The box line a charge adds to; a payment's is never read.
  CardCharge charge = CardCharge::kPurchase;
};

// A card's section that printed no row: its heading and a zero subtotal, before the
// ledger's section `before` (0 for the first; past the last section, after it).
struct CardIdleSection {
  std::size_t before;
  std::vector<std::string> heading;
};

struct CardLedger {
  Date period_start;
  Date period_end;
  std::string product = "TD Business Travel Visa";
  std::string account = "4520 12XX XXXX 3456";
  Decimal opening;
  std::vector<CardTransaction> transactions;
  Decimal minimum_payment = Decimal::from_text("25.00");
  Decimal credit_limit = Decimal::from_text("10000.00");
  std::string due_date = "March 10, 2024";
  // A rewards summary above the balance box, with its own previous balance.
  bool rewards_panel = true;
  // The subtotal closing each card's section (the whole table where there are no
  // sections), before the closing line.
  bool subtotal = true;
  // A terms page after the table carrying the interest rate chart.
  bool rate_chart_page = true;
  // Cards without activity, in order of `before`.
  std::vector<CardIdleSection> idle_sections = {};
  // The chart printed in the table's column under the closing line, on the table's last page.
  bool rate_chart_on_table_page = false;
  // A terms page after the table without a chart (when the chart is not on one).
  bool terms_page = false;
  // The box's sub-total line after the charges that precede it (where the labels have one).
  bool box_subtotal = false;
  // Box lines left out, by their index among the components (only a zero one may be).
  std::vector<std::size_t> absent_components = {};
  // A negative box or stub figure prints its minus as a word of its own: "- $312.45".
  bool minus_apart = false;
  // The table's amount caption; "AMOUNT ($)" prints a blank before its unit.
  std::string amount_caption = "AMOUNT($)";
  // Points between a rate in the chart and its "%".
  double rate_percent_gap = 4.0;
  // The table's opening line, repeating the previous balance; empty: none printed.
  std::string table_opening = "PREVIOUS STATEMENT BALANCE";
  // An amount past due, printed in the payment summary under the minimum payment.
  std::optional<Decimal> past_due = std::nullopt;
  // Points redeemed this period, printed in the rewards summary under those earned.
  std::optional<std::string> points_redeemed = std::nullopt;
  // Each page's marker as "Page n of m" rather than "PAGE n OF m".
  bool page_marker_title_case = false;
};

// The figures the statement prints, computed from the ledger.
struct CardTotals {
  Decimal charges;
  Decimal payments;
  Decimal closing;
  // The charges by kind (CardCharge's order).
  std::array<Decimal, 4> by_kind;
};
CardTotals card_totals(const CardLedger& ledger);
// The same card's ledger 31 days on: every date moved, its opening the closing of
// the one given, so the two statements chain. The due date is left as it was.
CardLedger month_after(CardLedger ledger);

// What one bank prints where its card layout record reads: each label is a text its
// layout's pattern of the same name matches.
struct CardLabels {
  // The period line and the account line of page 1, from the ledger.
  std::function<std::string(const CardLedger&)> period_line;
  std::function<std::string(const CardLedger&)> account_line;
  // The balance box: the opening, payments and closing lines and the components
  // between them, in printed order.
  std::string opening_label;
  std::string payments_label;
  std::vector<std::string> components;
  std::string closing_label;
  // The box's sub-total line, printed after this many components, where the bank prints one.
  std::optional<std::string> box_subtotal;
  std::size_t box_subtotal_after = 0;
  // The table's closing line, its subtotal (and the subtotal's second line, where the
  // label runs over two) and the word that ends page 1 where the table runs on.
  std::string table_closing;
  std::string subtotal;
  std::optional<std::string> subtotal_tail;
  std::string continued;
  // The rewards panel's heading.
  std::string rewards_heading;
};

// TD's business Visa.
const CardLabels& td_visa_labels();

// A 3-page statement: page 1 with the panel, rewards, box, stub and the word that
// ends it; page 2 ending the table; page 3 the interest rate chart.
CardLedger default_td_visa_ledger();
// The same with one row's description printed long, ending about 7 points before its
// amount ("STAPLES BUSINESS DEPOT 4411 ORLEANS ON", then 17.89): a recogniser boxes the
// two together.
CardLedger td_visa_long_description_ledger();
Document card_statement(const CardLabels& labels, const CardLedger& ledger);
Document td_visa_statement(const CardLedger& ledger);

// "JAN 05" style: three capitals and a two-digit day.
std::string card_month(const Date& date);
std::string card_day(const Date& date);

// Where the template's columns print, in points.
inline constexpr double CARD_AMOUNT_RIGHT = 360.0;
inline constexpr double CARD_DESCRIPTION_X = 150.0;
inline constexpr double CARD_PANEL_X = 384.0;
inline constexpr double CARD_PANEL_RIGHT = 572.0;

}  // namespace cw::fixture
