// One activity page read line by line on its own calibration: date groups, wrapped
// descriptions, balances once per day, the table's balance lines, named exclusions,
// and a finding for every line that cannot be read.
#include <gtest/gtest.h>

#include "tests/engine/readers/rbc/rbc_words.h"

namespace cw::rbc_business {
namespace {

using testing::card_word;
using testing::header_line;
using testing::right_word;
using testing::words_from;

using Lines = std::vector<std::vector<Word>>;

// Cases are lines of words at fixed x positions and falling y, set under the standard header and
// read by read_page with the columns taken from that same header. read_page adds to a Reading
// owned by its caller and returns whether the table ended on this page. described() flattens both
// into one string, so a case compares the whole outcome, including rows or findings that should
// not be there. The helpers for dates, texts and figures rely on the edges of header_line, so a
// change to that header moves the ground under the cases here.
std::vector<Word> line(std::initializer_list<std::vector<Word>> parts) {
  std::vector<Word> out;
  for (const std::vector<Word>& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
// Dates start at 40 and descriptions at 80, on either side of the description edge, which the
// standard header puts at 74.
std::vector<Word> date(double y, std::string_view text) { return words_from(text, 40, y); }
std::vector<Word> text(double y, std::string_view words) { return words_from(words, 80, y); }
// A figure is placed by its right edge and grows to the left, 4 points a character: "183.40" as a
// debit spans 376 to 400. The edges 400, 480 and 560 used below are those of the three money
// columns.
std::vector<Word> figure(double y, std::string_view printed, double right) {
  return {right_word(printed, right, y, 4.0 * static_cast<double>(printed.size()))};
}
// One box as the first engine gives a run of printed words, 4 points a character.
std::vector<Word> box(double y, std::string_view printed) {
  // The width matters because a box is placed by its edges: "USD 871.46 @ 1.3770" has 19
  // characters and spans 80 to 156, well clear of the money columns.
  Word word = card_word(printed, 80, y, 4.0 * static_cast<double>(printed.size()));
  word.source = WordSource::kOcr;
  return {word};
}
std::vector<Word> debit(double y, std::string_view printed) { return figure(y, printed, 400); }
std::vector<Word> credit(double y, std::string_view printed) { return figure(y, printed, 480); }
std::vector<Word> balance(double y, std::string_view printed) { return figure(y, printed, 560); }

// Rows, controls, exclusions and findings in one text, in that order.
std::string described(const Reading& reading, bool ended) {
  std::string out;
  for (const ReadRow& row : reading.rows) {
    // The side of the amount is written out, so a debit read as a credit fails the comparison even
    // when the figure is right.
    out += "row " + iso(row.date().value()) + " '" + row.description().value() + "' " +
           (row.is_debit() ? "debit=" : "credit=") + row.amount().value().to_string();
    if (row.balance()) out += " balance=" + row.balance()->value().to_string();
    out += "; ";
  }
  for (const ReadControl& control : reading.controls) {
    // A control without a page would show as @0, which no expected text contains. The label words
    // are printed too, so the evidence is compared along with the figure.
    out += control.control_id + "=" + std::get<MoneyValue>(control.value).value().to_string() + "@" +
           std::to_string(control.page.value_or(0)) + " {" + line_text(control.label_words) + "}; ";
  }
  for (const Exclusion& exclusion : reading.excluded) out += exclusion.first.text + ">" + exclusion.second + "; ";
  // A finding without a detail shows as "-"; description_without_amount is such a finding, so it
  // carries no height.
  for (const ReadFinding& finding : reading.findings) out += finding.reason + "@" + finding.detail.value_or("-") + "; ";
  if (ended) out += "ended";
  return out;
}

// The period defaults to January 2025, which supplies the year for dates printed as day and month.
// The header is put in front of the given lines, so their heights must lie below 600 to count as
// table lines.
std::string read_lines(const Lines& lines, std::optional<Period> period = Period{*make_date(2025, 1, 1),
                                                                                   *make_date(2025, 1, 31)}) {
  Lines all = {header_line()};
  all.insert(all.end(), lines.begin(), lines.end());
  const Page page = page_from(all);
  Reading reading;
  // The columns come from a second call to header_line, so they fit the header on the page only
  // while that helper gives the same positions each time.
  const bool ended = read_page(page, *columns(header_line()), period, reading);
  return described(reading, ended);
}

// Reading carries state from line to line. A date holds for the lines below it until the next one,
// and description text gathers until a line brings an amount, which closes the row. In the first
// case the lines at 580, 569 and 558 become one row, because 183.40 stands on the last of them. A
// balance belongs to the row closed on its own line, so in the second case it goes to the fee and
// not to the deposit or the cheque.
TEST(RbcRows, DateGroupsDescriptionsAndBalances) {
  struct Case {
    const char* why;
    // Lines are 11 points apart in the table, and the height of a line is what a finding reports,
    // so changing a y here changes the expected text.
    Lines lines;
    // The text is grouped by kind and not by place on the page: in the case with transactions
    // before the first date, the row at 569 comes before the finding at 580.
    std::string expected;
  };
  // A closing balance line ends the table even when its figure cannot be read, and so does the
  // no-activity sentence. Below the end, a figure with a known fee or interest label is excluded
  // by name, while another one gives figure_below_table. Inside a description, a figure is
  // excluded when its surroundings explain it (after "@" or "Foreign Currency", before "USD");
  // 14.00 before "later" has no such sign and gives a finding, though its row is still read. A
  // figure at 440 is 40 points from both the debit and credit edges; its line is dropped, but the
  // waiting "Transfer" is kept for the next amount.
  const Case cases[] = {
      {"a description wrapped over three lines",
       {line({date(580, "05 Jan"), text(580, "Online Banking payment")}), text(569, "4821 TORONTO"),
        line({text(558, "HYDRO"), debit(558, "183.40")})},
       "row 2025-01-05 'Online Banking payment 4821 TORONTO HYDRO' debit=183.40; "},
      {"three rows under one date, the balance on the last",
       {line({date(580, "05 Jan"), text(580, "Deposit"), credit(580, "100.00")}),
        line({text(569, "Cheque 101"), debit(569, "20.00")}),
        line({text(558, "Fee"), debit(558, "1.00"), balance(558, "79.00")})},
       "row 2025-01-05 'Deposit' credit=100.00; row 2025-01-05 'Cheque 101' debit=20.00; "
       "row 2025-01-05 'Fee' debit=1.00 balance=79.00; "},
      {"transactions before the page's first date",
       {line({text(580, "Deposit"), credit(580, "100.00")}), line({date(569, "6Jan"), text(569, "Fee"), debit(569, "1.00")})},
       "row 2025-01-06 'Fee' debit=1.00; row_date_not_printed_on_page@y=580; "},
      {"the table's own balance lines",
       {line({text(580, "Opening balance"), balance(580, "50.00")}),
        line({date(569, "05 Jan"), text(569, "Fee"), debit(569, "1.00"), balance(569, "49.00")}),
        line({text(558, "Closing balance"), balance(558, "49.00")}),
        line({words_from("Account Fees:", 80, 540), figure(540, "$1.00", 400)}),
        line({words_from("Deposit Interest Earned:", 80, 529), figure(529, "$0.10", 400)}),
        line({words_from("Service total", 80, 518), figure(518, "$9.00", 400)})},
       "row 2025-01-05 'Fee' debit=1.00 balance=49.00; opening_balance=50.00@1 {Opening balance}; "
       "49.00>rbc.table_closing_line; $1.00>rbc.fees_or_interest_below_table; "
       "$0.10>rbc.fees_or_interest_below_table; figure_below_table@y=518; ended"},
      {"balance lines that do not hold one balance figure",
       {line({text(580, "Opening balance"), debit(580, "50.00")}), line({text(569, "Closing balance")})},
       "balance_line_unreadable@y=580; balance_line_unreadable@y=569; ended"},
      {"the no-activity sentence ends the table",
       {text(580, "No activity for this statement period"), line({words_from("Stray", 80, 560), debit(560, "5.00")})},
       "figure_below_table@y=560; ended"},
      {"a description left without its amount",
       {line({date(580, "05 Jan"), text(580, "Transfer")}), line({date(569, "06 Jan"), text(569, "Fee"), debit(569, "1.00")}),
        text(558, "Dangling")},
       "row 2025-01-06 'Fee' debit=1.00; description_without_amount@-; description_without_amount@-; "},
      {"an overprinted date is one mark",
       {line({date(580, "05 Jan"), date(580, "05 Jan"), text(580, "Fee"), debit(580, "1.00")})},
       "row 2025-01-05 'Fee' debit=1.00; "},
      {"dates that do not read",
       {line({date(580, "05 January"), text(580, "Fee"), debit(580, "1.00")}),
        line({date(569, "05 JAN"), text(569, "Fee"), debit(569, "1.00")}),
        line({date(558, "05 Feb"), text(558, "Fee"), debit(558, "1.00")}),
        line({text(547, "Fee"), debit(547, "1.00")})},
       "row_date_unreadable@y=580; row_date_unreadable@y=569; row_date_unreadable@y=558; "
       "row_date_not_printed_on_page@y=547; "},
      {"a figure claimed by no column keeps the pending description",
       {line({date(580, "05 Jan"), text(580, "Transfer")}), line({text(569, "part"), figure(569, "9.00", 440)}),
        line({text(558, "ACME"), debit(558, "2.00")})},
       "row 2025-01-05 'Transfer ACME' debit=2.00; figure_outside_columns@y=569; "},
      {"figures printed inside descriptions",
       {line({date(580, "05 Jan"), words_from("Rate @", 80, 580), {card_word("1.25", 108, 580, 16)}, debit(580, "5.00")}),
        line({words_from("Foreign Currency 12.00", 80, 569), debit(569, "6.00")}),
        line({words_from("Paid 13.00", 80, 558), {card_word("USD", 122, 558, 12)}, debit(558, "7.00")}),
        line({words_from("Paid 14.00 later", 80, 547), debit(547, "8.00")})},
       "row 2025-01-05 'Rate @ 1.25' debit=5.00; row 2025-01-05 'Foreign Currency 12.00' debit=6.00; "
       "row 2025-01-05 'Paid 13.00 USD' debit=7.00; row 2025-01-05 'Paid 14.00 later' debit=8.00; "
       "1.25>rbc.figure_in_description; 12.00>rbc.figure_in_description; 13.00>rbc.figure_in_description; "
       "figure_in_description@y=547; "},
      {"an exchange detail and a fee, each in one recognised box with its label",
       {line({date(580, "05 Jan"), text(580, "Wire payment")}), line({box(569, "USD 871.46 @ 1.3770"), credit(569, "1,200.00")}),
        line({text(558, "Closing balance"), balance(558, "1,200.00")}), box(540, "Account Fees: $19.95"),
        box(529, "Service total $9.00")},
       "row 2025-01-05 'Wire payment USD 871.46 @ 1.3770' credit=1200.00; 871.46>rbc.figure_in_description; "
       "1,200.00>rbc.table_closing_line; $19.95>rbc.fees_or_interest_below_table; figure_below_table@y=529; ended"},
      {"an amount box carrying a label, and one carrying two figures",
       {line({date(580, "05 Jan"), text(580, "Cash"), {right_word("ATM DEPOSIT 100.00", 480, 580, 70)}}),
        line({text(569, "Cash"), {right_word("1.00 2.00", 480, 569, 40)}})},
       "row 2025-01-05 'Cash' credit=100.00; row_figure_unreadable@y=569; "},
      {"two amounts or two balances on one line",
       {line({date(580, "05 Jan"), text(580, "Mixed")}), line({text(569, "up"), debit(569, "1.00"), credit(569, "2.00")}),
        line({text(558, "Fee"), debit(558, "1.00"), balance(558, "3.00"), figure(558, "4.00", 573)})},
       "ambiguous_row@y=569; ambiguous_row@y=558; "},
      {"a balance without a row, an amount without a description",
       {line({date(580, "05 Jan"), balance(580, "3.00")}), line({debit(569, "1.00")})},
       "balance_without_row@y=580; row_without_description@y=569; "},
      {"a page marker line is skipped",
       {line({words_from("1 of 2", 540, 580)}), line({date(569, "05 Jan"), text(569, "Fee"), debit(569, "1.00")})},
       "row 2025-01-05 'Fee' debit=1.00; "},
  };
  // read_lines starts from an empty Reading, so no date or waiting description passes from one
  // case to the next and the cases may stand in any order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Exact equality is the point: a line that vanished without a row, an exclusion or a finding
    // would show as missing text. In the ambiguous case, 4.00 ends at 573, 13 points from the
    // balance edge, and so counts as a second balance beside 3.00.
    EXPECT_EQ(read_lines(c.lines), c.expected);
  }
}

// The same line reads as a row under the default period. Without a period, "05 Jan" has no year,
// so the date is refused and no row is made from the amount.
TEST(RbcRows, NoPeriodReadsNoDate) {
  EXPECT_EQ(read_lines({line({date(580, "05 Jan"), text(580, "Fee"), debit(580, "1.00")})}, std::nullopt),
            "row_date_unreadable@y=580; ");
}

// In an empty table this sentence ends the reading; here a row exists already, so it is kept as
// waiting text. No amount follows, the page runs out, and the text is reported as a description
// without an amount. The return value is false because the table has not ended.
TEST(RbcRows, TheNoActivitySentenceAfterARowIsADescription) {
  Reading reading;
  // The row is put in by hand, before read_page runs, because the function looks at the rows
  // already in the Reading it is given.
  reading.rows.push_back(ReadRow::make(
      {.page = 1,
       .date = DateValue::make({.value = *make_date(2025, 1, 2), .words = date(700, "02 Jan"), .rule = "r"}),
       .description = TextValue::make({.value = "x", .words = text(700, "x"), .rule = "r"}),
       .debit = MoneyValue::make({.value = Decimal::from_text("1.00"), .words = debit(700, "1.00"), .rule = "r"}),
       .credit = std::nullopt}));
  // The page holds no date, so the missing period passed below has no effect on the result.
  const Page page = page_from({header_line(), text(580, "No activity for this statement period")});
  EXPECT_FALSE(read_page(page, *columns(header_line()), std::nullopt, reading));
  ASSERT_EQ(reading.findings.size(), 1u);
  EXPECT_EQ(reading.findings.front().reason, "description_without_amount");
}

// Words at or above the header are not table lines, so "Opening balance on" at 650 gives neither a
// control nor an unreadable balance line. Its figure is already claimed by the summary and is
// passed over, while 500.00 is claimed by nobody and must be accounted for as an exclusion.
TEST(RbcRows, FiguresAtOrAboveTheHeaderAreExcludedUnlessTheyAreSummaryControls) {
  Reading reading;
  const std::vector<Word> summary_figure = {card_word("$5.00", 300, 650, 20)};
  // Claimed figures are known by their word id, so they have to be registered before the page is
  // read; added afterwards, $5.00 would have been listed as an exclusion too.
  reading.control_words.insert(summary_figure.front().word_id);
  // y grows upward: the lines at 650 and 630 stand above the header at 600, although the header is
  // the last in the list.
  const Page page = page_from({line({words_from("Opening balance on", 40, 650), summary_figure}),
                               line({words_from("Overdraft limit", 40, 630), figure(630, "500.00", 560)}), header_line()});
  EXPECT_FALSE(read_page(page, *columns(header_line()), std::nullopt, reading));
  EXPECT_EQ(described(reading, false), "500.00>rbc.above_activity_header; ");
}

// Reading a row date takes two steps. printed_row_date gives day and month from the text and
// leaves the year empty; year() then completes them from the statement period, or gives nothing if
// the day falls outside it.
TEST(RbcRows, PrintedRowDates) {
  EXPECT_EQ(printed_row_date("05 Jan"), (PrintedDate{.month = 1, .day = 5, .year = std::nullopt}));
  // Outer spaces and a missing or doubled space between day and month are accepted, and a single
  // digit is enough for the day.
  EXPECT_EQ(printed_row_date(" 5Dec "), (PrintedDate{.month = 12, .day = 5, .year = std::nullopt}));
  EXPECT_EQ(printed_row_date("05  Jan"), (PrintedDate{.month = 1, .day = 5, .year = std::nullopt}));
  // The month must be a three-letter name in its printed case and follow the day, so the full
  // name, capitals, the reverse order and an unknown name are refused.
  for (const char* raw : {"05 January", "05 JAN", "Jan 05", "", "05 Jab"}) EXPECT_EQ(printed_row_date(raw), std::nullopt) << raw;
  const Period january{*make_date(2025, 1, 1), *make_date(2025, 1, 31)};
  // The last day of the period still belongs to it: January 31 gets 2025, and February 1, one day
  // later, gets nothing.
  EXPECT_EQ(year(31, 1, january), make_date(2025, 1, 31));
  EXPECT_EQ(year(1, 2, january), std::nullopt);
  EXPECT_EQ(year(1, 1, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace cw::rbc_business
