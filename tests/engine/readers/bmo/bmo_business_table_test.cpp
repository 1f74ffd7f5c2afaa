// One table page on hand-placed words: what each printed line becomes (a row, the
// opening control, a wrapped description, the Closing totals comparison, a finding or
// an exclusion), at the edges of the columns, the date caption and the caption line.
#include <gtest/gtest.h>

#include <functional>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "tests/engine/readers/bmo/bmo_words.h"

namespace cw::bmo_business_statement {
namespace {

using testing::ending_at;
using testing::table_caption_line;
using testing::word_at;

// A figure is placed by its right edge because that is what decides its column.
struct Figure {
  std::string text;
  double x1;
};

// Words from `x0` at 24-point steps, then the figures by their right edges.
Line line_at(double y0, double x0, const std::vector<std::string>& texts, const std::vector<Figure>& figures = {}) {
  Line line;
  for (const std::string& text : texts) {
    line.push_back(word_at(text, x0, y0, 20));
    x0 += 24;
  }
  // Figures follow the words in the order given and are not sorted, so a case lists them from left
  // to right itself.
  for (const Figure& figure : figures) line.push_back(ending_at(figure.text, figure.x1, y0));
  return line;
}

// A row dated at the date caption with its description at the description caption.
Line row_at(double y0, const std::string& month, const std::string& day, const std::vector<std::string>& description,
            const std::vector<Figure>& figures) {
  // The month starts at 50, where the date caption starts. The description starts at 100, the left
  // edge of its caption.
  Line line = {word_at(month, 50, y0, 15), word_at(day, 68, y0, 10)};
  Line rest = line_at(y0, 100, description, figures);
  line.insert(line.end(), rest.begin(), rest.end());
  return line;
}

// Right edges of the money captions in `table_caption_line()`. They have to agree with that line,
// or the figures of these cases fall outside their columns.
constexpr double kDebit = 400.0;
constexpr double kCredit = 480.0;
constexpr double kBalance = 560.0;

// At 580 by default, 20 points under the caption line. Nearly every case begins with it, because a
// row that comes before the opening balance is refused.
Line opening(double y0 = 580) { return row_at(y0, "Jan", "02", {"Opening", "balance"}, {{"1,000.00", kBalance}}); }
Line closing_totals(double y0, const std::vector<Figure>& figures) {
  return row_at(y0, "Jan", "15", {"Closing", "totals"}, figures);
}

// Everything one page gives: the reading that `read_page` adds to, and the state it leaves, with
// the table's opening balance, the start date and whether the table is closed.
struct Outcome {
  reader_kit::Reading reading;
  PageState state;
};

// Runs `read_page` on one page whose period ends on 2024-01-15. Row dates print no year, so they
// take theirs from that date.
Outcome read_lines(std::vector<Line> lines) {
  // The caption line goes in front and stays among the lines handed to `read_page`, which has to
  // pass over it.
  lines.insert(lines.begin(), table_caption_line());
  const Columns columns = *header(lines.front());
  const Word end_word = word_at("2024", 100, 700);
  const DateValue end = DateValue::make({.value = *make_date(2024, 1, 15), .words = {end_word}, .rule = "r"});
  Outcome outcome;
  // The summary's totals, as the statement assembly adds them before any page.
  for (const auto& [control, amount] : {std::pair{TOTAL_DEBITS, "10.00"}, {TOTAL_CREDITS, "20.00"}}) {
    // The Closing totals row is compared with these two controls, so a case agrees with the
    // summary when it prints 10.00 and 20.00. They are pushed first, which leaves the opening
    // balance of the table last in the list.
    outcome.reading.controls.push_back(ReadControl{
        .control_id = std::string(control),
        .value = MoneyValue::make({.value = Decimal::from_text(amount), .words = {end_word}, .rule = "r"})});
  }
  // The page has no words of its own: `read_page` gets the lines as a separate argument.
  const PageWords page{.number = 1, .width = 612, .height = 792, .words = {}};
  read_page(page, lines, columns, end, outcome.state, outcome.reading);
  return outcome;
}

std::vector<std::string> reasons(const reader_kit::Reading& reading) {
  std::vector<std::string> texts;
  for (const ReadFinding& finding : reading.findings) texts.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  return texts;
}

// Gives each excluded word with the rule that set it apart, in the order of exclusion.
std::vector<std::string> excluded(const reader_kit::Reading& reading) {
  std::vector<std::string> texts;
  for (const auto& [word, rule] : reading.excluded) texts.push_back(word.text + " " + rule);
  return texts;
}

// Each case is one short page, its lines mostly 12 points apart from the opening row at 580 down.
// The findings and the number of rows are checked for each, and `more` looks at what was read.
TEST(BmoBusinessTable, EachLineBecomesOneThing) {
  struct Case {
    const char* why;
    std::vector<Line> lines;
    std::vector<std::string> findings;
    std::size_t rows;
    // Optional: a case without it is checked by its findings and row count alone.
    std::function<void(const Outcome&)> more = nullptr;
  };
  // Builds a check that the single row has this balance. ASSERT_EQ is allowed because the inner
  // lambda returns void; a failure there leaves the lambda, not the test.
  const auto balance = [](const char* amount) {
    return [amount](const Outcome& outcome) {
      ASSERT_EQ(outcome.reading.rows.size(), 1u);
      EXPECT_EQ(outcome.reading.rows[0].balance()->value(), Decimal::from_text(amount));
    };
  };
  const Case cases[] = {
      {"a row", {opening(), row_at(568, "Jan", "03", {"Deposit"}, {{"5.00", kCredit}, {"1,005.00", kBalance}})}, {}, 1,
       [](const Outcome& outcome) {
         const ReadRow& row = outcome.reading.rows[0];
         EXPECT_EQ(iso(row.date().value()), "2024-01-03");
         EXPECT_EQ(row.date().rule(), DATE_RULE);
         EXPECT_EQ(row.credit()->value(), Decimal::from_text("5.00"));
         // Jan, 03, Deposit, 5.00 and 1,005.00: the row keeps its figures among its words.
         EXPECT_EQ(row.words().size(), 5u);
         // Fatal, because `start` is dereferenced on the next line.
         ASSERT_TRUE(outcome.state.opening && outcome.state.start);
         EXPECT_EQ(iso(outcome.state.start->value()), "2024-01-02");
         // The last control is the table's opening balance, after the two summary totals that
         // `read_lines` puts in first.
         const ReadControl& control = outcome.reading.controls.back();
         EXPECT_EQ(control.control_id, OPENING_BALANCE);
         EXPECT_EQ(control.page, 1);
         EXPECT_EQ(line_text(control.label_words), "Opening balance");
       }},
      {"a month before the period end's month is last year's",
       {opening(), row_at(568, "Dec", "28", {"Fee"}, {{"1.00", kDebit}})}, {}, 1,
       [](const Outcome& outcome) { EXPECT_EQ(iso(outcome.reading.rows[0].date().value()), "2023-12-28"); }},
      {"a day the month lacks", {opening(), row_at(568, "Feb", "30", {"Fee"}, {{"1.00", kDebit}})},
       {"row_date_unreadable"}, 0},
      // A digit is any script's decimal digit, read by its value.
      {"a day in fullwidth digits", {opening(), row_at(568, "Jan", "1\uff14", {"Fee"}, {{"1.00", kDebit}})}, {}, 1,
       [](const Outcome& outcome) { EXPECT_EQ(iso(outcome.reading.rows[0].date().value()), "2024-01-14"); }},
      {"the 31st of February in fullwidth digits",
       {opening(), row_at(568, "Feb", "3\uff11", {"Fee"}, {{"1.00", kDebit}})}, {"row_date_unreadable"}, 0},
      {"date 6.0 from its caption", {opening(), line_at(568, 56, {"Jan", "03", "Fee"}, {{"1.00", kDebit}})}, {}, 1},
      {"date 6.5 from its caption", {opening(), line_at(568, 56.5, {"Jan", "03", "Fee"}, {{"1.00", kDebit}})},
       {"unreadable_line"}, 0},
      {"a four-letter month", {opening(), row_at(568, "Sept", "05", {"Fee"}, {{"1.00", kDebit}})}, {"unreadable_line"}, 0},
      {"a month in capitals", {opening(), row_at(568, "JAN", "05", {"Fee"}, {{"1.00", kDebit}})}, {"unreadable_line"}, 0},
      {"a figure just right of the debit column",
       {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", 404.5}})}, {"figure_outside_columns"}, 0},
      {"a figure well left of the debit column is description",
       {opening(), row_at(568, "Jan", "03", {"USD", "$5.00"}, {{"$6.75", 340.0}, {"6.75", kDebit}})}, {}, 1,
       [](const Outcome& outcome) { EXPECT_EQ(outcome.reading.rows[0].description().value(), "USD $5.00 $6.75"); }},
      {"a debit and a credit", {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kDebit}, {"1.00", kCredit}})},
       {"ambiguous_row"}, 0},
      {"a balance only", {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kBalance}})}, {"ambiguous_row"}, 0},
      {"two balances",
       {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kDebit}, {"2.00", kBalance - 2}, {"2.00", kBalance}})},
       {"ambiguous_row"}, 0},
      {"no description", {opening(), row_at(568, "Jan", "03", {}, {{"1.00", kDebit}})}, {"ambiguous_row"}, 0},
      {"a row without a balance", {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kDebit}})}, {}, 1,
       [](const Outcome& outcome) { EXPECT_FALSE(outcome.reading.rows[0].balance()); }},
      {"a leading minus", {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kDebit}, {"-99.99", kBalance}})}, {}, 1,
       balance("-99.99")},
      {"a trailing minus", {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kDebit}, {"99.99-", kBalance}})}, {},
       1, balance("-99.99")},
      {"a trailing OD", {opening(), row_at(568, "Jan", "03", {"Fee"}, {{"1.00", kDebit}, {"99.99OD", kBalance}})}, {},
       1, balance("-99.99")},
      {"a row before the opening row", {row_at(590, "Jan", "01", {"Fee"}, {{"1.00", kDebit}}), opening()},
       {"row_before_opening_balance"}, 0},
      {"an opening figure in the credit column",
       {row_at(580, "Jan", "02", {"Opening", "balance"}, {{"1,000.00", kCredit}})},
       {"table_opening_balance_unreadable"}, 0},
      {"a second opening row", {opening(), opening(568)}, {"table_opening_balance_repeated"}, 0,
       [](const Outcome& outcome) { EXPECT_EQ(outcome.state.opening->words().front().y0, 580.0); }},
      {"an opening row that says more", {row_at(580, "Jan", "02", {"Opening", "balance", "forward"}, {{"1.00", kDebit}})},
       {"row_before_opening_balance"}, 0},
      {"wrapped exchange detail, twice",
       {opening(), row_at(568, "Jan", "03", {"Purchase"}, {{"6.75", kDebit}}), line_at(556, 106, {"USD", "$5.00"}),
        line_at(544, 100, {"rate", "1.35"})},
       {}, 1,
       [](const Outcome& outcome) {
         // Each wrapped line is joined to the row above with " | ", and a second wrap still
         // belongs to the same row.
         EXPECT_EQ(outcome.reading.rows[0].description().value(), "Purchase | USD $5.00 | rate 1.35");
         // Four words of the row itself, its debit included, and two from each wrapped line: 4 + 2
         // + 2 = 8.
         EXPECT_EQ(outcome.reading.rows[0].words().size(), 8u);
       }},
      {"a wrap too far right of the description caption",
       {opening(), row_at(568, "Jan", "03", {"Purchase"}, {{"6.75", kDebit}}), line_at(556, 106.5, {"USD", "$5.00"})},
       {}, 1, [](const Outcome& outcome) { EXPECT_EQ(outcome.reading.rows[0].description().value(), "Purchase"); }},
      {"a wrap beginning Business Account",
       {opening(), row_at(568, "Jan", "03", {"Purchase"}, {{"6.75", kDebit}}), line_at(556, 100, {"Business", "Account"})},
       {}, 1, [](const Outcome& outcome) { EXPECT_EQ(outcome.reading.rows[0].description().value(), "Purchase"); }},
      {"an undated figure in a column", {opening(), line_at(568, 100, {"Subtotal"}, {{"6.75", kDebit}})},
       {"unreadable_line"}, 0},
      {"a line 1.0 below the caption line", {opening(), row_at(599, "Jan", "03", {"Fee"}, {{"1.00", kDebit}})}, {}, 0},
      {"a line 1.5 below the caption line", {opening(), row_at(598.5, "Jan", "03", {"Fee"}, {{"1.00", kDebit}})}, {}, 1},
      {"closing totals as summarised, then a notice",
       {opening(), closing_totals(568, {{"10.00", kDebit}, {"20.00", kCredit}}),
        line_at(544, 50, {"A", "fee", "of", "$5.00"})},
       {}, 0,
       [](const Outcome& outcome) {
         EXPECT_TRUE(outcome.state.closed);
         // The two totals are set apart under their own rule because they repeat the summary.
         // After the close just the figure of the notice is listed; "A", "fee" and "of" are not.
         EXPECT_EQ(excluded(outcome.reading),
                   (std::vector<std::string>{"10.00 bmo.table_closing_totals_repeat_summary",
                                             "20.00 bmo.table_closing_totals_repeat_summary",
                                             "$5.00 bmo.notice_after_closing_totals"}));
       }},
      {"closing debit total a cent off", {opening(), closing_totals(568, {{"10.01", kDebit}, {"20.00", kCredit}})},
       {"closing_totals_repeat_disagrees:printed_debit_total"}, 0,
       [](const Outcome& outcome) { EXPECT_EQ(outcome.reading.excluded.size(), 2u); }},
      {"closing credit total missing", {opening(), closing_totals(568, {{"10.00", kDebit}})},
       {"closing_totals_repeat_disagrees:printed_credit_total"}, 0},
      {"closing totals with a balance",
       {opening(), closing_totals(568, {{"10.00", kDebit}, {"20.00", kCredit}, {"1,010.00", kBalance}})},
       {"closing_totals_unexpected_balance"}, 0,
       [](const Outcome& outcome) { EXPECT_EQ(outcome.reading.excluded.size(), 2u); }},
      {"closing totals with a loose figure",
       {opening(), closing_totals(568, {{"10.00", kDebit}, {"20.00", kCredit}, {"1.00", 420.0}})},
       {"figure_outside_columns"}, 0, [](const Outcome& outcome) { EXPECT_FALSE(outcome.state.closed); }},
      {"a dated line after the close",
       {opening(), closing_totals(568, {{"10.00", kDebit}, {"20.00", kCredit}}), line_at(556, 50, {"Feb", "01", "Fee", "1.00"})},
       {"dated_line_after_closing_totals"}, 0,
       [](const Outcome& outcome) { EXPECT_EQ(outcome.reading.excluded.size(), 2u); }},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    const Outcome outcome = read_lines(entry.lines);
    // The whole list is compared in order, so a line that gives a second, unexpected finding fails
    // its case.
    EXPECT_EQ(reasons(outcome.reading), entry.findings);
    // A line that gives a finding must not also leave a row behind, so the count matters in the
    // cases that expect 0 as well.
    EXPECT_EQ(outcome.reading.rows.size(), entry.rows);
    if (entry.more) entry.more(outcome);
  }
}

}  // namespace
}  // namespace cw::bmo_business_statement
