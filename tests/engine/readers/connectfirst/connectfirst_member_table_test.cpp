// One section's table lines: rows by column and sign, the Balance Forward lines, the
// printed totals, continuations, and the closing bound from what the table printed.
#include <gtest/gtest.h>

#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "tests/engine/readers/connectfirst/connectfirst_words.h"

namespace cw::connectfirst_member {
namespace {

using namespace cw::testing;

// The day carries a placed word because a read value must hold the words it came from. The result
// of make_date is dereferenced as it stands, so pass real calendar days only.
DateValue period_day(int year, unsigned month, unsigned day) {
  return DateValue::make({.value = *make_date(year, month, day), .words = {one_word("Period", 380, 720)}, .rule = "date.test"});
}

// Both ends belong to the period: the touching case below reads "Mar31" as 2024-03-31 and accepts
// it.
const Period kMarch{period_day(2024, 3, 1), period_day(2024, 3, 31)};
// The columns come from the real header parser run on a caption line at y 700, not from constants,
// so these tests also depend on header() accepting cf_captions. The table lines in the tests sit
// below that height, from 690 down.
const Columns kColumns = *header(cf_captions(700));

// The reading as text: rows "2024-03-05 D45.00 =9.00", findings "reason/detail@page",
// controls "id=value@page".
std::vector<std::string> summary(const Reading& reading) {
  // Rows come first, then controls, then findings, whatever order the lines had. An expected list
  // must follow that grouping: the opening balance stands after the rows even though its line was
  // read before them.
  std::vector<std::string> out;
  for (const ReadRow& row : reading.rows) {
    // The sign moves into the letter: a printed -45.00 becomes D45.00. A row without a balance has
    // no "=" part, which the last test of this file relies on.
    out.push_back(iso(row.date().value()) + " " + (row.is_debit() ? "D" : "C") + row.amount().value().plain() +
                  (row.balance() ? " =" + row.balance()->value().plain() : "") + " " + row.description().value());
  }
  for (const ReadControl& control : reading.controls) {
    // Only money controls can be shown, as std::get throws on any other kind. The "@page" part
    // appears only when the control has a page: the opening balance of the first page has none,
    // while one read on a continuation page does.
    out.push_back(control.control_id + "=" + std::get<MoneyValue>(control.value).value().plain() +
                  (control.page ? "@" + std::to_string(*control.page) : ""));
  }
  for (const ReadFinding& finding : reading.findings) {
    out.push_back(finding.reason + (finding.detail ? "/" + *finding.detail : "") +
                  (finding.page ? "@" + std::to_string(*finding.page) : ""));
  }
  return out;
}

// Reads one page into a fresh Reading. The page number is taken from the first word of the first
// line, so that line must not be empty; a list without lines counts as page 1.
Reading read_lines(const std::vector<Line>& lines, bool first = true, const Period& period = kMarch) {
  Reading reading;
  read_table(lines.empty() ? 1 : lines.front().front().page, kColumns, lines, period, reading, first);
  return reading;
}

// A Balance Forward line that reads well: no date, and its one figure in the balance column.
Line opening(double y = 680, int page = 1) { return cf_line("", "Balance Forward", "", "", "1,000.00", y, page); }

// Splits the date "Mar31" into "M" and "ar31", with the second piece starting gap to the right of
// where the first ends. The rest of the line is an ordinary debit, so the date is the only thing a
// case can fail on.
Line touching(double gap) {
  Line line = {one_word("M", 40, 660)};
  line.push_back(word_at("ar31", line.front().x1 + gap, 660, 20, 8));
  add(line, cf_line("", "SHOP", "-1.00", "", "999.00", 660));
  return line;
}

// Each case runs as a first page of its own and compares the full summary, so an extra finding or
// a lost control fails it as surely as a wrong row.
TEST(ConnectFirstTableTest, LinesOfTheFirstPage) {
  using S = std::vector<std::string>;
  // Nearly every case keeps this control, which shows that a refused line costs its own row but
  // not the opening balance read above it.
  const std::string bf = "opening_balance=1000.00";
  struct Case {
    const char* why;
    std::vector<Line> lines;
    S expected;
  };
  // The debit is left empty and "-1.00" is put at x 340, well left of where debit figures end
  // (400). It reaches into the amount zone without lying wholly inside it, so it can count neither
  // as description nor as figure.
  Line straddle = cf_line("Mar05", "SHOP", "", "", "999.00", 660);
  straddle.push_back(word_at("-1.00", 340, 660, 30, 8));
  // A figure may end up to 10 from its caption's right edge: with Credits/ ending at 480, a figure
  // ending at 490 is a credit and one at 490.01 is outside the columns. A word's place decides its
  // role, not its position in the vector: "X" comes last in one case and is still the description.
  // Zero is refused in a row but accepted as a printed total. When a total is printed twice the
  // first value, 500.00, stays.
  const std::vector<Case> cases = {
      {"a debit prints negative", {opening(), cf_line("Mar05", "SHOP", "-45.00", "", "955.00", 660)},
       {"2024-03-05 D45.00 =955.00 SHOP", bf}},
      {"a credit prints unsigned", {opening(), cf_line("Mar05", "DEPOSIT", "", "45.00", "1,045.00", 660)},
       {"2024-03-05 C45.00 =1045.00 DEPOSIT", bf}},
      {"an unsigned debit", {opening(), cf_line("Mar05", "SHOP", "45.00", "", "955.00", 660)},
       {bf, "row_figure_unreadable/sign_for_column@1"}},
      {"a minus in the credit column", {opening(), cf_line("Mar05", "SHOP", "", "-45.00", "955.00", 660)},
       {bf, "row_figure_unreadable/sign_for_column@1"}},
      {"a nought figure", {opening(), cf_line("Mar05", "SHOP", "", "0.00", "1,000.00", 660)},
       {bf, "row_figure_unreadable/sign_for_column@1"}},
      {"10.0 from the credit caption's edge", {opening(), {one_word("Mar05", 40, 660), figure_at("5.00", kCfCredits + 10, 660), figure_at("1,005.00", kCfBalance, 660), one_word("X", 90, 660)}},
       {"2024-03-05 C5.00 =1005.00 X", bf}},
      {"10.01 from every caption's edge", {opening(), {one_word("Mar05", 40, 660), one_word("X", 90, 660), figure_at("5.00", kCfCredits + 10.01, 660), figure_at("1,005.00", kCfBalance, 660)}},
       {bf, "row_figure_unreadable/figure_outside_columns@1"}},
      {"a debit and a credit", {opening(), cf_line("Mar05", "SHOP", "-1.00", "2.00", "1,001.00", 660)}, {bf, "ambiguous_row@1"}},
      {"no balance", {opening(), cf_line("Mar05", "SHOP", "-1.00", "", "", 660)}, {bf, "ambiguous_row@1"}},
      {"a figure in the description", {opening(), cf_line("Mar05", "SHOP 12.50", "-1.00", "", "999.00", 660)},
       {bf, "row_figure_unreadable/figure_in_description@1"}},
      {"a word straddling the amount zone", {opening(), straddle}, {bf, "row_figure_unreadable/word_straddles_amount_zone@1"}},
      {"a word in the amount zone that is no figure", {opening(), cf_line("Mar05", "SHOP", "CR", "", "999.00", 660)},
       {bf, "row_figure_unreadable/amount_zone_word_not_a_figure@1"}},
      {"two figures in one column",
       {opening(), [] { Line l = cf_line("Mar05", "SHOP", "-1.00", "", "999.00", 660); l.push_back(figure_at("-2.00", kCfDebits - 5, 660)); return l; }()},
       {bf, "row_figure_unreadable/two_figures_in_one_column@1"}},
      {"touching date pieces read as one date", {opening(), touching(0.5)}, {"2024-03-31 D1.00 =999.00 SHOP", bf}},
      {"pieces 0.6 apart do not", {opening(), touching(0.6)}, {bf, "row_date_unreadable@1"}},
      {"a month in capitals", {opening(), cf_line("MAR05", "SHOP", "-1.00", "", "999.00", 660)}, {bf, "row_date_unreadable@1"}},
      {"a one-digit day", {opening(), cf_line("Mar5", "SHOP", "-1.00", "", "999.00", 660)}, {bf, "row_date_unreadable@1"}},
      {"outside the period", {opening(), cf_line("Apr05", "SHOP", "-1.00", "", "999.00", 660)},
       {bf, "row_date_outside_period@1"}},
      {"two description lines continue the row",
       {opening(), cf_line("Mar05", "SHOP", "-1.00", "", "999.00", 660), words_of("REF 1", 90, 650), words_of("REF 2", 90, 640)},
       {"2024-03-05 D1.00 =999.00 SHOP | REF 1 | REF 2", bf}},
      {"a description line under a refused line",
       {opening(), cf_line("Mar05", "SHOP", "1.00", "", "999.00", 660), words_of("REF 1", 90, 650)},
       {bf, "row_figure_unreadable/sign_for_column@1", "unreadable_line@1"}},
      {"a second Balance Forward", {opening(), opening(670)}, {bf, "balance_forward_misplaced@1"}},
      {"rows before any Balance Forward", {cf_line("Mar05", "SHOP", "-1.00", "", "999.00", 660), opening(650)},
       {"2024-03-05 D1.00 =999.00 SHOP", "row_before_balance_forward@1", "balance_forward_misplaced@1"}},
      {"an unreadable Balance Forward, then a readable one",
       {cf_line("", "Balance Forward", "-1.00", "", "1,000.00", 680), opening(670)},
       {bf, "balance_line_unreadable@1"}},
      {"totals", {opening(), cf_line("", "Total Debits", "-1,234.56", "", "", 660), cf_line("", "Total Credits", "", "500.00", "", 650)},
       {bf, "printed_debit_total=1234.56", "printed_credit_total=500.00"}},
      {"no debits", {opening(), cf_line("", "Total Debits", "0.00", "", "", 660)}, {bf, "printed_debit_total=0.00"}},
      {"an unsigned debit total", {opening(), cf_line("", "Total Debits", "12.00", "", "", 660)},
       {bf, "totals_unreadable/sign_for_column@1"}},
      {"a credit total printed twice",
       {opening(), cf_line("", "Total Credits", "", "500.00", "", 660), cf_line("", "Total Credits", "", "600.00", "", 650)},
       {bf, "printed_credit_total=500.00", "totals_printed_twice@1"}},
      {"a total in the balance column", {opening(), cf_line("", "Total Credits", "", "", "500.00", 660)},
       {bf, "totals_unreadable@1"}},
      {"a total line with a date is a row line", {opening(), cf_line("Mar31", "Total Credits", "", "500.00", "", 660)},
       {bf, "ambiguous_row@1"}},
      {"the no-activity sentence", {opening(), words_of("There is no activity for this account.", 90, 660)}, {bf}},
      {"the sentence with one more word", {opening(), words_of("There is no activity for this account. Yet", 90, 660)},
       {bf, "unreadable_line@1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The comparison is ordered, so two findings on one page must also come in the order their
    // lines were read.
    EXPECT_EQ(summary(read_lines(c.lines)), c.expected);
  }
  // The summary does not show this flag. Without the separate check the sentence could be skipped
  // silently and its case above would still pass.
  EXPECT_TRUE(read_lines({opening(), words_of("There is no activity for this account.", 90, 660)}).no_activity);
}

// Checks what changes when the last argument of read_table is false: a Balance Forward may open
// the page again, and rows need none above them.
TEST(ConnectFirstTableTest, ContinuationPages) {
  // One Reading goes through both calls. The second page can extend the last row of the first only
  // because that row is still in it.
  Reading reading;
  read_table(1, kColumns, {opening(), cf_line("Mar05", "SHOP", "-1.00", "", "999.00", 660)}, kMarch, reading, true);
  // A description line at the top of the next page continues the last row.
  read_table(2, kColumns,
             {words_of("REF 1", 90, 690, 2), opening(680, 2), cf_line("Mar06", "SHOP", "-1.00", "", "998.00", 670, 2),
              opening(660, 2)},
             kMarch, reading, false);
  // The Balance Forward at 680 is accepted though a description line stands above it, and its
  // control is marked with page 2. The one at 660 follows a row of the same page, so it is
  // misplaced.
  EXPECT_EQ(summary(reading), (std::vector<std::string>{"2024-03-05 D1.00 =999.00 SHOP | REF 1",
                                                        "2024-03-06 D1.00 =998.00 SHOP", "opening_balance=1000.00",
                                                        "opening_balance=1000.00@2", "balance_forward_misplaced@2"}));
  // The joined word keeps its own page, so a row that began on page 1 can hold words from page 2.
  EXPECT_EQ(reading.rows.front().words().back().page, 2);

  // On a continuation page an unreadable Balance Forward still takes the place of the first one,
  // so the readable line after it is misplaced. On the first page the same pair of lines yields
  // the opening balance.
  Reading unread;
  read_table(3, kColumns, {cf_line("", "Balance Forward", "-1.00", "", "1,000.00", 680, 3), opening(670, 3)}, kMarch, unread,
             false);
  EXPECT_EQ(summary(unread), (std::vector<std::string>{"balance_line_unreadable@3", "balance_forward_misplaced@3"}));
  // The same kind of row on a first page would add row_before_balance_forward; here it reads
  // without a finding.
  Reading none;
  read_table(3, kColumns, {cf_line("Mar06", "SHOP", "-1.00", "", "998.00", 670, 3)}, kMarch, none, false);
  EXPECT_EQ(summary(none), std::vector<std::string>{"2024-03-06 D1.00 =998.00 SHOP"});
}

// Printed dates have no year, so the year is the one that puts the day inside the period.
TEST(ConnectFirstTableTest, DatesAcrossTheYearEnd) {
  const Period winter{period_day(2023, 12, 10), period_day(2024, 1, 9)};
  // Gives the ISO date when one was read and otherwise the reason, so one string covers both
  // outcomes.
  const auto date_of = [&](const char* printed) {
    const auto [date, reason] = row_date({one_word(printed, 40, 600)}, winter);
    return date ? iso(*date) : std::string(reason);
  };
  EXPECT_EQ(date_of("Dec15"), "2023-12-15");
  EXPECT_EQ(date_of("Jan05"), "2024-01-05");
  // Neither year fits: 2023-01-15 lies before 10 December 2023 and 2024-01-15 after 9 January
  // 2024.
  EXPECT_EQ(date_of("Jan15"), "row_date_outside_period");
  // A day that exists in neither year gets the same reason as one outside the period, not
  // row_date_unreadable.
  EXPECT_EQ(date_of("Feb30"), "row_date_outside_period");
  // With no period start there is nothing to choose a year by, so even a well printed "Jan05" is
  // unreadable.
  const auto [date, reason] = row_date({one_word("Jan05", 40, 600)}, Period{std::nullopt, winter.second});
  EXPECT_EQ(reason, "row_date_unreadable");
}

// close takes the closing balance from the last row, or from the opening balance when there are no
// rows, and reports a section whose end the table did not prove.
TEST(ConnectFirstTableTest, ClosingFromWhatTheTablePrinted) {
  const Line row = cf_line("Mar05", "SHOP", "-1.00", "", "999.00", 660);
  const Line totals_d = cf_line("", "Total Debits", "-1.00", "", "", 650);
  const Line totals_c = cf_line("", "Total Credits", "", "0.00", "", 640);
  const Line idle = words_of("There is no activity for this account.", 90, 660);
  struct Case {
    const char* why;
    std::vector<Line> lines;
    std::vector<std::string> after_close;  // what close adds: controls then findings
  };
  // With rows, both totals must have been read, and the no-activity sentence contradicts them.
  // Without rows it is the other way round: the sentence must be there and no total may be. With
  // neither rows nor a Balance Forward, close adds nothing at all.
  const std::vector<Case> cases = {
      {"rows and both totals", {opening(), row, totals_d, totals_c}, {"closing_balance=999.00"}},
      {"only the debit total", {opening(), row, totals_d}, {"closing_balance=999.00", "totals_not_read"}},
      {"rows under the no-activity sentence", {opening(), row, totals_d, totals_c, idle},
       {"closing_balance=999.00", "rows_under_no_activity_line"}},
      {"no rows, the sentence, no totals", {opening(), idle}, {"closing_balance=1000.00"}},
      {"no rows, the sentence and a total", {opening(), idle, totals_c}, {"closing_balance=1000.00", "section_end_not_read"}},
      {"no rows, no sentence", {opening()}, {"closing_balance=1000.00", "section_end_not_read"}},
      {"no rows, no Balance Forward", {idle}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Reading reading = read_lines(c.lines);
    close(reading);
    std::vector<std::string> added;
    for (const ReadControl& control : reading.controls) {
      // Skips the opening balance and the totals, which read_table had already stored before close
      // ran.
      if (control.control_id != CLOSING_BALANCE) continue;
      // The locator is the same even when the amount comes from the opening balance.
      EXPECT_EQ(control.locator, std::optional<std::string>("final_running_balance_row"));
      added.push_back("closing_balance=" + std::get<MoneyValue>(control.value).value().plain());
      // Comparing words, not only amounts, proves that the closing balance points at the very
      // print it was taken from. The dereferences hold because this line runs only once a closing
      // control was found, which the case without an opening balance never yields.
      const MoneyValue& source = reading.rows.empty() ? *reading.opening : *reading.rows.back().balance();
      EXPECT_EQ(std::get<MoneyValue>(control.value).words(), source.words());
    }
    for (const ReadFinding& finding : reading.findings) added.push_back(finding.reason);
    EXPECT_EQ(added, c.after_close);
  }
  // read_table refuses a line without a balance as ambiguous_row, so such a row cannot come from
  // lines. The last row is rebuilt by hand from its own values, leaving the balance out.
  Reading last_without_balance = read_lines({opening(), cf_line("Mar05", "SHOP", "-1.00", "", "999.00", 660)});
  last_without_balance.rows.back() = ReadRow::make({.page = 1,
                                                    .date = last_without_balance.rows.back().date(),
                                                    .description = last_without_balance.rows.back().description(),
                                                    .debit = last_without_balance.rows.back().debit(),
                                                    .credit = std::nullopt});
  close(last_without_balance);
  // The opening balance is no substitute here: as soon as there is a row, a missing balance on the
  // last one means no closing control, only a finding.
  EXPECT_EQ(summary(last_without_balance),
            (std::vector<std::string>{"2024-03-05 D1.00 SHOP", "opening_balance=1000.00", "totals_not_read",
                                      "closing_balance_not_printed_on_final_row"}));
}

}  // namespace
}  // namespace cw::connectfirst_member
