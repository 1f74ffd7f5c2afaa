// One transaction page: the side of a figure from the column it ends in, openings,
// wrapped descriptions, the page's box and the notes below it.
#include <gtest/gtest.h>

#include "tests/engine/readers/scotia/scotia_words.h"

namespace cw::scotia_business {
namespace {

using testing::word_at;
using testing::scotia::add;
using testing::scotia::box_words;
using testing::scotia::figure;
using testing::scotia::lines_of;
using testing::scotia::table_header;

// Height of the table captions. Since y grows upwards, table lines take smaller values, such as
// 580, and anything at 650 stands above the table.
constexpr double kHeader = 600;
constexpr double kDebit = 380;    // a debit figure's right edge
constexpr double kCredit = 478;   // a credit figure's right edge
constexpr double kBalance = 547;  // a balance's right edge

// Builds a page 2 around the given words: captions at 600 and, unless switched off, the page's box
// at 400. The box ends the table, so words at 370 count as notes below it. Its totals stay zero
// even when the table holds a row and no finding follows, which shows that read_page does not
// compare rows with the box.
reader_kit::Reading read_lines(const std::vector<Word>& table, bool first = true, bool with_box = true,
                               const std::set<SharedText>& summary = {}) {
  std::vector<Word> words = table_header(kHeader);
  add(words, table);
  if (with_box) add(words, box_words(400, {"0", "0.00", "0", "0.00"}));
  const Lines lines = lines_of(words);
  // The search can return several caption lines; the first one starts the table. table_header has
  // just placed one, so front() has something to return.
  const auto header = find(lines, TABLE_CAPTIONS);
  return read_page(2, lines, header.front(), summary, first);
}

// Keeps the order in which findings were raised, so expected lists must follow that order too.
// Pages and words are left out.
std::vector<std::string> reasons(const reader_kit::Reading& read) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : read.findings) out.push_back(finding.reason);
  return out;
}

// The dx shift moves the date right of its usual left edge at 36, to probe how far it may stray
// from the caption and still count as a date.
Word date(const std::string& text, double y, double dx = 0) { return word_at(text, 36 + dx, y, 40); }
// Descriptions start at 96; the wrapped lines pass 104 to be slightly indented.
Word text(const std::string& text, double y, double x = 96) { return word_at(text, x, y, 60); }

// A table line has one outcome: a complete row with no finding, or a single finding and no row. A
// doubtful line is never turned into a partial row.
TEST(ScotiaTransactionPage, EachLineReadsOrIsNamed) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    // The line's one finding, or none when it is a row.
    std::optional<std::string> finding;
    // For a row: "D" or "C" and the amount, then the balance.
    std::string side = "";
    std::string amount = "";
    std::string balance = "";
  };
  // Twenty points below the captions and well above the box at 400, so the line is inside the
  // table.
  const double y = 580;
  // The pairs mark out the limits. A date at 42 is accepted, at 43 it is not. A figure ending at
  // 330 is still a debit, and one ending at 509 still a balance, so both make a duplicate. A lone
  // 12.50 among the description words makes the row ambiguous, but a bare 1234 or a 12.50 inside a
  // longer word does not. Inside a money column the format is looser: 1,234 reads as 1234.00 and
  // 12.5 as 12.50. A date of the right shape that is not in the calendar gets its own reason.
  const Case cases[] = {
      {"a debit", {date("01/08/2024", y), text("HYDRO", y), figure("183.40", kDebit, y), figure("9,816.60", kBalance, y)},
       std::nullopt, "D", "183.40", "9816.60"},
      {"a credit", {date("01/08/2024", y), text("DEPOSIT", y), figure("2,500.00", kCredit, y), figure("12,500.00", kBalance, y)},
       std::nullopt, "C", "2500.00", "12500.00"},
      {"date 6.0 right of the caption", {date("01/08/2024", y, 6.0), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       std::nullopt, "D", "1.00", "9.00"},
      {"date 7.0 right of the caption", {date("01/08/2024", y, 7.0), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       "unreadable_line"},
      {"a figure without a date", {text("X", y), figure("1.00", kDebit, y)}, "unreadable_line"},
      {"debit and credit", {date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y), figure("2.00", kCredit, y),
                            figure("9.00", kBalance, y)}, "ambiguous_row"},
      {"two debits", {date("01/08/2024", y), text("X", y), figure("1.00", kDebit - 50, y), figure("2.00", kDebit, y),
                      figure("9.00", kBalance, y)}, "ambiguous_row"},
      {"two balances", {date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance - 38, y),
                        figure("9.00", kBalance, y)}, "ambiguous_row"},
      {"a balance and no amount", {date("01/08/2024", y), text("X", y), figure("9.00", kBalance, y)}, "ambiguous_row"},
      {"an overdrawn balance with a trailing minus", {date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y),
                                                      figure("9.99-", kBalance, y)}, std::nullopt, "D", "1.00", "-9.99"},
      {"an overdrawn balance with OD", {date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y),
                                        figure("9.99OD", kBalance, y)}, std::nullopt, "D", "1.00", "-9.99"},
      {"a figure inside a description word", {date("01/08/2024", y), text("REF 12.50 X", y), figure("1.00", kDebit, y),
                                              figure("9.00", kBalance, y)}, std::nullopt, "D", "1.00", "9.00"},
      {"a two-decimal figure alone in the description", {date("01/08/2024", y), text("X", y), word_at("12.50", 160, y, 20),
                                                         figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       "ambiguous_row"},
      {"a bare number in the description", {date("01/08/2024", y), text("STORE", y), word_at("1234", 160, y, 20),
                                            figure("1.00", kDebit, y), figure("9.00", kBalance, y)}, std::nullopt, "D",
       "1.00", "9.00"},
      {"thousands without cents in the debit column", {date("01/08/2024", y), text("X", y), figure("1,234", kDebit, y),
                                                       figure("9.00", kBalance, y)}, std::nullopt, "D", "1234.00", "9.00"},
      {"one decimal in the credit column", {date("01/08/2024", y), text("X", y), figure("12.5", kCredit, y),
                                            figure("9.00", kBalance, y)}, std::nullopt, "C", "12.50", "9.00"},
      {"02/30", {date("02/30/2024", y), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       "row_date_unreadable"},
      {"month 13", {date("13/01/2024", y), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       "row_date_unreadable"},
      {"no balance", {date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y)}, "row_balance_unreadable"},
      {"no description", {date("01/08/2024", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       "row_figure_unreadable"},
      {"BALANCE FORWARD with a debit is a row", {date("01/05/2024", y), text("BALANCE FORWARD", y),
                                                 figure("1.00", kDebit, y), figure("9.00", kBalance, y)},
       std::nullopt, "D", "1.00", "9.00"},
      {"BALANCE FORWARD without a balance", {date("01/05/2024", y), text("BALANCE FORWARD", y)},
       "balance_forward_unreadable"},
      {"BALANCE FORWARD outside the date column", {date("01/05/2024", y, 7.0), text("BALANCE FORWARD", y),
                                                   figure("9.00", kBalance, y)}, "unreadable_line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const reader_kit::Reading read = read_lines(c.line);
    if (c.finding) {
      // The row list has to be empty as well: reporting a line and also keeping it as a row would
      // let a doubtful figure into the statement.
      EXPECT_TRUE(read.rows.empty());
      EXPECT_EQ(reasons(read), std::vector<std::string>{*c.finding});
      continue;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.findings.empty()) << reasons(read).front();
    // Must stop the test here, because the next line takes a reference to the first row.
    ASSERT_EQ(read.rows.size(), 1u);
    const ReadRow& row = read.rows.front();
    EXPECT_EQ(row.is_debit(), c.side == "D");
    // The value is compared in normal form, without thousands separators and with two decimals:
    // "9,816.60" becomes "9816.60", and both "9.99-" and "9.99OD" become "-9.99".
    EXPECT_EQ(row.amount().value().to_string(), c.amount);
    // The same rule name is expected however the figure was printed, including those without
    // cents.
    EXPECT_EQ(row.amount().rule(), "money.signed_suffix_trailing_zeros_dropped");
    ASSERT_TRUE(row.balance().has_value());
    EXPECT_EQ(row.balance()->value().to_string(), c.balance);
    EXPECT_EQ(row.date().rule(), "date.scotia_mm_dd_yyyy");
    // The row must hold the words of its line in the order they were placed, with none lost, so
    // that its evidence can be traced back to the page.
    EXPECT_EQ(row.words(), c.line);
    // This is the page number read_lines handed to read_page, carried through to the row.
    EXPECT_EQ(row.page(), 2);
  }
}

// BALANCE FORWARD is accepted as an opening only before the page's first row and only once. A
// later one is reported and adds no second opening, so the first value stands.
TEST(ScotiaTransactionPage, OpeningsFromBalanceForward) {
  // A dated label with a balance and no debit or credit; with a debit, the same label would be
  // read as an ordinary row.
  const auto forward = [](double y) {
    return std::vector<Word>{date("01/05/2024", y), text("BALANCE FORWARD", y), figure("8,250.00", kBalance, y)};
  };
  const auto row = [](double y) {
    return std::vector<Word>{date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)};
  };
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> lines;
    bool first;
    // One entry for each opening read. An empty entry is the opening of the whole statement, which
    // carries no page; a 2 is an opening that belongs to page 2. The flag "first" decides between
    // them.
    std::vector<std::optional<int>> opening_pages;
    std::vector<std::string> findings;
  };
  // Lines are 12 points apart, enough to stay separate. With a row at 580 and the forward line at
  // 568, no opening results, just the finding.
  const Case cases[] = {
      {"the statement's opening", {forward(580)}, true, {std::nullopt}, {}},
      {"a later page's opening", {forward(580)}, false, {2}, {}},
      {"after a row of the page", {row(580), forward(568)}, true, {}, {"balance_forward_repeated"}},
      {"twice before any row", {forward(580), forward(568)}, true, {std::nullopt}, {"balance_forward_repeated"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> words;
    for (const auto& line : c.lines) add(words, line);
    const reader_kit::Reading read = read_lines(words, c.first);
    std::vector<std::optional<int>> pages;
    for (const ReadControl& control : read.controls) {
      // The page's box puts its own controls into the same list, so these are passed over.
      if (control.control_id != OPENING_BALANCE) continue;
      pages.push_back(control.page);
      // std::get throws if the control holds another kind of value, which also fails the test.
      EXPECT_EQ(std::get<MoneyValue>(control.value).value().to_string(), "8250.00");
      // The label is made of the date and the caption; the figure is not part of it. The size is
      // asserted first because the next line indexes the second word.
      ASSERT_EQ(control.label_words.size(), 2u);
      EXPECT_EQ(control.label_words[1].text, "BALANCE FORWARD");
    }
    EXPECT_EQ(pages, c.opening_pages);
    EXPECT_EQ(reasons(read), c.findings);
  }
}

// Text lines without a date or figure are added to the row above them. Here one row at 580 takes
// in the lines at 570 and 560.
TEST(ScotiaTransactionPage, WrappedDescriptionsJoinTheirRowOnThisPageOnly) {
  std::vector<Word> words = {date("01/09/2024", 580), text("BILL PAYMENT", 580), figure("183.40", kDebit, 580),
                             figure("9.00", kBalance, 580)};
  const Word wrap1 = text("NOVA SCOTIA POWER", 570, 104);
  // A blank word on the first wrapped line. It must leave no trace: no empty part in the
  // description and no extra word in the row.
  const Word blank = word_at(" ", 200, 570, 5);
  const Word wrap2 = text("ACCT 991", 560, 104);
  add(words, {wrap1, blank, wrap2});
  const reader_kit::Reading read = read_lines(words);
  EXPECT_TRUE(read.findings.empty());
  ASSERT_EQ(read.rows.size(), 1u);
  const ReadRow& row = read.rows.front();
  // Each printed line becomes one part, top to bottom, with " | " between them, so the original
  // line breaks can still be seen.
  EXPECT_EQ(row.description().value(), "BILL PAYMENT | NOVA SCOTIA POWER | ACCT 991");
  // Three words for the description: the row's own text and the two wraps. The row holds six, its
  // four original words plus the wraps, and the blank is in neither count.
  EXPECT_EQ(row.description().words().size(), 3u);
  EXPECT_EQ(row.words().size(), 6u);
  // Wrapped words come after the row's own, so the lowest one is last.
  EXPECT_EQ(row.words().back(), wrap2);

  // A dateless text line at the top of the table continues a row of the previous page.
  const reader_kit::Reading orphan = read_lines({text("CONTINUED", 580)});
  // read_page sees one page at a time and has no earlier row to attach the text to, so it names
  // the line instead of dropping it.
  EXPECT_EQ(reasons(orphan), std::vector<std::string>{"unreadable_line"});
}

// The extra words fall in one of three zones: above the captions at 650, in the table, or below
// the box at 370. Figures in the outer zones must be explained by a known note or by the summary,
// otherwise their line is reported.
TEST(ScotiaTransactionPage, BoxNotesAndTheHeaderBlock) {
  // Every case includes this readable row, so the row count at the end shows that the extra words
  // did not disturb the table.
  const std::vector<Word> row = {date("01/08/2024", 580), text("X", 580), figure("1.00", kDebit, 580),
                                 figure("9.00", kBalance, 580)};
  struct Case {
    const char* why;
    std::vector<Word> extra;
    bool with_box;
    // Ids of words the summary box has already used. Passing them in keeps read_page from
    // reporting them as strays on a page that holds both.
    std::set<SharedText> summary;
    std::vector<std::string> findings;
    std::vector<std::string> excluded;
  };
  // Built once because the case needs the same word twice: placed on the page and listed by its id
  // as already used.
  const Word summary_figure = word_at("1,250.00", 140, 650, 35);
  // A known note excuses one figure; with a second figure its whole line is reported. A note may
  // hold its figure inside the label word, as with the 21.00 rate. A label with no figure leaves
  // nothing to exclude and nothing to report. Two strays on one line give one finding, not two.
  // Without a box the table has no end, so the note at 370 is read as a table line and fails
  // there, after the missing box has been reported.
  const Case cases[] = {
      {"the uncollected fees note", {word_at("Uncollected fees and/or ODI owing:", 36, 370, 140), word_at("$0.00", 180, 370, 20)},
       true, {}, {}, {"scotia.uncollected_fees_odi_owing"}},
      {"the note with two figures", {word_at("Uncollected fees and/or ODI owing:", 36, 370, 140), word_at("0.00", 180, 370, 20),
                                     word_at("1.00", 220, 370, 20)}, true, {}, {"unreadable_line"}, {}},
      {"a figure under no note", {word_at("Balance owing", 36, 370, 60), word_at("5.00", 180, 370, 20)}, true, {},
       {"unreadable_line"}, {}},
      {"an overdraft interest note", {word_at("Overdraft Interest Rate: 21.00", 36, 370, 140)}, true, {}, {},
       {"scotia.overdraft_interest_note"}},
      {"a deposit due note", {word_at("Total Overdrawn Deposit Due", 36, 370, 140), word_at("12.00", 180, 370, 20)}, true,
       {}, {}, {"scotia.overdrawn_deposit_due_note"}},
      {"a label without a figure", {word_at("Uncollected fees and/or ODI owing:", 36, 370, 140)}, true, {}, {}, {}},
      {"no box: lines below read as table lines", {word_at("Uncollected fees and/or ODI owing:", 36, 370, 140),
                                                   word_at("0.00", 180, 370, 20)}, false, {},
       {"page_box_not_found", "ambiguous_row"}, {}},
      {"a stray figure above the table", {word_at("Credit limit", 36, 650, 40), word_at("1,000.00", 100, 650, 35),
                                          word_at("2.00", 150, 650, 20)}, true, {}, {"unreadable_line"}, {}},
      {"the summary's figures above the table", {summary_figure}, true, {summary_figure.word_id}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> words = row;
    add(words, c.extra);
    const reader_kit::Reading read = read_lines(words, true, c.with_box, c.summary);
    EXPECT_EQ(reasons(read), c.findings);
    std::vector<std::string> rules;
    // Only the rule is compared, in the order the exclusions were made.
    for (const auto& [word, rule] : read.excluded) rules.push_back(rule);
    EXPECT_EQ(rules, c.excluded);
    EXPECT_EQ(read.rows.size(), 1u);
    // The box yields four controls, a count and a total for each side. No line here is a BALANCE
    // FORWARD, so no opening is added to them.
    EXPECT_EQ(read.controls.size(), c.with_box ? 4u : 0u);
  }
}

TEST(ScotiaTransactionPage, HeaderBlockEndsOnePointBelowTheDateCaption) {
  struct Case {
    double drop;
    std::size_t rows;
    std::vector<std::string> findings;
  };
  // A dated row line 0.5 below the Date caption's bottom edge is in the header block,
  // where its figures are strays; 1.5 below it is a table line.
  const Case cases[] = {{0.5, 0, {"unreadable_line"}}, {1.5, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    // Gives y 599.5 for the first case and 598.5 for the second, on either side of the one-point
    // limit.
    const double y = kHeader - c.drop;
    std::vector<Word> words = table_header(kHeader);
    add(words, {date("01/08/2024", y), text("X", y), figure("1.00", kDebit, y), figure("9.00", kBalance, y)});
    add(words, box_words(400, {"1", "1.00", "0", "0.00"}));
    // The tolerance of 0.4 is smaller than the 0.5 drop. A wider one could merge the row with the
    // captions, and the test would no longer show where the header block ends.
    const Lines lines = lines_of(words, 0.4);
    // read_page is called directly here because read_lines offers no way to choose the tolerance.
    const reader_kit::Reading read = read_page(2, lines, find(lines, TABLE_CAPTIONS).front(), {}, true);
    EXPECT_EQ(read.rows.size(), c.rows);
    EXPECT_EQ(reasons(read), c.findings);
  }
}

}  // namespace
}  // namespace cw::scotia_business
