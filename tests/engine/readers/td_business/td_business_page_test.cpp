#include <gtest/gtest.h>

#include "engine/readers/td/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"
#include "tests/engine/readers/word_builder.h"

namespace cw::td_business {
namespace {

using testing::td_word;

// Captions: DEPOSIT/CREDIT from 345, DATE 430..450, DESCRIPTION bottom at 600.
std::vector<Word> header_words() {
  return {td_word("DESCRIPTION", 50, 600), td_word("CHEQUE/DEBIT", 280, 600), td_word("DEPOSIT/CREDIT", 345, 600, 60),
          td_word("DATE", 430, 600), td_word("BALANCE", 520, 600)};
}

const std::optional<Period> kPeriod = Period{testing::date(2023, 12, 15), testing::date(2024, 1, 14)};

PageReading read_lines(std::vector<Word> words, const std::optional<Period>& period = kPeriod, bool first = true) {
  std::vector<Word> all = header_words();
  all.insert(all.end(), words.begin(), words.end());
  const PageWords page{.number = 3, .width = 612, .height = 792, .words = all};
  const std::vector<Line> lines = rows_by_y(all, LINE_TOLERANCE);
  for (const Line& line : lines) {
    if (auto found = header(line)) return read_page(page, lines, *found, period, first);
  }
  ADD_FAILURE() << "no header line";
  return {};
}

// One line at height 500 of the given words: what it became.
std::string outcome(std::vector<Word> words, const std::optional<Period>& period = kPeriod) {
  const PageReading reading = read_lines(std::move(words), period);
  std::string out;
  for (const ReadRow& row : reading.rows) {
    out += std::string(row.is_debit() ? "debit " : "credit ") + row.amount().value().to_string() + " " +
           iso(row.date().value()) + " '" + row.description().value() + "'";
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
  const Case cases[] = {
      {"debit ending 0.01 left of the credit caption",
       {td_word("RENT", 50, 500), td_word("10.00", 314.99, 500, 30), td_word("DEC20", 430, 500)},
       "debit 10.00 2023-12-20 'RENT'"},
      {"credit ending exactly at the caption",
       {td_word("PAY", 50, 500), td_word("10.00", 315, 500, 30), td_word("JAN05", 430, 500)},
       "credit 10.00 2024-01-05 'PAY'"},
      {"credit ending at DATE plus 5",
       {td_word("PAY", 50, 500), td_word("10.00", 405, 500, 30), td_word("JAN05", 430, 500)},
       "credit 10.00 2024-01-05 'PAY'"},
      {"a balance starting at DATE's right edge less 2",
       {td_word("PAY", 50, 500), td_word("10.00", 380, 500, 30), td_word("JAN05", 430, 500),
        td_word("1,234.56OD", 448, 500, 50)},
       "credit 10.00 2024-01-05 'PAY' bal -1234.56"},
      {"a figure of no column is not read",
       {td_word("PAY", 50, 500), td_word("10.00", 380, 500, 30), td_word("5.00", 410, 500, 26),
        td_word("JAN05", 430, 500)},
       "credit 10.00 2024-01-05 'PAY'"},
      {"date 14.9 points off its caption",
       {td_word("RENT", 50, 500), td_word("10.00", 250, 500, 30), td_word("DEC20", 444.9, 500)},
       "debit 10.00 2023-12-20 'RENT'"},
      {"date 15 points off",
       {td_word("RENT", 50, 500), td_word("10.00", 250, 500, 30), td_word("DEC20", 445, 500)},
       "ambiguous_row"},
      {"a figure inside the description",
       {td_word("PAY 1.00", 50, 500, 60), td_word("1.00", 100, 500, 20), td_word("10.00", 380, 500, 30),
        td_word("JAN05", 430, 500)},
       "ambiguous_row"},
      {"one debit, one credit",
       {td_word("X", 50, 500), td_word("1.00", 250, 500, 30), td_word("10.00", 380, 500, 30),
        td_word("JAN05", 430, 500)},
       "ambiguous_row"},
      {"outside the period",
       {td_word("X", 50, 500), td_word("1.00", 250, 500, 30), td_word("JAN15", 430, 500)},
       "row_date_outside_period"},
      {"no such day",
       {td_word("X", 50, 500), td_word("1.00", 250, 500, 30), td_word("FEB30", 430, 500)},
       "row_date_outside_period"},
      {"lower-case date is no date",
       {td_word("X", 50, 500), td_word("1.00", 250, 500, 30), td_word("Feb02", 430, 500)},
       "ambiguous_row"},
      {"no description", {td_word("1.00", 250, 500, 30), td_word("JAN05", 430, 500)}, "row_figure_unreadable"},
      {"a figure the grammar refuses",
       {td_word("X", 50, 500), td_word(",123.45", 250, 500, 30), td_word("JAN05", 430, 500)},
       "row_figure_unreadable"},
      {"a lone date word", {td_word("JAN05", 430, 500)}, "nothing"},
      {"description before any row", {td_word("NOTE", 50, 500)}, "unreadable_line"},
      {"description with a date and no figure",
       {td_word("NOTE", 50, 500), td_word("JAN05", 430, 500)},
       "unreadable_line"},
      {"a balance alone", {td_word("9.00", 500, 500, 20)}, "unreadable_line"},
      {"mixed-case balance forward",
       {td_word("Balance", 50, 500), td_word("Forward", 90, 500), td_word("9.00", 500, 500)},
       "unreadable_line"},
      {"balance forward without a figure",
       {td_word("BALANCE", 50, 500), td_word("FORWARD", 90, 500)},
       "balance_forward_unreadable"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(outcome(entry.words), entry.expected);
  }
  EXPECT_EQ(outcome({td_word("X", 50, 500), td_word("1.00", 250, 500, 30), td_word("JAN05", 430, 500)}, std::nullopt),
            "ambiguous_row");
}

TEST(TdBusinessPage, BalanceForwardOpensTheStatementOrThePage) {
  const std::vector<Word> line = {td_word("BALANCE", 50, 500), td_word("FORWARDED", 90, 500, 40),
                                  td_word("1,234.56", 500, 500, 40)};
  const PageReading first = read_lines(line, kPeriod, true);
  ASSERT_EQ(first.controls.size(), 1u);
  EXPECT_EQ(first.controls[0].control_id, OPENING_BALANCE);
  EXPECT_FALSE(first.controls[0].page.has_value());
  EXPECT_EQ(first.controls[0].label_words.size(), 2u);
  EXPECT_EQ(std::get<MoneyValue>(first.controls[0].value).value(), Decimal::from_text("1234.56"));
  const PageReading later = read_lines(line, kPeriod, false);
  ASSERT_EQ(later.controls.size(), 1u);
  EXPECT_EQ(later.controls[0].page, 3);
}

TEST(TdBusinessPage, ContinuationLinesJoinTheRowAbove) {
  const PageReading reading =
      read_lines({td_word("DEPOSIT", 50, 500), td_word("10.00", 380, 500, 30), td_word("JAN05", 430, 500),
                  td_word("BRANCH", 60, 486), td_word("123", 100, 486), td_word("MOBILE", 60, 472)});
  ASSERT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.rows[0].description().value(), "DEPOSIT | BRANCH 123 | MOBILE");
  EXPECT_EQ(reading.rows[0].description().words().size(), 4u);
  EXPECT_EQ(reading.rows[0].words().size(), 6u);
  EXPECT_TRUE(reading.findings.empty());
}

TEST(TdBusinessPage, HeaderAndFooterFiguresAreSetApartByName) {
  const PageReading reading = read_lines({
      td_word("Limit", 300, 650), td_word("1,000.00", 350, 650, 40), td_word("Page", 500, 650), td_word("X", 50, 560),
      td_word("1.00", 250, 560, 30), td_word("JAN05", 430, 560), td_word("3", 50, 300, 5), td_word("CHQS", 60, 300),
      td_word("250.00", 290, 300, 40), td_word("Credits", 434, 290, 26), td_word("1", 475, 290, 5),
      td_word("9.00", 520, 290), td_word("77.00", 290, 301, 40),  // a point above the footer caption: still footer
  });
  std::vector<std::string> excluded;
  for (const auto& [word, rule] : reading.excluded) excluded.push_back(word.text + ":" + rule);
  EXPECT_EQ(excluded,
            (std::vector<std::string>{"1,000.00:td.above_transaction_header", "77.00:td.footer_below_control_box",
                                      "250.00:td.footer_below_control_box"}));
  EXPECT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.controls.size(), 2u);
}

}  // namespace
}  // namespace cw::td_business
