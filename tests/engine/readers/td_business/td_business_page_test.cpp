/*
 * Checks how the header-based reader turns the lines of one page into rows, controls, findings and
 * exclusions. Each test adds its words to a fixed caption line; these are grouped into lines by
 * height, the caption line is located, and read_page then uses the caption edges as column limits.
 * Heights grow up the page, so words above 600 lie before the table and lower ones within or after
 * it. Whether a figure is a debit, a credit or a balance depends on its edges, which is why the
 * cases place boxes to a fraction of a point.
 */
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"
#include "tests/engine/readers/word_builder.h"

namespace cw::td_business {
namespace {

using testing::word_at;

// Captions: DEPOSIT/CREDIT from 345, DATE 430..450, DESCRIPTION bottom at 600.
std::vector<Word> header_words() {
  // The caption positions are the reference for every coordinate below. Moving one shifts the
  // column limits and changes what the edge cases prove.
  return {word_at("DESCRIPTION", 50, 600), word_at("CHEQUE/DEBIT", 280, 600), word_at("DEPOSIT/CREDIT", 345, 600, 60),
          word_at("DATE", 430, 600), word_at("BALANCE", 520, 600)};
}

// The period crosses the new year because dates are printed without one. The reader must take the
// year from the period: DEC20 becomes 2023 and JAN05 becomes 2024.
const std::optional<Period> kPeriod = Period{testing::date(2023, 12, 15), testing::date(2024, 1, 14)};

PageReading read_lines(std::vector<Word> words, const std::optional<Period>& period = kPeriod, bool first = true) {
  std::vector<Word> all = header_words();
  all.insert(all.end(), words.begin(), words.end());
  // Page 3 is arbitrary but visible: it is the number a page-level control must carry in the
  // BALANCE FORWARD test.
  const PageWords page{.number = 3, .width = 612, .height = 792, .words = all};
  // Words whose heights differ by no more than the tolerance share a line, so the caption words
  // must all stand at one height.
  const std::vector<Line> lines = rows_by_y(all, LINE_TOLERANCE);
  for (const Line& line : lines) {
    // The full set of lines goes to read_page, not just those after the caption, because figures
    // above it have to be set apart as well.
    if (auto found = header(line)) return read_page(page, lines, *found, period, first);
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and an empty reading returned.
  ADD_FAILURE() << "no header line";
  return {};
}

// One line at height 500 of the given words: what it became.
std::string outcome(std::vector<Word> words, const std::optional<Period>& period = kPeriod) {
  const PageReading reading = read_lines(std::move(words), period);
  // Rows come first and findings after them, so a line that gave both would show both and fail the
  // comparison.
  std::string out;
  for (const ReadRow& row : reading.rows) {
    out += std::string(row.is_debit() ? "debit " : "credit ") + row.amount().value().to_string() + " " +
           iso(row.date().value()) + " '" + row.description().value() + "'";
    // The balance is optional, and printing it only when present lets a case prove that none was
    // read.
    if (row.balance()) out += " bal " + row.balance()->value().to_string();
  }
  for (const ReadFinding& finding : reading.findings) out += finding.reason;
  return out.empty() ? "nothing" : out;
}

TEST(TdBusinessPage, FiguresFallIntoColumnsByTheirEdges) {
  struct Case {
    const char* why;
    std::vector<Word> words;
    const char* expected;
  };
  // A figure's right edge, x plus width, decides between debit and credit: 314.99 + 30 = 344.99
  // falls short of the caption at 345 and is a debit, while 315 + 30 = 345 is a credit. Credits
  // may end as far as 430 + 5 = 435, and a balance may start from 450 - 2 = 448. The 5.00 box ends
  // at 436 and starts at 410, so it fits neither and is passed over without a finding. A trailing
  // OD makes the balance negative.
  const Case cases[] = {
      {"debit ending 0.01 left of the credit caption",
       {word_at("RENT", 50, 500), word_at("10.00", 314.99, 500, 30), word_at("DEC20", 430, 500)},
       "debit 10.00 2023-12-20 'RENT'"},
      {"credit ending exactly at the caption",
       {word_at("PAY", 50, 500), word_at("10.00", 315, 500, 30), word_at("JAN05", 430, 500)},
       "credit 10.00 2024-01-05 'PAY'"},
      {"credit ending at DATE plus 5",
       {word_at("PAY", 50, 500), word_at("10.00", 405, 500, 30), word_at("JAN05", 430, 500)},
       "credit 10.00 2024-01-05 'PAY'"},
      {"a balance starting at DATE's right edge less 2",
       {word_at("PAY", 50, 500), word_at("10.00", 380, 500, 30), word_at("JAN05", 430, 500),
        word_at("1,234.56OD", 448, 500, 50)},
       "credit 10.00 2024-01-05 'PAY' bal -1234.56"},
      {"a figure of no column is not read",
       {word_at("PAY", 50, 500), word_at("10.00", 380, 500, 30), word_at("5.00", 410, 500, 26),
        word_at("JAN05", 430, 500)},
       "credit 10.00 2024-01-05 'PAY'"},
      {"date 14.9 points off its caption",
       {word_at("RENT", 50, 500), word_at("10.00", 250, 500, 30), word_at("DEC20", 444.9, 500)},
       "debit 10.00 2023-12-20 'RENT'"},
      {"date 15 points off",
       {word_at("RENT", 50, 500), word_at("10.00", 250, 500, 30), word_at("DEC20", 445, 500)},
       "ambiguous_row"},
      {"a figure inside the description",
       {word_at("PAY 1.00", 50, 500, 60), word_at("1.00", 100, 500, 20), word_at("10.00", 380, 500, 30),
        word_at("JAN05", 430, 500)},
       "ambiguous_row"},
      {"one debit, one credit",
       {word_at("X", 50, 500), word_at("1.00", 250, 500, 30), word_at("10.00", 380, 500, 30),
        word_at("JAN05", 430, 500)},
       "ambiguous_row"},
      {"outside the period",
       {word_at("X", 50, 500), word_at("1.00", 250, 500, 30), word_at("JAN15", 430, 500)},
       "row_date_outside_period"},
      {"no such day",
       {word_at("X", 50, 500), word_at("1.00", 250, 500, 30), word_at("FEB30", 430, 500)},
       "row_date_outside_period"},
      {"lower-case date is no date",
       {word_at("X", 50, 500), word_at("1.00", 250, 500, 30), word_at("Feb02", 430, 500)},
       "ambiguous_row"},
      {"no description", {word_at("1.00", 250, 500, 30), word_at("JAN05", 430, 500)}, "row_figure_unreadable"},
      {"a figure the grammar refuses",
       {word_at("X", 50, 500), word_at(",123.45", 250, 500, 30), word_at("JAN05", 430, 500)},
       "row_figure_unreadable"},
      {"a lone date word", {word_at("JAN05", 430, 500)}, "nothing"},
      {"description before any row", {word_at("NOTE", 50, 500)}, "unreadable_line"},
      {"description with a date and no figure",
       {word_at("NOTE", 50, 500), word_at("JAN05", 430, 500)},
       "unreadable_line"},
      {"a balance alone", {word_at("9.00", 500, 500, 20)}, "unreadable_line"},
      {"mixed-case balance forward",
       {word_at("Balance", 50, 500), word_at("Forward", 90, 500), word_at("9.00", 500, 500)},
       "unreadable_line"},
      {"balance forward without a figure",
       {word_at("BALANCE", 50, 500), word_at("FORWARD", 90, 500)},
       "balance_forward_unreadable"},
  };
  // Refusals differ by cause. A date that is well formed but impossible or outside the period,
  // such as JAN15 when the period ends on JAN14, is "row_date_outside_period". "Feb02" is not
  // taken as a date at all, so its row is ambiguous. A missing description or a malformed amount
  // makes the row's figure unreadable, and text that belongs to no row is an unreadable line.
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(outcome(entry.words), entry.expected);
  }
  // Without a period JAN05 has no year, so the row cannot be dated. It is reported as ambiguous,
  // not as outside a period that is unknown.
  EXPECT_EQ(outcome({word_at("X", 50, 500), word_at("1.00", 250, 500, 30), word_at("JAN05", 430, 500)}, std::nullopt),
            "ambiguous_row");
}

TEST(TdBusinessPage, BalanceForwardOpensTheStatementOrThePage) {
  // FORWARDED is accepted as well as FORWARD.
  const std::vector<Word> line = {word_at("BALANCE", 50, 500), word_at("FORWARDED", 90, 500, 40),
                                  word_at("1,234.56", 500, 500, 40)};
  const PageReading first = read_lines(line, kPeriod, true);
  ASSERT_EQ(first.controls.size(), 1u);
  EXPECT_EQ(first.controls[0].control_id, OPENING_BALANCE);
  // On the first reading the control carries no page, which marks it as the opening balance of the
  // statement. With first set to false the same line carries page 3 and speaks only for that page.
  EXPECT_FALSE(first.controls[0].page.has_value());
  // Both label words are kept with the control, so its source on the page can be traced.
  EXPECT_EQ(first.controls[0].label_words.size(), 2u);
  EXPECT_EQ(std::get<MoneyValue>(first.controls[0].value).value(), Decimal::from_text("1234.56"));
  const PageReading later = read_lines(line, kPeriod, false);
  ASSERT_EQ(later.controls.size(), 1u);
  EXPECT_EQ(later.controls[0].page, 3);
}

TEST(TdBusinessPage, ContinuationLinesJoinTheRowAbove) {
  // The lines at 486 and 472 hold neither date nor figure, so they extend the row above. Words
  // within a line are joined by a space and lines by " | ".
  const PageReading reading =
      read_lines({word_at("DEPOSIT", 50, 500), word_at("10.00", 380, 500, 30), word_at("JAN05", 430, 500),
                  word_at("BRANCH", 60, 486), word_at("123", 100, 486), word_at("MOBILE", 60, 472)});
  ASSERT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.rows[0].description().value(), "DEPOSIT | BRANCH 123 | MOBILE");
  EXPECT_EQ(reading.rows[0].description().words().size(), 4u);
  // The row owns its four description words plus the amount and the date, 4 + 2 = 6. A
  // continuation word left out here would be unaccounted for.
  EXPECT_EQ(reading.rows[0].words().size(), 6u);
  EXPECT_TRUE(reading.findings.empty());
}

TEST(TdBusinessPage, HeaderAndFooterFiguresAreSetApartByName) {
  // Figures outside the table must not vanish silently: each gets a rule that names why it was not
  // read as a row. Plain words such as "Limit" and "Page" need no entry.
  const PageReading reading = read_lines({
      word_at("Limit", 300, 650), word_at("1,000.00", 350, 650, 40), word_at("Page", 500, 650), word_at("X", 50, 560),
      word_at("1.00", 250, 560, 30), word_at("JAN05", 430, 560), word_at("3", 50, 300, 5), word_at("CHQS", 60, 300),
      word_at("250.00", 290, 300, 40), word_at("Credits", 434, 290, 26), word_at("1", 475, 290, 5),
      word_at("9.00", 520, 290), word_at("77.00", 290, 301, 40),  // a point above the footer caption: still footer
  });
  std::vector<std::string> excluded;
  for (const auto& [word, rule] : reading.excluded) excluded.push_back(word.text + ":" + rule);
  // The order follows the page downwards, so 77.00 at 301 comes before 250.00 at 300. The 9.00 on
  // the Credits line is absent because it is used as a control, not excluded.
  EXPECT_EQ(excluded,
            (std::vector<std::string>{"1,000.00:td.above_transaction_header", "77.00:td.footer_below_control_box",
                                      "250.00:td.footer_below_control_box"}));
  EXPECT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.controls.size(), 2u);
}

}  // namespace
}  // namespace cw::td_business
