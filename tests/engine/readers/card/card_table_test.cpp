/*
 * Checks how table() reads the transaction table of a card statement into rows, exclusions and
 * findings. The tests build printed lines with line_at against the fixed column edges of kHeader,
 * and read_lines flattens them into one word list and runs the reader for page 3 with a January
 * 2024 period unless told otherwise. The helpers reasons and rules then reduce findings and
 * exclusions to strings. Vertical positions matter as much as the text, because the distance to
 * the line above decides whether a line without dates continues a row.
 */
#include "engine/readers/card/card_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/readers/td/td_visa.h"
#include "tests/engine/readers/card_words.h"

namespace cw::card {
namespace {

using testing::card_word;
using testing::right_word;

// These edges must agree with line_at, which puts the dates at 40 and 80, the description at 120
// and the end of the figure at 300. Changing one without the other would move words out of their
// columns.
const Header kHeader{.y = 600, .table_x0 = 34, .date_x1 = 106, .description_x0 = 120, .amount_x1 = 300};
// The printed dates carry only month and day, so this period is what gives them a year.
const StatementPeriod kJanuary{*make_date(2024, 1, 1), *make_date(2024, 1, 31)};

// A printed line at y0: the two dates (empty for none), description words from 120
// and, where given, a figure ending on the amount column's edge.
std::vector<Word> line_at(double y0, std::string_view dates, std::vector<std::string_view> description,
                          std::string_view figure = "") {
  std::vector<Word> words;
  double x0 = 40;
  // Splits the dates at the first blank, so "JAN05 JAN07" gives two words at 40 and 80. A text
  // without a blank would be placed twice, because npos + 1 wraps to 0 and the second part is the
  // whole text again.
  for (std::string_view part : {dates.substr(0, dates.find(' ')), dates.substr(dates.find(' ') + 1)}) {
    if (dates.empty()) break;
    words.push_back(card_word(part, x0, y0, 30));
    x0 += 40;
  }
  // The description starts at its own column whether or not dates were placed, so an undated line
  // still lies under the descriptions above it.
  x0 = 120;
  for (std::string_view text : description) {
    words.push_back(card_word(text, x0, y0, 30));
    x0 += 34;
  }
  if (!figure.empty()) words.push_back(right_word(figure, 300, y0, 30));
  return words;
}

// Pairs the reading with the return value of table(), which tells whether the line with the new
// balance was reached.
struct Read {
  Reading reading;
  bool closed;
};

Read read_lines(const std::vector<std::vector<Word>>& lines, const std::optional<StatementPeriod>& period = kJanuary) {
  std::vector<Word> words;
  for (const auto& line : lines) words.insert(words.end(), line.begin(), line.end());
  Read result{};
  result.closed = table(td_visa::TD_VISA_LAYOUT, words, kHeader, 3, period, 4.0, result.reading);
  return result;
}

// Drops page and detail, so tests that care about these read the findings directly.
std::vector<std::string> reasons(const Reading& reading) {
  std::vector<std::string> found;
  for (const ReadFinding& finding : reading.findings) found.push_back(finding.reason);
  return found;
}

std::vector<std::string> rules(const Reading& reading) {
  std::vector<std::string> found;
  for (const auto& [word, rule] : reading.excluded) found.push_back(word.text + " " + rule);
  return found;
}

TEST(CardTableTest, ThePrintedSignAloneDecidesTheSide) {
  struct Case {
    std::string_view figure;
    bool debit;
    const char* why;
  };
  constexpr Case cases[] = {{"12.34", false, "a charge raises the balance owed: a credit"},
                            {"-12.34", true, "a leading minus: a payment"},
                            {"12.34-", true, "a trailing minus: a payment"},
                            {"0.00", false, "a zero is a charge"}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    const Read read = read_lines({line_at(500, "JAN05 JAN07", {"SHOP"}, item.figure)});
    ASSERT_EQ(read.reading.rows.size(), 1u);
    const ReadRow& row = read.reading.rows.front();
    EXPECT_EQ(row.is_debit(), item.debit);
    // Expects the size without its sign: "-12.34" and "12.34-" both give 12.34. Of the four
    // figures only "0.00" has a zero in first place, so the search picks out that case.
    EXPECT_EQ(row.amount().value(), Decimal::from_text(std::string(item.figure).find('0') == 0 ? "0.00" : "12.34"));
    EXPECT_EQ(row.amount().rule(), "money.magnitude_sign_is_side");
    // The row takes the second printed date, JAN07, as its value. Both date words still count as
    // its source, which is why two are expected below.
    EXPECT_EQ(row.date().value(), *make_date(2024, 1, 7));
    EXPECT_EQ(row.date().rule(), "date.card_mmm_dd_posting_in_period");
    EXPECT_EQ(row.date().words().size(), 2u);
    EXPECT_EQ(row.description().value(), "SHOP");
    EXPECT_EQ(row.page(), 3);
  }
}

TEST(CardTableTest, LinesThatAreNotOneRow) {
  struct Case {
    std::vector<Word> line;
    std::string_view reason;
    const char* why;
  };
  // The second figure takes 302 to 306, just right of the first one's end at 300, so both fall in
  // the amount column.
  std::vector<Word> two_figures = line_at(500, "JAN05 JAN07", {"SHOP"}, "1.00");
  two_figures.push_back(right_word("2.00", 306, 500, 4));
  // Each line must give no row and a single finding with its page and height. The reason depends
  // on what fails: a missing or doubled part makes the row ambiguous, while parts that are present
  // but cannot be read have reasons of their own.
  const Case cases[] = {
      {two_figures, "ambiguous_row", "two figures in the amount column"},
      {line_at(500, "JAN05 JAN07", {"SHOP"}), "ambiguous_row", "dates without an amount"},
      {line_at(500, "", {"SHOP"}, "5.00"), "ambiguous_row", "an amount without dates"},
      {line_at(500, "DEC30 DEC31", {"SHOP"}, "5.00"), "row_date_unreadable", "posted outside the period"},
      {line_at(500, "JAN05 XYZ07", {"SHOP"}, "5.00"), "row_date_unreadable", "no month name"},
      {line_at(500, "JAN05 JAN07", {"SHOP"}, "5.00CR"), "row_figure_unreadable", "a CR suffix has no side"},
      {line_at(500, "", {"SOMETHING"}), "unreadable_line", "nothing to read and no row to continue"},
      {line_at(500, "JAN05 JAN07", {"SHOP"}, "- 5.00"), "row_figure_unreadable",
       "a minus and the figure in one box: the size reads, the side does not"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    const Read read = read_lines({item.line});
    EXPECT_TRUE(read.reading.rows.empty());
    // Stops the case here if the list differs, since the checks below take the first finding and
    // need one to exist.
    ASSERT_EQ(reasons(read.reading), std::vector<std::string>{std::string(item.reason)});
    EXPECT_EQ(read.reading.findings.front().page, 3);
    EXPECT_EQ(read.reading.findings.front().detail, "y=500");
  }
}

TEST(CardTableTest, WithoutAPeriodNoRowIsDated) {
  // The same line reads as a row when the January period is given. Without a period the year of
  // JAN07 is unknown, and the row is reported instead of being dated by a guess.
  const Read read = read_lines({line_at(500, "JAN05 JAN07", {"SHOP"}, "5.00")}, std::nullopt);
  EXPECT_EQ(reasons(read.reading), std::vector<std::string>{"row_date_unreadable"});
}

TEST(CardTableTest, RowIsDatedByItsPostingDate) {
  // The transaction date DEC30 lies before the period and does no harm, because only JAN02 has to
  // fall inside it.
  const Read read = read_lines({line_at(500, "DEC30 JAN02", {"SHOP"}, "5.00")});
  ASSERT_EQ(read.reading.rows.size(), 1u);
  EXPECT_EQ(read.reading.rows.front().date().value(), *make_date(2024, 1, 2));
}

TEST(CardTableTest, DetachedMinusBoundary) {
  // The figure is 30 wide and starts at 270, so the gap is the space between the minus and the
  // figure. The limit of 8.0 is inclusive: at 8.0 the minus might belong to the amount and the row
  // is refused, at 8.01 it no longer counts and the row is read.
  for (const auto& [gap, ambiguous] : {std::pair{0.0, true}, std::pair{8.0, true}, std::pair{8.01, false}}) {
    SCOPED_TRACE(gap);
    std::vector<Word> line = line_at(500, "JAN05 JAN07", {"PAYMENT"}, "5.00");
    line.push_back(right_word("-", 270.0 - gap, 500, 3));
    const Read read = read_lines({line});
    EXPECT_EQ(read.reading.findings.size(), ambiguous ? 1u : 0u);
    EXPECT_EQ(read.reading.rows.size(), ambiguous ? 0u : 1u);
  }
}

TEST(CardTableTest, ContinuationLinesAreMeasuredFromTheLineAbove) {
  const std::vector<Word> row = line_at(500, "JAN05 JAN07", {"HOTEL"}, "5.00");
  std::vector<Word> first = line_at(0, "", {"ROOM"});
  // Each continuation line begins 12 points under the bottom of the line above it: 500 to 488,
  // then 480 to 468. Measured from the dated row, the second line would be 32 points away, so the
  // test fails if the distance is not taken from the latest line.
  first[0].y1 = 488.0;
  first[0].y0 = 480.0;
  std::vector<Word> second = line_at(0, "", {"NIGHTS"});
  second[0].y1 = 468.0;
  second[0].y0 = 460.0;
  const Read read = read_lines({row, first, second});
  EXPECT_TRUE(read.reading.findings.empty());
  ASSERT_EQ(read.reading.rows.size(), 1u);
  EXPECT_EQ(read.reading.rows.front().description().value(), "HOTEL | ROOM | NIGHTS");
  // Four words of the dated line and two continuation words. The row keeps its own list here
  // because the continuation words come after the figure.
  EXPECT_EQ(read.reading.rows.front().words().size(), 6u);
  EXPECT_EQ(read.reading.rows.front().description().words().size(), 3u);
}

// A row's printed words are its line as printed, whether its values hold them all in
// order (and the row holds them only there) or a word printed after the figure makes
// the row keep its own list.
TEST(CardTableTest, ARowsPrintedWordsAreItsLineAsPrinted) {
  // FX stands at 310, right of the amount that ends at 300, so dates, description and amount put
  // together do not give this line back. The first line has no such word.
  std::vector<Word> after_figure = line_at(460, "JAN06 JAN08", {"HOTEL"}, "7.00");
  after_figure.push_back(card_word("FX", 310, 460, 20));
  const std::vector<std::vector<Word>> lines = {line_at(500, "JAN05 JAN07", {"SHOP", "ONLINE"}, "5.00"),
                                                after_figure};
  const Read read = read_lines(lines);
  ASSERT_EQ(read.reading.rows.size(), 2u);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    SCOPED_TRACE(index);
    std::vector<std::string> printed;
    for (const Word& word : read.reading.rows[index].printed_words()) printed.emplace_back(word.word_id);
    std::vector<std::string> line;
    for (const Word& word : lines[index]) line.emplace_back(word.word_id);
    EXPECT_EQ(printed, line);
  }
  // An empty list does not mean a row without words: printed_words() has just returned the five
  // words of this row from its values.
  EXPECT_TRUE(read.reading.rows[0].words().empty());
  EXPECT_EQ(read.reading.rows[1].words().size(), 5u);
}

// The first engine boxes a description with the amount printed a few points after it.
// Such a box at the amount column is read as its pieces between blanks; a box whose
// pieces are not one description and then one figure stays whole, and its line is no row.
TEST(CardTableTest, ADescriptionBoxedWithItsAmountIsReadApart) {
  struct Case {
    const char* why;
    std::string_view box;
    const char* description;  // none: no row
  };
  const Case cases[] = {
      {"a description and its amount", "STAPLES DEPOT 4411 OTTAWA ON 17.89", "STAPLES DEPOT 4411 OTTAWA ON"},
      {"a payment's minus glued to its figure", "PAYMENT THANK YOU -500.00", "PAYMENT THANK YOU"},
      {"two figures in the box", "SHOP 1.00 17.89", nullptr},
      {"the figure not last", "SHOP 17.89 CAD", nullptr},
      {"a minus apart from the figure", "- 17.89", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The box ends on the amount column's edge but starts at 130, under the description, so it
    // covers both columns. Its source has to be set to OCR, since only such a box is taken apart.
    Word box = right_word(c.box, 300, 500, 170);
    box.source = WordSource::kOcr;
    const Read read = read_lines({{card_word("JAN05", 40, 500, 30), card_word("JAN07", 80, 500, 30), box}});
    // The box stays whole in these cases, and the line must leave a finding so that its amount
    // does not vanish unnoticed.
    if (c.description == nullptr) {
      EXPECT_TRUE(read.reading.rows.empty());
      EXPECT_FALSE(read.reading.findings.empty());
      continue;
    }
    ASSERT_EQ(read.reading.rows.size(), 1u) << ::testing::PrintToString(reasons(read.reading));
    const ReadRow& row = read.reading.rows.front();
    EXPECT_EQ(row.description().value(), c.description);
    const std::string figure(c.box.substr(c.box.rfind(' ') + 1));
    EXPECT_EQ(row.amount().value(), Decimal::from_text(figure[0] == '-' ? figure.substr(1) : figure));
    EXPECT_EQ(row.is_debit(), figure[0] == '-');
    // The figure is the box's last piece, ending where the box ends.
    ASSERT_EQ(row.amount().words().size(), 1u);
    // The pieces are numbered from 1 and the number is added to the id of the box. The first text
    // has five blanks and so six pieces, which makes its figure end in ".6".
    const auto pieces = std::count(c.box.begin(), c.box.end(), ' ') + 1;
    EXPECT_EQ(row.amount().words().front().word_id.str(), std::string(box.word_id.str()) + "." + std::to_string(pieces));
    EXPECT_EQ(row.amount().words().front().x1, 300);
  }
  // The same text from a text layer is one word as printed: never taken apart.
  const Read printed = read_lines({{card_word("JAN05", 40, 500, 30), card_word("JAN07", 80, 500, 30),
                                    right_word("STAPLES DEPOT 17.89", 300, 500, 170)}});
  EXPECT_TRUE(printed.reading.rows.empty());
}

TEST(CardTableTest, OpeningSubtotalAndClosingLinesAreSetAsideByName) {
  // The word ACTIVITY at 529 is the wrapped end of the subtotal caption above it and is accepted
  // without a finding. The new balance at 510 closes the table, so the 1.00 at 490 is reported as
  // lying below it.
  const Read read = read_lines({
      line_at(580, "", {"PREVIOUS", "STATEMENT", "BALANCE"}, "100.00"),
      line_at(560, "JAN05 JAN07", {"SHOP"}, "5.00"),
      line_at(540, "", {"NET", "AMOUNT", "OF", "MONTHLY"}, "5.00"),
      line_at(529, "", {"ACTIVITY"}),
      line_at(510, "", {"TOTAL", "NEW", "BALANCE"}, "105.00"),
      line_at(490, "", {"NOTE"}, "1.00"),
  });
  EXPECT_TRUE(read.closed);
  EXPECT_EQ(rules(read.reading),
            (std::vector<std::string>{"100.00 td_visa.table_previous_balance", "5.00 td_visa.card_subtotal",
                                      "105.00 td_visa.table_new_balance"}));
  EXPECT_EQ(reasons(read.reading), std::vector<std::string>{"figure_below_new_balance"});
  EXPECT_EQ(read.reading.rows.size(), 1u);
}

TEST(CardTableTest, ActivityLineOutsideASubtotalIsReadLikeAnyOther) {
  // The word stands alone here, 52 points under the row's bottom edge, too far to continue it. It
  // is excused only under a subtotal, and with no new balance line the table stays open.
  const Read read = read_lines({line_at(560, "JAN05 JAN07", {"SHOP"}, "5.00"), line_at(500, "", {"ACTIVITY"})});
  EXPECT_EQ(reasons(read.reading), std::vector<std::string>{"unreadable_line"});
  EXPECT_FALSE(read.closed);
}

TEST(CardTableTest, FigureAtOrAboveTheHeader) {
  // The note at 599.5 is half a point under the header's 600 and still counts as level with it.
  // The title at 640 has no figure and is passed over without a finding.
  const Read read = read_lines({line_at(599.5, "", {"NOTE"}, "1.00"), line_at(640, "", {"TITLE"})});
  EXPECT_EQ(reasons(read.reading), std::vector<std::string>{"figure_above_table"});
}

TEST(CardTableTest, PercentagesAndDescribedFigures) {
  struct Case {
    std::vector<std::string_view> description;
    std::vector<std::string> exclusions;
    std::vector<std::string> findings;
    const char* why;
  };
  // A figure inside the description needs a visible reason, such as an @ or a currency beside it,
  // to be excluded; otherwise it is reported. The percentage is both excluded and reported. The
  // row itself is read in every case from the 5.00 in the amount column.
  const Case cases[] = {
      {{"SHOP", "@", "12.00"}, {"12.00 td_visa.figure_in_description"}, {}, "right after @"},
      {{"Foreign", "Currency", "12.00"}, {"12.00 td_visa.figure_in_description"}, {}, "a foreign-currency line"},
      {{"SHOP", "USD", "12.00"}, {"12.00 td_visa.figure_in_description"}, {}, "beside a currency code"},
      {{"SHOP", "REF", "12.00"}, {}, {"figure_in_description"}, "no reason to be in the description"},
      {{"RATE", "19.99", "%"},
       {"19.99 td_visa.percentage"},
       {"figure_in_description"},
       "a percentage is still a figure of the description"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    const Read read = read_lines({line_at(500, "JAN05 JAN07", item.description, "5.00")});
    EXPECT_EQ(rules(read.reading), item.exclusions);
    EXPECT_EQ(reasons(read.reading), item.findings);
    EXPECT_EQ(read.reading.rows.size(), 1u);
  }
}

TEST(CardTableTest, CardSectionHeadingsEndTheCurrentRow) {
  // As printed, and as the first engine may read the mask ("12****", "12*****").
  const std::vector<std::vector<std::string_view>> cards = {
      {"4520", "12**", "****", "3456"}, {"4520", "12****", "3456"}, {"4520", "12*****", "3456"}};
  for (const std::vector<std::string_view>& card : cards) {
    SCOPED_TRACE(card[1]);
    // The name and the card number are close enough to be taken for continuation lines, so they
    // have to be recognised as a heading. After them MORE has no row to join and is unreadable,
    // and the description stays SHOP.
    const Read read = read_lines({
        line_at(560, "JAN05 JAN07", {"SHOP"}, "5.00"),
        line_at(550, "", {"JANE", "DOE"}),
        line_at(540, "", card),
        line_at(530, "", {"MORE"}),
    });
    EXPECT_EQ(reasons(read.reading), std::vector<std::string>{"unreadable_line"});
    EXPECT_EQ(read.reading.rows.front().description().value(), "SHOP");
  }
}

}  // namespace
}  // namespace cw::card
