/*
 * Generates card statements in many shapes for tests of the summary box, for TD Visa and BMO
 * Mastercard. A shape's flags become a ledger with random amounts, the ledger becomes a document,
 * and the document is scanned for the spots of one transaction figure and of the summary's
 * figures. Each variant also carries the function that turns a figure's sign in its bank's
 * notation. The generators have fixed seeds and are passed by reference through the ledger
 * builders, so adding, dropping or reordering a draw changes what every later draw from that
 * generator yields.
 */
#include "tests/support/summary_variants.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {
namespace {

bool has_digit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when no digit from 1 to 9 occurs, so "$0.00" is zero, and so are an empty text and a lone
// "-".
bool is_zero(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c < '1' || c > '9'; });
}

// Works on its own copy, so the caller's document is unchanged. In the result the items after the
// erased one move down by one, and spots recorded for them no longer match.
Document without_item(Document document, const SummarySpot& spot) {
  auto& words = document.pages.at(spot.page).words;
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(spot.item));
  return document;
}

}  // namespace

// The reference points into the document and lives no longer than it does. A spot outside the
// document throws std::out_of_range.
const TextItem& item_at(const Document& document, const SummarySpot& spot) {
  return document.pages.at(spot.page).words.at(spot.item);
}

// The first item of the pages from `first_page` whose text is `text`, at `x`.
SummarySpot find_item(const Document& document, const std::string& text, double x, std::size_t first_page) {
  for (std::size_t page = first_page; page < document.pages.size(); ++page) {
    const auto& words = document.pages[page].words;
    for (std::size_t index = 0; index < words.size(); ++index) {
      // The position is compared exactly, so callers must pass the same constant the item was
      // placed with; for a right-aligned item that is its right edge.
      if (words[index].text == text && words[index].x == x) return {page, index};
    }
  }
  // A missing item throws rather than returning a spot that could be mistaken for a real one.
  throw std::out_of_range("no item " + text);
}

// The words of the item's line between `from` and the figure, joined: its label.
std::string label_of(const Document& document, const SummarySpot& spot, double from) {
  const fixture::TextItem& figure = item_at(document, spot);
  std::string label;
  for (const fixture::TextItem& word : document.pages[spot.page].words) {
    // The 60 units before the figure are left out to keep an operator sign from joining the label:
    // for a BMO figure at 345 words must start before 285, and the operator stands at 290. Words
    // with digits and a minus printed apart are passed over too.
    if (word.baseline != figure.baseline || word.x < from || word.x >= figure.x - 60 || has_digit(word.text) ||
        word.text == "-") {
      continue;
    }
    if (word.align != fixture::Align::kLeft) continue;
    // Words join in the order the page stores them, not sorted by position. A line with no fitting
    // word gives an empty label.
    label += (label.empty() ? "" : " ") + word.text;
  }
  return label;
}

namespace {

// ---- TD Visa ----

struct TdShape {
  int cards = 1;
  bool credit_balance = false;
  bool minus_apart = false;
  bool box_subtotal = false;
  bool cash_advance = false;
  bool interest = false;
  bool fee = false;
  bool refund = false;
  bool absent_zero_lines = false;
  bool one_page = true;
  // 0: a terms page with the chart; 1: the chart on the table's page; 2: a terms page
  // without a chart; 3: no chart and no terms page.
  int chart = 0;
};

// Spells the shape out so that a failing test's name tells what was printed. The minus style is
// named only with a credit balance, and chart must be 0 to 3 because it indexes the table of
// endings.
std::string td_name(const TdShape& shape) {
  std::string name = "td_visa";
  name += shape.cards == 2 ? "_two_cards" : "_one_card";
  if (shape.credit_balance) name += shape.minus_apart ? "_credit_minus_apart" : "_credit_minus_glued";
  if (shape.box_subtotal) name += "_subtotal";
  if (shape.cash_advance) name += "_cash";
  if (shape.interest) name += "_interest";
  if (shape.fee) name += "_fee";
  if (shape.refund) name += "_refund";
  if (shape.absent_zero_lines) name += "_zero_lines_absent";
  name += shape.one_page ? "_one_page" : "_pages";
  static const char* const charts[] = {"_chart_on_terms_page", "_chart_on_table_page", "_terms_page_no_chart",
                                       "_no_terms_page"};
  return name + charts[shape.chart];
}

// Draws a whole number of cents with both bounds included: 500 to 90000 gives 5.00 to 900.00.
Decimal cents(std::mt19937& random, int low, int high) {
  return Decimal::from_parts(std::uniform_int_distribution<std::int64_t>(low, high)(random), 2);
}

// Rows are added first and the balance worked out after them, because the credit balance and the
// absent lines both depend on the totals of the finished list.
fixture::CardLedger td_ledger(const TdShape& shape, std::mt19937& random) {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  ledger.transactions.clear();
  // At most one of these three is set; chart 3 leaves them all false.
  ledger.rate_chart_page = shape.chart == 0;
  ledger.rate_chart_on_table_page = shape.chart == 1;
  ledger.terms_page = shape.chart == 2;
  ledger.box_subtotal = shape.box_subtotal;
  ledger.minus_apart = shape.minus_apart;
  const auto day = [](unsigned month, unsigned day_of_month) { return *make_date(2024, month, day_of_month); };
  const int count = shape.one_page ? std::uniform_int_distribution<int>(3, 6)(random)
                                   : std::uniform_int_distribution<int>(10, 16)(random);
  for (int index = 0; index < count; ++index) {
    // The longest list has 16 rows, whose last index, 15, gives day 31; the cap would hold a
    // longer list inside January.
    const unsigned posted = 16 + static_cast<unsigned>(index);
    fixture::CardTransaction row{.transacted = day(1, posted > 31 ? 31 : posted),
                                 .posted = day(1, posted > 31 ? 31 : posted),
                                 .description = {"MERCHANT " + std::to_string(100 + index) + " TORONTO ON"},
                                 .amount = cents(random, 500, 90000)};
    ledger.transactions.push_back(row);
  }
  // A payment in the middle.
  fixture::CardTransaction payment{.transacted = day(1, 20),
                                   .posted = day(1, 20),
                                   .description = {"PAYMENT - THANK YOU"},
                                   .amount = cents(random, 10000, 50000),
                                   .payment = true};
  // The payment must sit at index 1: the credit balance below rewrites that row, and the first row
  // stays a purchase, which td_variant looks up.
  ledger.transactions.insert(ledger.transactions.begin() + 1, payment);
  const auto charge_of = [&](fixture::CardCharge kind, const char* text, int low, int high) {
    fixture::CardTransaction row{.transacted = day(2, 10),
                                 .posted = day(2, 10),
                                 .description = {text},
                                 .amount = cents(random, low, high),
                                 .charge = kind};
    ledger.transactions.push_back(row);
  };
  if (shape.cash_advance) charge_of(fixture::CardCharge::kCashAdvance, "CASH ADVANCE ATM 0042", 2000, 40000);
  // A refund is entered as a payment row. Its limit of 4.00 stays under the 5.00 minimum of a
  // merchant row, so it is smaller than the purchase it returns.
  if (shape.refund) {
    ledger.transactions.push_back(fixture::CardTransaction{.transacted = day(2, 11),
                                                           .posted = day(2, 12),
                                                           .description = {"RETURN MERCHANT 100 TORONTO ON"},
                                                           .amount = cents(random, 100, 400),
                                                           .payment = true});
  }
  if (shape.interest) charge_of(fixture::CardCharge::kInterest, "PURCHASE INTEREST", 100, 9000);
  if (shape.fee) charge_of(fixture::CardCharge::kFee, "ANNUAL FEE", 2500, 12000);
  if (shape.cards == 2) {
    ledger.transactions.front().section_heading = {"JANE SAMPLE", "4520 12** **** 1111"};
    // The shortest list is three merchants and the payment, so the middle is at least index 2 and
    // the second heading cannot replace the first.
    ledger.transactions[ledger.transactions.size() / 2].section_heading = {"JOHN SAMPLE", "4520 12** **** 2222"};
  }
  // A longer statement has at least 11 rows here, so the break leaves three rows for the new page
  // and eight or more before it.
  if (!shape.one_page) ledger.transactions[ledger.transactions.size() - 3].page_break_before = true;
  // A credit balance: more paid in than the opening and charges together.
  ledger.opening = shape.credit_balance ? -cents(random, 20000, 90000) : cents(random, 0, 250000);
  if (shape.credit_balance) {
    // The opening is already negative and the payment exceeds the charges by 10.00 to 500.00. With
    // an opening of -300.00, charges of 400.00 and a payment of 450.00, the balance ends at
    // -350.00.
    ledger.transactions[1].amount = fixture::card_totals(ledger).charges + cents(random, 1000, 50000);
  }
  if (shape.absent_zero_lines) {
    const fixture::CardTotals totals = fixture::card_totals(ledger);
    // Starts at 1, so the first kind keeps its line even when its total is zero.
    for (std::size_t index = 1; index < totals.by_kind.size(); ++index) {
      if (totals.by_kind[index].is_zero()) ledger.absent_components.push_back(index);
    }
  }
  return ledger;
}

// A TD box figure's sign: a minus glued or apart is taken off, and a minus glued on
// where there is none. A zero has no sign to turn.
std::optional<Document> td_turn_sign(const Document& document, const SummarySpot& spot) {
  const std::string& text = item_at(document, spot).text;
  if (is_zero(text)) return std::nullopt;
  // The glued minus is tested before the one apart, and a new minus is added only when neither is
  // found; otherwise a figure could end up with two.
  if (text.starts_with("-")) return fixture::with_text(document, spot.page, spot.item, text.substr(1));
  // A minus printed apart is expected as the item just before the figure. Removing it moves the
  // figure down one index in the returned document.
  if (spot.item > 0 && document.pages[spot.page].words[spot.item - 1].text == "-") {
    return without_item(document, {spot.page, spot.item - 1});
  }
  return fixture::with_text(document, spot.page, spot.item, "-" + text);
}

SummaryVariant td_variant(std::string name, const fixture::CardLedger& ledger) {
  const Document document = fixture::td_visa_statement(ledger);
  SummaryVariant variant{.name = std::move(name), .genuine = document, .row = {}, .summary = {}, .turn_sign = td_turn_sign};
  const fixture::CardTransaction& first = ledger.transactions.front();
  // The lookup takes the first item with this text in the amount column, which stands for the
  // first transaction's figure.
  variant.row = find_item(document, fixture::money_text(first.amount), fixture::CARD_AMOUNT_RIGHT);
  const auto& words = document.pages.front().words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    const fixture::TextItem& word = words[index];
    // The box's figures: under its heading, in the panel, ending at its right edge.
    const bool figure_end = word.align == fixture::Align::kRight
                                ? word.x == fixture::CARD_PANEL_RIGHT
                                : word.x > fixture::CARD_PANEL_X + 100 && has_digit(word.text);
    // The digit test is repeated because the right-aligned case of figure_end checks position
    // alone; without it a word without digits at the panel's edge would count as a figure. Both
    // baseline limits are exclusive.
    if (word.baseline < 556 && word.baseline > 400 && figure_end && has_digit(word.text)) {
      variant.summary.push_back({0, index});
    }
  }
  return variant;
}

}  // namespace

// Returns three fixed shapes followed by 24 drawn ones.
std::vector<SummaryVariant> td_summary_variants() {

  std::vector<SummaryVariant> variants;
  // The named shapes first.
  {
    // The plainest one-page statement: the rate chart under the closing line, its
    // "Cash Advances 22.99 % $0.00" row beside none of the box's lines.
    TdShape shape{.chart = 1};
    // Each named shape has a generator of its own, so changing one leaves the others and the drawn
    // shapes as they were.
    std::mt19937 random(7);
    variants.push_back(td_variant("td_visa_rate_chart_row_named_like_a_box_line", td_ledger(shape, random)));
  }
  {
    // A credit balance printed "- $312.45", its sub-total too.
    TdShape shape{.credit_balance = true, .minus_apart = true, .box_subtotal = true};
    std::mt19937 random(8);
    variants.push_back(td_variant("td_visa_credit_balance_minus_apart", td_ledger(shape, random)));
  }
  {
    // Components to Sub-total, then Sub-total with interest and fees to NEW BALANCE.
    TdShape shape{.box_subtotal = true, .cash_advance = true, .interest = true, .fee = true, .one_page = false};
    std::mt19937 random(9);
    variants.push_back(td_variant("td_visa_box_subtotal_with_interest_and_fees", td_ledger(shape, random)));
  }
  // Then the seeded shapes.
  std::mt19937 random(20261229);
  const auto coin = [&random]() { return std::uniform_int_distribution<int>(0, 1)(random) == 1; };
  for (int index = 0; index < 24; ++index) {
    TdShape shape;
    shape.cards = coin() ? 2 : 1;
    shape.credit_balance = coin();
    // The coin is tossed only for a credit balance, since the style of a minus matters only there;
    // the number of draws therefore differs from shape to shape.
    shape.minus_apart = shape.credit_balance && coin();
    shape.box_subtotal = coin();
    shape.cash_advance = coin();
    shape.interest = coin();
    shape.fee = coin();
    shape.refund = coin();
    shape.absent_zero_lines = coin();
    shape.one_page = coin();
    shape.chart = std::uniform_int_distribution<int>(0, 3)(random);
    // The index keeps names distinct when two draws give the same shape. The ledger continues on
    // the same generator, so its draws also decide the next shape.
    variants.push_back(td_variant(td_name(shape) + "_" + std::to_string(index), td_ledger(shape, random)));
  }
  return variants;
}

namespace {

// ---- BMO Mastercard, the summary generation ----

struct BmoShape {
  bool fees_short_label = false;
  bool cash_advance = false;
  bool interest = false;
  bool fee = false;
  bool refund = false;
  bool credit_balance = false;
  bool absent_zero_lines = false;
  bool one_table_page = false;
  // A second card on the last table page (two table pages).
  bool two_cards = false;
};

std::string bmo_name(const BmoShape& shape) {
  std::string name = "bmo_card";
  if (shape.fees_short_label) name += "_fees_line";
  if (shape.cash_advance) name += "_cash";
  if (shape.interest) name += "_interest";
  if (shape.fee) name += "_fee";
  if (shape.refund) name += "_refund";
  if (shape.credit_balance) name += "_credit_balance";
  if (shape.absent_zero_lines) name += "_zero_lines_absent";
  if (shape.two_cards) name += "_two_cards";
  return name + (shape.one_table_page ? "_one_table_page" : "_two_table_pages");
}

// BMO rows hold their figures as text, so drawn amounts are formatted here and read back with
// amount_of where a sum is needed.
std::string printed(const Decimal& value) { return fixture::money_text(value); }

fixture::BmoCardLedger bmo_ledger(const BmoShape& shape, std::mt19937& random) {
  fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
  // Set before the absent lines are listed, because the fee line is named there by this label.
  if (shape.fees_short_label) ledger.fees_label = "Fees";
  std::vector<fixture::BmoCardRow> rows;
  const int count = std::uniform_int_distribution<int>(3, 7)(random);
  for (int index = 0; index < count; ++index) {
    rows.push_back({"Sept. " + std::to_string(6 + index), "Sept. " + std::to_string(7 + index),
                    {"MERCHANT " + std::to_string(200 + index) + " OTTAWA ON"}, printed(cents(random, 500, 60000))});
  }
  // As in the TD ledger, the payment goes to index 1, where the credit balance finds it, and a
  // purchase stays first.
  rows.insert(rows.begin() + 1,
              {"Sept. 15", "Sept. 16", {"PAYMENT RECEIVED - THANK YOU"}, printed(cents(random, 5000, 40000)), true});
  if (shape.refund) {
    rows.push_back({"Sept. 25", "Sept. 26", {"REFUND MERCHANT 200"}, printed(cents(random, 100, 400)), true});
  }
  const auto add = [&](fixture::BmoCharge charge, const char* text, int low, int high) {
    rows.push_back({"Oct. 3", "Oct. 4", {text}, printed(cents(random, low, high)), false, charge});
  };
  if (shape.cash_advance) add(fixture::BmoCharge::kCashAdvance, "CASH ADVANCE ATM 0042", 2000, 30000);
  if (shape.interest) add(fixture::BmoCharge::kInterest, "INTEREST CHARGES", 100, 6000);
  if (shape.fee) add(fixture::BmoCharge::kFee, "ANNUAL FEE", 2500, 9900);
  // The payment becomes all charges plus 200.00 to 600.00, which always outweighs the opening of
  // 100.00. Charges of 250.00 and a draw of 300.00 give a payment of 550.00 and a balance of
  // -200.00.
  if (shape.credit_balance) {
    Decimal charges;
    for (const fixture::BmoCardRow& row : rows) {
      if (!row.credit) charges = charges + fixture::amount_of(row.figure);
    }
    ledger.opening = "100.00";
    rows[1].figure = printed(charges + cents(random, 20000, 60000));
  } else {
    ledger.opening = printed(cents(random, 0, 300000));
  }
  if (shape.one_table_page) {
    ledger.pages = {rows};
  } else {
    // At least four rows exist, so neither page is empty; nine rows split into four and five, with
    // the payment on the first page.
    const std::size_t half = rows.size() / 2;
    ledger.pages = {std::vector<fixture::BmoCardRow>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(half)),
                    std::vector<fixture::BmoCardRow>(rows.begin() + static_cast<std::ptrdiff_t>(half), rows.end())};
  }
  if (shape.two_cards) ledger.second_card = {"XXXX XXXX XXXX 5678", "JOHN SAMPLE"};
  // The flags can stand in for totals here: the rows were built from nothing above, so a kind
  // whose flag is off has no row and a zero total.
  if (shape.absent_zero_lines) {
    if (!shape.cash_advance) ledger.absent_lines.push_back("Cash advances");
    if (!shape.interest) ledger.absent_lines.push_back("Interest charges");
    if (!shape.fee) ledger.absent_lines.push_back(ledger.fees_label);
  }
  return ledger;
}

// The summary's page-1 columns, as the kit prints them.
constexpr double kBmoOperator = 290.0;
// Summary figures are recognised by this exact position, so it must agree with where the statement
// builder places them.
constexpr double kBmoFigure = 345.0;
constexpr double kBmoAmount = 560.0;

// A BMO summary figure's sign: its operator word turned, or on a balance a "CR" put on
// or taken off. A zero has no sign to turn.
std::optional<Document> bmo_turn_sign(const Document& document, const SummarySpot& spot) {
  const fixture::TextItem& figure = item_at(document, spot);
  // Tested before the operator, so a zero is left alone even when a "+" or "-" stands on its line.
  if (is_zero(figure.text)) return std::nullopt;
  const auto& words = document.pages[spot.page].words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    // A line with an operator word carries its sign there, and the figure itself stays untouched.
    // Only lines without one go on to the "CR" handling.
    if (words[index].baseline != figure.baseline || words[index].x != kBmoOperator) continue;
    return fixture::with_text(document, spot.page, index, words[index].text == "+" ? "-" : "+");
  }
  // "312.45CR" becomes "312.45", and "312.45" becomes "312.45CR".
  if (figure.text.ends_with("CR")) {
    return fixture::with_text(document, spot.page, spot.item, figure.text.substr(0, figure.text.size() - 2));
  }
  return fixture::with_text(document, spot.page, spot.item, figure.text + "CR");
}

SummaryVariant bmo_variant(std::string name, const fixture::BmoCardLedger& ledger) {
  const Document document = fixture::bmo_card_statement(ledger);
  SummaryVariant variant{.name = std::move(name), .genuine = document, .row = {}, .summary = {}, .turn_sign = bmo_turn_sign};
  // The search begins at page index 1, past the summary page, so an equal amount there cannot be
  // taken for the transaction's.
  variant.row = find_item(document, ledger.pages.front().front().figure, kBmoAmount, 1);
  const auto& words = document.pages.front().words;
  for (std::size_t index = 0; index < words.size(); ++index) {
    // The summary's lines, from the previous balance at 650 down to its total, and the
    // interest box's under it, from its purchases line at 506 down to its total at 478.
    const double baseline = words[index].baseline;
    // The two bands leave out what lies between them, above 506 and up to 555, even in the same
    // column. 650, 506 and 478 themselves are included.
    if (words[index].x == kBmoFigure && ((baseline > 555 && baseline <= 650) || (baseline >= 478 && baseline <= 506))) {
      variant.summary.push_back({0, index});
    }
  }
  return variant;
}

}  // namespace

// Returns one fixed shape followed by 16 drawn ones, built the same way as the TD list.
std::vector<SummaryVariant> bmo_summary_variants() {
  std::vector<SummaryVariant> variants;
  {
    // "Fees +" under its short label, with interest and cash advances: every line adds.
    BmoShape shape{.fees_short_label = true, .cash_advance = true, .interest = true, .fee = true};
    std::mt19937 random(5);
    variants.push_back(bmo_variant("bmo_card_fees_interest_and_cash_advances", bmo_ledger(shape, random)));
  }
  std::mt19937 random(1229);
  const auto coin = [&random]() { return std::uniform_int_distribution<int>(0, 1)(random) == 1; };
  for (int index = 0; index < 16; ++index) {
    BmoShape shape;
    shape.fees_short_label = coin();
    shape.cash_advance = coin();
    shape.interest = coin();
    shape.fee = coin();
    shape.refund = coin();
    shape.credit_balance = coin();
    shape.absent_zero_lines = coin();
    shape.one_table_page = coin();
    // The coin is tossed only when there are two table pages, which keeps the shape's rule about
    // the second card.
    shape.two_cards = !shape.one_table_page && coin();
    variants.push_back(bmo_variant(bmo_name(shape) + "_" + std::to_string(index), bmo_ledger(shape, random)));
  }
  return variants;
}

}  // namespace cw::fixture
