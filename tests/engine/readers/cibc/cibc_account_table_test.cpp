// The account statement's transaction table on hand-placed words, read through the
// reader: the caption line at y0 500 calibrates description 92, the amount zone from
// 320, and the right edges withdrawals 390, deposits 475, balance 565.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_account.h"
#include "tests/engine/readers/cibc/cibc_words.h"

namespace cw::cibc_account {
namespace {

using testing::append;
using testing::at;
using testing::ending;
using testing::Line;

constexpr double kCaptionY = 500.0;

Line caption(double y0 = kCaptionY) {
  return {at("Date", 40, y0, 18),        at("Description", 92, y0, 40), at("Withdrawals", 330, y0, 45),
          ending("($)", 390, y0, 13),    at("Deposits", 430, y0, 30),   ending("($)", 475, y0, 13),
          at("Balance", 520, y0, 30),    ending("($)", 565, y0, 13)};
}

// The n-th table line's bottom edge: 12 points a line below the caption.
double y_of(int n) { return kCaptionY - 12.0 * n; }

Line date(std::string_view month, std::string_view day, double y0) {
  return {at(month, 40, y0, 14), at(day, 56, y0, 8)};
}

Line text(std::string_view description, double y0) { return {at(description, 92, y0, 60)}; }

enum class Column { out, in, balance };
Word figure(std::string_view printed, Column column, double y0, double offset = 0.0) {
  const double x1 = column == Column::out ? 390 : column == Column::in ? 475 : 565;
  return ending(printed, x1 + offset, y0);
}

struct Case {
  const char* why;
  std::vector<Line> lines;
  const char* findings;
  std::size_t rows;
  std::size_t openings;
  std::size_t excluded;
};

ParsedStatement read_table(const std::vector<Line>& lines) {
  Line page = {at("For", 410, 700, 14), at("Jan", 426, 700, 14), at("1", 442, 700, 5),  at("to", 449, 700, 9),
               at("Jan", 460, 700, 14), at("31,", 476, 700, 12), at("2025", 490, 700, 20)};
  append(page, caption());
  for (const Line& line : lines) append(page, line);
  append(page, {at("Page", 500, 20, 18), at("1", 520, 20, 5), at("of", 527, 20, 8), at("1", 537, 20, 5)});
  const std::vector<ParsedStatement> statements = READER.read(testing::word_document({page}));
  EXPECT_EQ(statements.size(), 1u);
  return statements.front();
}


TEST(CibcAccountTable, LinesReadAsThePartsSay) {
  const auto line = [](std::initializer_list<Line> parts) {
    Line all;
    for (const Line& part : parts) append(all, part);
    return all;
  };
  const double y1 = y_of(1), y2 = y_of(2), y3 = y_of(3), y4 = y_of(4);
  const Line opening = line({date("Jan", "5", y1), text("Opening", y1), {at("balance", 130, y1, 30)},
                             {figure("1,000.00", Column::balance, y1)}});
  const Case cases[] = {
      {"the opening line opens page 1 and starts the date group",
       {opening, line({text("Deposit", y2), {figure("50.00", Column::in, y2), figure("1,050.00", Column::balance, y2)}})},
       "", 1, 1, 0},
      {"a drop of exactly 40.0 points stays in the table",
       {opening, line({text("Deposit", y1 - 40), {figure("50.00", Column::in, y1 - 40)}})}, "", 1, 1, 0},
      {"a drop of 40.01 points ends it",
       {opening, line({text("Deposit", y1 - 40.01), {figure("50.00", Column::in, y1 - 40.01)}})}, "", 0, 1, 0},
      {"the continued line ends the page's table, however split",
       {opening, {at("(continued", 40, y2, 40), at("on", 82, y2, 8), at("next", 92, y2, 16), at("page)", 110, y2, 20)},
        line({text("Deposit", y3), {figure("50.00", Column::in, y3)}})},
       "", 0, 1, 0},
      {"a figure 10.0 points off its column is in it",
       {opening, line({text("Deposit", y2), {figure("50.00", Column::in, y2, 10.0)}})}, "", 1, 1, 0},
      {"a figure 10.01 points off every column is outside them",
       {opening, line({text("Deposit", y2), {figure("50.00", Column::in, y2, 10.01)}})},
       "row_figure_unreadable:figure_outside_columns", 0, 1, 0},
      {"a word reaching into the amount zone straddles it",
       {opening, line({text("Deposit", y2), {at("straddling", 300, y2, 30)}})},
       "row_figure_unreadable:word_straddles_amount_zone", 0, 1, 0},
      {"the last offending word names the line",
       {opening, line({text("Deposit", y2), {at("straddling", 300, y2, 30), figure("5.00", Column::in, y2, 20)}})},
       "row_figure_unreadable:figure_outside_columns", 0, 1, 0},
      {"a figure inside the description",
       {opening, line({text("Ref", y2), {at("12.50", 160, y2, 20), figure("50.00", Column::in, y2)}})},
       "row_figure_unreadable:figure_in_description", 0, 1, 0},
      {"two withdrawals on one line",
       {opening, line({text("Cheques", y2), {ending("5.00", 381, y2, 10), figure("6.00", Column::out, y2)}})},
       "row_figure_unreadable:two_figures_in_one_column", 0, 1, 0},
      {"a balance forward on the first page",
       {line({date("Jan", "5", y1), text("Balance", y1), {at("forward", 154, y1, 30)},
              {figure("1,000.00", Column::balance, y1)}})},
       "balance_line_unreadable", 0, 0, 0},
      {"an opening line after a row",
       {line({date("Jan", "5", y1), text("Deposit", y1), {figure("50.00", Column::in, y1)}}),
        line({text("Opening", y2), {at("balance", 130, y2, 30)}, {figure("1,000.00", Column::balance, y2)}})},
       "balance_line_unreadable", 1, 0, 0},
      {"a second balance line on the page",
       {opening, line({text("Opening", y2), {at("balance", 130, y2, 30)}, {figure("1,000.00", Column::balance, y2)}})},
       "balance_line_unreadable", 0, 1, 0},
      {"an opening figure in the withdrawals column is a row",
       {line({date("Jan", "5", y1), text("Opening", y1), {at("balance", 130, y1, 30)},
              {figure("1,000.00", Column::out, y1)}})},
       "", 1, 0, 0},
      {"the closing line excludes its figure and ends the table",
       {opening, line({text("Closing", y2), {at("balance", 130, y2, 30)}, {figure("1,000.00", Column::balance, y2)}}),
        line({text("Deposit", y3), {figure("50.00", Column::in, y3)}})},
       "", 0, 1, 1},
      {"a dated closing line is an ambiguous row",
       {opening, line({date("Jan", "6", y2), text("Closing", y2), {at("balance", 130, y2, 30)},
                       {figure("1,000.00", Column::balance, y2)}})},
       "ambiguous_row", 0, 1, 0},
      {"a closing line without its figure still ends the table",
       {opening, line({text("Closing", y2), {at("balance", 130, y2, 30)}}),
        line({text("Deposit", y3), {figure("50.00", Column::in, y3)}})},
       "balance_line_unreadable", 0, 1, 0},
      {"a negative amount",
       {opening, line({text("Fee", y2), {figure("-12.34", Column::out, y2)}})}, "row_figure_unreadable:grammar", 0, 1,
       0},
      {"a zero amount", {opening, line({text("Fee", y2), {figure("0.00", Column::out, y2)}})},
       "row_figure_unreadable:grammar", 0, 1, 0},
      {"a negative balance is read",
       {opening, line({text("Fee", y2), {figure("12.34", Column::out, y2), figure("-5.00", Column::balance, y2)}})}, "",
       1, 1, 0},
      {"a row without description", {opening, line({{figure("12.34", Column::out, y2)}})}, "ambiguous_row", 0, 1, 0},
      {"a row printing both amounts",
       {opening, line({text("Both", y2), {figure("1.00", Column::out, y2), figure("2.00", Column::in, y2)}})},
       "ambiguous_row", 0, 1, 0},
      {"two description lines continue the row",
       {opening, line({text("Deposit", y2), {figure("50.00", Column::in, y2)}}), text("second", y3), text("third", y4)},
       "", 1, 1, 0},
      {"a dated description line is unreadable", {opening, line({date("Jan", "7", y2), text("note", y2)})},
       "unreadable_line", 0, 1, 0},
      {"a day the month lacks",
       {opening, line({date("Feb", "30", y2), text("Fee", y2), {figure("1.00", Column::out, y2)}})},
       "row_date_outside_period", 0, 1, 0},
      {"an undated row before any date on the page",
       {line({text("Fee", y1), {figure("1.00", Column::out, y1)}})}, "row_date_not_printed_on_page", 0, 0, 0},
      {"a second caption line is an ordinary line", {opening, caption(y2)},
       "row_figure_unreadable:amount_zone_word_not_a_figure", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = read_table(c.lines);
    EXPECT_EQ(testing::finding_list(statement), c.findings);
    EXPECT_EQ(statement.rows.size(), c.rows);
    std::size_t openings = 0;
    for (const ReadControl& control : statement.controls) openings += control.control_id == OPENING_BALANCE ? 1 : 0;
    EXPECT_EQ(openings, c.openings);
    EXPECT_EQ(statement.excluded.size(), c.excluded);
  }
}

TEST(CibcAccountTable, RowsShareTheirGroupsDateAndJoinContinuations) {
  const double y1 = y_of(1), y2 = y_of(2), y3 = y_of(3), y4 = y_of(4);
  Line opening = {at("Jan", 40, y1, 14), at("5", 56, y1, 8), at("Opening", 92, y1, 30), at("balance", 130, y1, 30),
                  ending("1,000.00", 565, y1)};
  const ParsedStatement statement =
      read_table({opening, {at("Deposit", 92, y2, 30), ending("50.00", 475, y2), ending("1,050.00", 565, y2)},
                  {at("second", 92, y3, 30)}, {at("third", 92, y4, 30)}});
  ASSERT_EQ(statement.rows.size(), 1u);
  const ReadRow& row = statement.rows.front();
  EXPECT_EQ(iso(row.date().value()), "2025-01-05");
  EXPECT_EQ(row.date().raw_text(), "Jan 5");
  EXPECT_EQ(row.description().value(), "Deposit | second | third");
  EXPECT_EQ(row.words().size(), 5u);
  ASSERT_TRUE(row.credit().has_value());
  EXPECT_EQ(row.credit()->value(), Decimal::from_text("50.00"));
  const ReadControl* control = statement.control(OPENING_BALANCE, 1);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(line_text(control->label_words), "Jan 5 Opening balance");
}

}  // namespace
}  // namespace cw::cibc_account
