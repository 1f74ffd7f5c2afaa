// The CWB reader's rules on hand-placed OCR boxes: the header, where a page's table
// ends, how a line's words split into date, description and columns, the Balance
// Forward, transaction, wrapped and totals lines, the identity and page markers, the
// cheque captions and what is excluded after the total, the close and detection.
#include <gtest/gtest.h>

#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "tests/support/word_at.h"

namespace cw::cwb_business_account {
namespace {

using testing::word_at;
using testing::word_document;

// Right edges of the three amount columns. A figure belongs to a column by its right edge, within
// 10.0, and the columns stand 80 apart, so one figure can't match two of them.
constexpr double kOut = 400.0;
constexpr double kIn = 480.0;
constexpr double kBal = 560.0;

// Boxes are 40 wide whatever the text, so the left edge is `x1` - 40; the amount zone expected
// from the header depends on that width.
Word ending_at(const std::string& text, double x1, double y0) { return word_at(text, x1 - 40, y0, 40); }

// Heights grow up the page, so lines below this header get smaller values than 600.
Line header_line(double y0 = 600) {
  return {word_at("Date", 50, y0, 18), word_at("Description", 100, y0, 40), ending_at("Withdrawals($)", kOut, y0),
          ending_at("Deposits($)", kIn, y0), ending_at("Balance($)", kBal, y0)};
}

// `x1` is the right edge, the side by which a figure finds its column.
struct Figure {
  std::string text;
  double x1;
};

// A date box at 50 (empty: none), description boxes from 100, figures by right edge.
Line line_at(double y0, const std::string& date, const std::vector<std::string>& description,
             const std::vector<Figure>& figures = {}) {
  // The boxes go in from left to right as long as the caller lists figures in column order.
  // Descriptions are 60 wide and 4 apart, so three of them end at 288, still left of the amount
  // zone at 350.
  Line line;
  if (!date.empty()) line.push_back(word_at(date, 50, y0, 30));
  double x = 100;
  for (const std::string& text : description) {
    line.push_back(word_at(text, x, y0, 60));
    x += 64;
  }
  for (const Figure& figure : figures) line.push_back(ending_at(figure.text, figure.x1, y0));
  return line;
}

// By default 14 below the header, well inside the 40.0 that a table may drop between two lines.
Line forward(double y0 = 586, const std::string& balance = "1,000.00") {
  return line_at(y0, "JAN 01", {"Balance Forward"}, {{balance, kBal}});
}

// Rows print no year and take theirs from this date: JAN rows fall in 2024, DEC rows in 2023.
std::optional<DateValue> period_end() {
  return DateValue::make({.value = *make_date(2024, 1, 31), .words = {word_at("31JAN2024", 400, 700)}, .rule = "r"});
}

std::vector<std::string> reasons(const CwbReading& reading) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : reading.base.findings)
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  return out;
}

// Puts a header at 600 above the given lines and reads them as page 1. `close` isn't called, so a
// result has neither a closing balance nor the "no_rows_read" finding. Passing no `end` stands for
// a statement whose date could not be read.
CwbReading read_lines(std::vector<Line> lines, const std::optional<DateValue>& end = period_end()) {
  lines.insert(lines.begin(), header_line());
  CwbReading reading;
  read_page(1, lines, end, reading);
  return reading;
}

TEST(CwbRules, HeaderNeedsEachCaptionAsOneBox) {
  const std::optional<Columns> columns = header(header_line());
  ASSERT_TRUE(columns.has_value());
  // The description starts at its caption's left edge. The amount zone starts 10 left of the
  // Withdrawals box: 400 - 40 - 10 = 350. The column positions are the captions' right edges.
  EXPECT_EQ(*columns, (Columns{.description_x0 = 100, .amount_zone_x0 = 350, .out_x1 = kOut, .in_x1 = kIn, .balance_x1 = kBal}));
  Line split = header_line();
  split[2].text = "Withdrawals";
  // Inserted right after "Withdrawals" and 1 to the right of it, so the line is still in reading
  // order and the split alone makes the header fail.
  split.insert(split.begin() + 3, word_at("($)", 401, 600, 10));
  EXPECT_EQ(header(split), std::nullopt);
  // The opposite fault, two captions in one box. It is refused as well, since the Description
  // caption's own left edge is then unknown.
  Line joined = header_line();
  joined[0].text = "Date Description";
  joined.erase(joined.begin() + 1);
  EXPECT_EQ(header(joined), std::nullopt);
}

TEST(CwbRules, WhereAPageTableEnds) {
  struct Case {
    std::string name;
    std::vector<Line> lines;
    std::size_t rows;
  };
  // The drop is measured from the line before, not from the header: 586 - 546 = 40.0 reads on
  // although the header is 54 above, and 586 - 545.99 = 40.01 ends the table. After "(Continued"
  // at the start of a line, a row just 14 lower is left unread.
  const std::vector<Case> cases = {
      {"a drop of exactly 40.0 reads on", {forward(), line_at(546, "JAN 02", {"Deposit"}, {{"5.00", kIn}, {"1,005.00", kBal}})}, 1},
      {"a drop of 40.01 ends the table",
       {forward(), line_at(545.99, "JAN 02", {"Deposit"}, {{"5.00", kIn}, {"1,005.00", kBal}})},
       0},
      {"a (Continued line ends the table",
       {forward(), line_at(572, "", {"(Continued on next page)"}),
        line_at(558, "JAN 02", {"Deposit"}, {{"5.00", kIn}, {"1,005.00", kBal}})},
       0},
      {"(Continued after other text does not",
       {forward(), line_at(572, "JAN 02", {"Deposit (Continued"}, {{"5.00", kIn}, {"1,005.00", kBal}})},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CwbReading reading = read_lines(c.lines);
    EXPECT_EQ(reading.base.rows.size(), c.rows);
    // The Balance Forward line stands above the point where the table ends, so the opening is kept
    // in all of the cases.
    EXPECT_TRUE(reading.opening.has_value());
  }
}

// A line that can't be read must leave a finding and not vanish. The cases stand in pairs around
// each limit, so that moving a limit or loosening a comparison shows up.
TEST(CwbRules, EachLineGivesItsRowOrItsFinding) {
  struct Case {
    std::string name;
    std::vector<Line> lines;
    std::vector<std::string> findings;
    // Left empty, it demands that no row was read.
    std::vector<std::string> descriptions = {};
  };
  // Built without a date, then given one of a chosen width, because `line_at` makes date boxes 30
  // wide.
  Line date_edge = line_at(572, "", {"Cheque"}, {{"12.34-", kOut}, {"987.66", kBal}});
  date_edge.insert(date_edge.begin(), word_at("JAN 02", 50, 572, 48));  // ends at 98: 2.0 left of the caption
  // 50 + 48.1 = 98.1, which is 1.9 left of the caption at 100 and too close to count as a date.
  Line date_over = line_at(572, "", {"Cheque"}, {{"12.34-", kOut}, {"987.66", kBal}});
  date_over.insert(date_over.begin(), word_at("JAN 02", 50, 572, 48.1));
  // Withdrawals must end in a minus and deposits must not; a nought withdrawal is refused in a row
  // although the totals line allows it. A figure ending at 520 is 40 from both Deposits and
  // Balance, so it has no column. A wrapped line joins the row above it; one that holds a figure
  // is reported and ends the wrapping, so the "ref" below it is unreadable too, while the row
  // keeps "Transfer".
  const std::vector<Case> cases = {
      {"a withdrawal", {forward(), line_at(572, "JAN 02", {"Cheque"}, {{"12.34-", kOut}, {"987.66", kBal}})}, {}, {"Cheque"}},
      {"a figure 10.0 from its column", {forward(), line_at(572, "JAN 02", {"Cheque"}, {{"12.34-", kOut - 10}, {"987.66", kBal}})}, {}, {"Cheque"}},
      {"a figure 10.01 from every column",
       {forward(), line_at(572, "JAN 02", {"Cheque"}, {{"12.34-", kOut - 10.01}, {"987.66", kBal}})},
       {"row_figure_unreadable:figure_outside_columns"}},
      {"a negative balance", {forward(), line_at(572, "JAN 02", {"Cheque"}, {{"1,012.34-", kOut}, {"12.34-", kBal}})}, {}, {"Cheque"}},
      {"a date word ending 2.0 left of the caption", {forward(), date_edge}, {}, {"Cheque"}},
      {"a date word ending 1.9 left of it", {forward(), date_over}, {"row_date_unreadable"}},
      {"12.34 under Withdrawals", {forward(), line_at(572, "JAN 02", {"Cheque"}, {{"12.34", kOut}, {"987.66", kBal}})},
       {"row_figure_unreadable:sign_or_grammar"}},
      {"12.34- under Deposits", {forward(), line_at(572, "JAN 02", {"Refund"}, {{"12.34-", kIn}, {"987.66", kBal}})},
       {"row_figure_unreadable:sign_or_grammar"}},
      {"a nought withdrawal", {forward(), line_at(572, "JAN 02", {"Fee"}, {{"0.00", kOut}, {"1,000.00", kBal}})},
       {"row_figure_unreadable:sign_or_grammar"}},
      {"a word in the amount zone that is no figure, then one outside the columns",
       {forward(), line_at(572, "JAN 02", {"Fee"}, {{"n/a", kOut}, {"1.00", 520}})},
       {"row_figure_unreadable:figure_outside_columns"}},
      {"two withdrawals", {forward(), line_at(572, "JAN 02", {"Fee"}, {{"1.00-", kOut}, {"2.00-", kOut - 5}, {"9.00", kBal}})},
       {"row_figure_unreadable:two_figures_in_one_column"}},
      {"a withdrawal and a deposit", {forward(), line_at(572, "JAN 02", {"Fee"}, {{"1.00-", kOut}, {"2.00", kIn}, {"9.00", kBal}})},
       {"ambiguous_row"}},
      {"no description", {forward(), line_at(572, "JAN 02", {}, {{"1.00-", kOut}, {"999.00", kBal}})}, {"ambiguous_row"}},
      {"a lower-case date", {forward(), line_at(572, "Jan 02", {"Fee"}, {{"1.00-", kOut}, {"999.00", kBal}})},
       {"row_date_unreadable"}},
      {"a day the month lacks", {forward(), line_at(572, "FEB 30", {"Fee"}, {{"1.00-", kOut}, {"999.00", kBal}})},
       {"row_date_unreadable"}},
      {"two wrapped lines",
       {forward(), line_at(572, "JAN 02", {"Transfer"}, {{"1.00-", kOut}, {"999.00", kBal}}), line_at(562, "", {"to", "savings"}),
        line_at(552, "", {"ref 77"})},
       {},
       {"Transfer | to savings | ref 77"}},
      {"a wrapped line under the Balance Forward line", {forward(), line_at(576, "", {"note"})}, {"unreadable_line"}},
      {"a figure on a wrapped line",
       {forward(), line_at(572, "JAN 02", {"Transfer"}, {{"1.00-", kOut}, {"999.00", kBal}}), line_at(562, "", {"fee 2.50"}),
        line_at(552, "", {"ref"})},
       {"row_figure_unreadable:figure_in_description", "unreadable_line"},
       {"Transfer"}},
      {"a second Balance Forward line", {forward(), forward(572)}, {"balance_line_unreadable"}},
      {"a Balance Forward line after a row",
       {line_at(586, "JAN 02", {"Fee"}, {{"1.00-", kOut}, {"999.00", kBal}}), forward(572)},
       {"balance_line_unreadable"},
       {"Fee"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CwbReading reading = read_lines(c.lines);
    // Compares whole lists, so a line that gave two findings where one is expected would fail.
    EXPECT_EQ(reasons(reading), c.findings);
    std::vector<std::string> descriptions;
    // One entry for each row, so the comparison below also fixes how many rows were kept.
    for (const ReadRow& row : reading.base.rows) descriptions.push_back(row.description().value());
    EXPECT_EQ(descriptions, c.descriptions);
  }
}

TEST(CwbRules, RowsAndOpening) {
  // An overdrawn account across the new year: -1,000.00 less 12.34 gives the printed 1,012.34-.
  const CwbReading reading = read_lines({forward(586, "1,000.00-"),
                                         line_at(572, "DEC 31", {"Cheque"}, {{"12.34-", kOut}, {"1,012.34-", kBal}})});
  ASSERT_TRUE(reading.opening && reading.opening_date);
  EXPECT_EQ(reading.opening->value(), Decimal::from_text("-1000.00"));
  EXPECT_EQ(reading.opening_date->value(), *make_date(2024, 1, 1));
  // The opening alone, since no totals line was read and the reading wasn't closed.
  ASSERT_EQ(reading.base.controls.size(), 1u);
  // The line has three boxes, and two of them count as its label.
  EXPECT_EQ(reading.base.controls[0].label_words.size(), 2u);
  ASSERT_EQ(reading.base.rows.size(), 1u);
  const ReadRow& row = reading.base.rows[0];
  // December comes after the statement's month, January 2024, so the row belongs to the year
  // before.
  EXPECT_EQ(row.date().value(), *make_date(2023, 12, 31));
  EXPECT_EQ(row.date().rule(), "date.cwb_mmm_dd_year_of_statement_date");
  // Printed "12.34-" but kept without its sign: being a debit already says which way the money
  // went. The balance has no such side and keeps its minus.
  EXPECT_EQ(row.debit()->value(), Decimal::from_text("12.34"));
  EXPECT_EQ(row.debit()->rule(), "money.magnitude_sign_is_side");
  EXPECT_EQ(row.balance()->value(), Decimal::from_text("-1012.34"));
  EXPECT_EQ(row.balance()->rule(), "money.signed_suffix");

  const CwbReading undated = read_lines({forward(), line_at(572, "JAN 02", {"Fee"}, {{"1.00-", kOut}, {"999.00", kBal}})},
                                        std::nullopt);
  // Without a statement date there is no year for either line. Both are reported; neither date is
  // guessed.
  EXPECT_EQ(reasons(undated), (std::vector<std::string>{"balance_line_unreadable", "row_date_unreadable"}));
}

// The totals line ends the statement's table whether or not its figures can be read; whether they
// could decides if cheque figures may be excluded later.
TEST(CwbRules, TheTotalsLine) {
  struct Case {
    std::string name;
    Line line;
    std::vector<std::string> findings;
    bool closed_at;
  };
  // Withdrawals need the minus unless they are nought, and then must not have it: "0.00" reads,
  // "0.00-" and "1.00" do not. Deposits must be present and unsigned, and the balance column
  // empty.
  const std::vector<Case> cases = {
      {"readable", line_at(572, "", {"TOTAL:"}, {{"1,234.56-", kOut}, {"2,345.67", kIn}}), {}, true},
      {"split in two boxes", line_at(572, "", {"TOTAL", ":"}, {{"1.00-", kOut}, {"2.00", kIn}}), {}, true},
      {"nought withdrawals", line_at(572, "", {"TOTAL:"}, {{"0.00", kOut}, {"2.00", kIn}}), {}, true},
      {"withdrawals without minus", line_at(572, "", {"TOTAL:"}, {{"1.00", kOut}, {"2.00", kIn}}), {"totals_unreadable"}, false},
      {"nought withdrawals with a minus", line_at(572, "", {"TOTAL:"}, {{"0.00-", kOut}, {"2.00", kIn}}), {"totals_unreadable"}, false},
      {"deposits with a minus", line_at(572, "", {"TOTAL:"}, {{"1.00-", kOut}, {"5.00-", kIn}}), {"totals_unreadable"}, false},
      {"a balance printed", line_at(572, "", {"TOTAL:"}, {{"1.00-", kOut}, {"2.00", kIn}, {"3.00", kBal}}), {"totals_unreadable"}, false},
      {"no deposits", line_at(572, "", {"TOTAL:"}, {{"1.00-", kOut}}), {"totals_unreadable"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row below the totals line is not read.
    const CwbReading reading = read_lines({forward(), c.line, line_at(560, "JAN 31", {"Fee"}, {{"1.00-", kOut}, {"9.00", kBal}})});
    EXPECT_EQ(reasons(reading), c.findings);
    // Holds for unreadable totals too; otherwise the row below would be read as a transaction.
    EXPECT_TRUE(reading.closed);
    // Set when both totals were read. `after_total` relies on it to tell which figures lie below
    // the total.
    EXPECT_EQ(reading.closed_at.has_value(), c.closed_at);
    EXPECT_TRUE(reading.base.rows.empty());
    // Opening plus the two totals, or the opening alone: one unreadable total drops both.
    EXPECT_EQ(reading.base.controls.size(), c.closed_at ? 3u : 1u);
  }
  CwbReading closed;
  // Set by hand to stand for a total read on an earlier page.
  closed.closed = true;
  read_page(2, {header_line(), forward()}, period_end(), closed);
  EXPECT_EQ(reasons(closed), std::vector<std::string>{"table_after_total"});
  // The later table is reported and left unread, so its page doesn't count as a transaction page.
  EXPECT_TRUE(closed.base.transaction_pages.empty());
}

TEST(CwbRules, IdentityAndPageMarkers) {
  // The blanks around the name are ignored, and height 690 and width 80 are still accepted. The
  // words below fail by one step each: a full stop, lower case, 0.1 lower, 0.1 wider.
  EXPECT_TRUE(institution({word_at(" CWB ", 50, 690, 80)}).has_value());
  for (const Word& word : {word_at("CWB.", 50, 700, 40), word_at("cwb", 50, 700, 40), word_at("CWB", 50, 689.9, 40),
                           word_at("CWB", 50, 700, 80.1)}) {
    EXPECT_FALSE(institution({word}).has_value()) << word.text;
  }
  const Line account_line = {word_at("CWB", 50, 630), word_at("Business", 80, 630), word_at("Account", 120, 630),
                             word_at("012345678901", 160, 630, 60)};
  const auto [product, label] = account({account_line});
  ASSERT_TRUE(product && label);
  EXPECT_EQ(product->value(), "CWB Business Account");
  EXPECT_EQ(label->value(), "012345678901");
  // The value is the number alone, but the label cites the whole line it was recognised by.
  EXPECT_EQ(label->words().size(), 4u);
  Line eleven = account_line;
  eleven[3].text = "01234567890";
  Line no_bank = {word_at("Business", 80, 630), word_at("Account", 120, 630), word_at("012345678901", 160, 630, 60)};
  // An account number one digit short, a line without the bank's name, and two lines that would
  // both match: with two candidates none is chosen.
  for (const auto& lines : {std::vector<Line>{eleven}, std::vector<Line>{no_bank}, std::vector<Line>{account_line, account_line}}) {
    EXPECT_EQ(account(lines).first, std::nullopt);
  }

  const auto date_line = [](const std::string& text, double x0 = 400) { return Line{word_at(text, x0, 720, 90)}; };
  EXPECT_EQ(statement_date({date_line("Statement date: 31JAN2024")})->value(), *make_date(2024, 1, 31));
  // The month must be in capitals; the same date in mixed case gives nothing.
  EXPECT_EQ(statement_date({date_line("Statement date: 31Jan2024")}), std::nullopt);
  EXPECT_EQ(statement_date({date_line("Statement date: 31JAN2024", 370)}), std::nullopt);
  // A date line with an impossible day isn't passed over in favour of a good one after it.
  EXPECT_EQ(statement_date({date_line("Statement date: 30FEB2024"), date_line("Statement date: 31JAN2024")}), std::nullopt);

  // Makes one page for each marker, numbered from 1. An empty string leaves the marker out, but
  // the page still has a line of text.
  const auto marked = [](const std::vector<std::string>& markers) {
    std::vector<PageLines> pages;
    for (std::size_t index = 0; index < markers.size(); ++index) {
      std::vector<Line> lines = {{word_at("text", 50, 700)}};
      if (!markers[index].empty()) lines.push_back({word_at(markers[index], 400, 730, 60)});
      pages.emplace_back(static_cast<int>(index) + 1, lines);
    }
    return pages_complete(pages);
  };
  EXPECT_TRUE(marked({""}));
  // The first page is expected to carry no marker, so even a consistent "1 of 1" is refused.
  EXPECT_FALSE(marked({"Page: 1 of 1"}));
  EXPECT_TRUE(marked({"", "Page: 2 of 3", "Page: 3 of 3"}));
  // Page and count agree over the whole set, but each marker must also name the page it stands on.
  EXPECT_FALSE(marked({"", "Page: 3 of 3", "Page: 2 of 3"}));
  EXPECT_FALSE(marked({"", "Page: 2 of 4"}));
  // The count says three and there are two pages. An unmarked second page, as in the next check,
  // is refused as well.
  EXPECT_FALSE(marked({"", "Page: 2 of 3"}));
  EXPECT_FALSE(marked({"", ""}));
}

TEST(CwbRules, ChequeFiguresAreSetApartOnlyAfterReadTotalsAndBesideACaption) {
  const Line caption = {word_at("2024-01-15", 60, 400, 40), word_at("Chq#:123", 150, 400, 40), word_at("$45.00", 230, 400, 30)};
  EXPECT_EQ(cheque_captions(caption).size(), 1u);
  // A doubled dollar sign still makes a caption.
  Line doubled = caption;
  doubled[2].text = "$$45.00";
  EXPECT_EQ(cheque_captions(doubled).size(), 1u);
  // The label and its number must share one box, unlike "TOTAL" and ":", which may be split.
  const Line split_label = {word_at("2024-01-15", 60, 400, 40), word_at("Chq#:", 150, 400, 20), word_at("123", 172, 400, 10),
                            word_at("$45.00", 230, 400, 30)};
  EXPECT_TRUE(cheque_captions(split_label).empty());

  // At 600, above the total at 500, so it is not excluded although the page has a caption.
  const Line above = {word_at("9.99", 300, 600, 20)};
  // "x45.00y" holds a figure among other characters and is excluded whole; "45.0" has one decimal
  // and isn't taken for a figure.
  const Line below = {word_at("45.00", 300, 450, 20), word_at("x45.00y", 350, 450, 20), word_at("45.0", 400, 450, 20)};
  // Page 2 comes after the total but has no caption, so its 7.00 is left for the checks to
  // question.
  const std::vector<PageLines> pages = {{1, {above, below, caption}}, {2, {{word_at("7.00", 300, 600, 20)}}}};
  CwbReading reading;
  reading.closed = true;
  // The totals line's page and height, set by hand: on page 1, what lies below 500 comes after the
  // total.
  reading.closed_at = std::pair{1, 500.0};
  after_total(pages, reading);
  std::vector<std::string> excluded;
  for (const Exclusion& pair : reading.base.excluded) excluded.push_back(pair.first.text + ":" + pair.second);
  EXPECT_EQ(excluded, (std::vector<std::string>{"45.00:cwb.cheque_image_after_total", "x45.00y:cwb.cheque_image_after_total",
                                                "$45.00:cwb.cheque_image_after_total"}));
  // Closed without a position, as after an unreadable totals line. Nothing may be excluded then,
  // even beside a caption.
  CwbReading unreadable;
  unreadable.closed = true;
  after_total(pages, unreadable);
  EXPECT_TRUE(unreadable.base.excluded.empty());
}

TEST(CwbRules, TheCloseAndDetection) {
  CwbReading empty;
  close(empty);
  EXPECT_EQ(reasons(empty), std::vector<std::string>{"no_rows_read"});
  // The printed balance doesn't follow from the row (1,000.00 less 1.00 is not -1,000.00). The
  // reader takes it as printed; adding up is left to the checks.
  CwbReading one = read_lines({forward(), line_at(572, "JAN 02", {"Fee"}, {{"1.00-", kOut}, {"1,000.00-", kBal}})});
  close(one);
  // Fatal, because `controls[1]` is used below. There are two controls, opening and closing, as no
  // totals line was given.
  ASSERT_EQ(one.base.controls.size(), 2u);
  EXPECT_EQ(one.base.controls[1].control_id, "closing_balance");
  // Records that the closing balance comes from the last row's running balance and not from a
  // caption of its own.
  EXPECT_EQ(one.base.controls[1].locator, std::optional<std::string>("final_running_balance_row"));
  EXPECT_EQ(std::get<MoneyValue>(one.base.controls[1].value).value(), Decimal::from_text("-1000.00"));

  const Line title = {word_at("Statement of Accounts", 400, 740, 100)};
  const Line masthead = {word_at("CWB", 50, 730, 40)};
  struct Case {
    std::string name;
    std::vector<Line> lines;
    std::string acquisition;
    double score;
  };
  // Each mark is worth a third. A title starting at 300 instead of 400 doesn't count, and with any
  // of the text layer acquisitions shown here the score is 0.0 even with all three marks.
  const std::vector<Case> cases = {
      {"three marks", {masthead, title, header_line()}, "ocr_text_layer_refused", 1.0},
      {"two marks", {masthead, title}, "ocr_text_layer_refused", 2.0 / 3.0},
      {"one mark", {masthead}, "ocr_text_layer_refused", 1.0 / 3.0},
      {"a title left of the panel", {masthead, {word_at("Statement of Accounts", 300, 740, 60)}}, "ocr_text_layer_refused",
       1.0 / 3.0},
      {"the text layer", {masthead, title, header_line()}, "text_layer", 0.0},
      {"the confirmed text layer", {masthead, title, header_line()}, "text_layer_ocr_confirmed", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Word> words;
    // Flattened into one page of words, so detection has to find the header's line again by
    // itself.
    for (const Line& line : c.lines) words.insert(words.end(), line.begin(), line.end());
    EXPECT_DOUBLE_EQ(detect(word_document({words}, c.acquisition)), c.score);
  }
  EXPECT_EQ(detect(word_document({}, "ocr_text_layer_refused")), 0.0);
  EXPECT_EQ(ROUTE_READER.id, "cwb-business-account-statement-refused-text-ocr-g1");
  EXPECT_EQ(ROUTE_READER.status, SupportStatus::kExperimental);
  EXPECT_EQ(ROUTE_READER.acquisitions, std::set<Acquisition>{Acquisition::kOcrTextLayerRefused});
  // Without a tail, the route doesn't stretch the period for rows dated after its end.
  EXPECT_FALSE(ROUTE_READER.period_tail_days.has_value());
}

}  // namespace
}  // namespace cw::cwb_business_account
