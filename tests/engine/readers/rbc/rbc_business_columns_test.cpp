// Calibration of an activity page off its own header line, figures placed by their
// right edge, the location of a finding, and overprinted marks read once.
#include <gtest/gtest.h>

#include "engine/readers/kit/lines.h"
#include "tests/engine/readers/rbc/rbc_words.h"

namespace cw::rbc_business {
namespace {

using testing::card_word;
using testing::header_line;
using testing::right_word;

// Hand-placed words with known edges go through columns(), which turns a header line into the x
// positions of the table, or into nothing when the captions do not give them. Columns::column()
// then names the column of a figure from its right edge, and gives no name when no edge, or more
// than one, is near enough. Two helpers are tested apart from that path: at(), which writes the
// height of a finding, and canonical(), which drops repeated marks.
TEST(RbcColumns, TextLayerHeaderTakesEachCaptionsLastWordAsItsEdge) {
  const std::optional<Columns> columns = rbc_business::columns(header_line());
  ASSERT_TRUE(columns.has_value());
  EXPECT_DOUBLE_EQ(columns->table_x0, 28.0);
  EXPECT_DOUBLE_EQ(columns->description_x0, 74.0);
  EXPECT_DOUBLE_EQ(columns->debit_x1, 400.0);
  EXPECT_DOUBLE_EQ(columns->credit_x1, 480.0);
  EXPECT_DOUBLE_EQ(columns->balance_x1, 560.0);
  EXPECT_DOUBLE_EQ(columns->header_y, 600.0);
  EXPECT_LT(columns->money_x0, 400.0 - 60.0);
}

TEST(RbcColumns, HeaderShapes) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    bool calibrates;
    double table_x0;
    double description_x0;
    double balance_x1;
  };
  // Date and Description are placed by their left edge, the money captions by their right edge.
  // The table starts 12 points left of Date (40 gives 28) and the descriptions 6 points left of
  // their caption (80 gives 74).
  const std::vector<Word> boxes = {card_word("Date", 40, 600, 16), card_word("Description", 80, 600, 44),
                                   right_word("Cheques & Debits ($)", 400, 600, 80),
                                   right_word("Deposits & Credits ($)", 480, 600, 76),
                                   right_word("Balance ($)", 560, 600, 40)};
  // With one box for both captions the description edge is taken from the start of that box: 40
  // less 6 gives 34 in place of 74, while the table edge stays at 28.
  std::vector<Word> joined = boxes;
  joined.erase(joined.begin(), joined.begin() + 2);
  joined.insert(joined.begin(), card_word("Date Description", 40, 600, 84));
  // One box has one right edge, here 560, so there is no separate edge for the credit column and
  // the line is refused.
  std::vector<Word> shared = {boxes[0], boxes[1], boxes[2], right_word("Deposits & Credits ($) Balance ($)", 560, 600, 150)};
  std::vector<Word> no_balance = {boxes[0], boxes[1], boxes[2], boxes[3]};
  // The edges 480 and 560 are the usual ones; the order of the captions alone makes this line
  // fail.
  std::vector<Word> swapped = {boxes[0], boxes[1], boxes[2], right_word("Balance ($)", 480, 600, 40),
                               right_word("Deposits & Credits ($)", 560, 600, 76)};
  // The balance edge is that of the last word on the line, so the mark ending at 575 moves it
  // there from 560.
  std::vector<Word> trailing = boxes;
  trailing.push_back(right_word("*", 575, 600, 5));
  const Case cases[] = {
      {"five OCR boxes", boxes, true, 28.0, 74.0, 560.0},
      {"Date Description as one box", joined, true, 28.0, 34.0, 560.0},
      {"credit and balance captions in one box", shared, false, 0, 0, 0},
      {"no Balance caption", no_balance, false, 0, 0, 0},
      {"Balance before Deposits", swapped, false, 0, 0, 0},
      {"a word right of Balance ($)", trailing, true, 28.0, 74.0, 575.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<Columns> columns = rbc_business::columns(c.line);
    ASSERT_EQ(columns.has_value(), c.calibrates);
    // The positions in the refused cases are zeros that are not compared.
    if (!columns) continue;
    EXPECT_DOUBLE_EQ(columns->table_x0, c.table_x0);
    EXPECT_DOUBLE_EQ(columns->description_x0, c.description_x0);
    EXPECT_DOUBLE_EQ(columns->balance_x1, c.balance_x1);
    EXPECT_DOUBLE_EQ(columns->debit_x1, 400.0);
  }
}

// The limit of 14 is inclusive: 386.0 is still debit, 385.99 is not. Debit and credit stand 20
// points apart here, so their ranges overlap from 406 to 414, and a figure at 410 belongs to
// neither.
TEST(RbcColumns, AFigureBelongsToTheOneEdgeWithinFourteenPoints) {
  const Columns columns{.description_x0 = 74, .table_x0 = 28, .money_x0 = 330, .debit_x1 = 400, .credit_x1 = 420,
                        .balance_x1 = 560, .header_y = 600};
  struct Case {
    double x1;
    std::optional<std::string_view> column;
  };
  const Case cases[] = {
      {386.0, "debit"},    {385.99, std::nullopt}, {574.0, "balance"}, {574.01, std::nullopt},
      {546.0, "balance"},  {545.99, std::nullopt}, {410.0, std::nullopt},  // within 14 of debit and credit
      {434.0, "credit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    EXPECT_EQ(columns.column(right_word("1.00", c.x1, 500)), c.column);
  }
}

TEST(RbcColumns, FindingLocationAndOverprintedMarks) {
  // The second word is the lower one and gives the height. Halves round to the even number: 412.5
  // becomes 412, but 413.5 becomes 414.
  for (const auto& [y0, text] : {std::pair<double, const char*>{412.5, "y=412"}, {413.5, "y=414"}, {87.2, "y=87"}}) {
    EXPECT_EQ(reader_kit::at({card_word("x", 40, y0 + 3), card_word("y", 60, y0)}), text);
  }
  const Word mark = card_word("05 Jan", 40, 500);
  // The twin differs from the mark in its id alone, so an equal id is not needed for two marks to
  // count as one; a hundredth of a point in x1 or another text keeps both.
  Word twin = mark;
  twin.word_id = "twin";
  Word moved = twin;
  moved.x1 += 0.01;
  Word other = twin;
  other.text = "06 Jan";
  EXPECT_EQ(canonical({mark, twin}), std::vector<Word>{mark});
  EXPECT_EQ(canonical({mark, moved}).size(), 2u);
  EXPECT_EQ(canonical({mark, other}).size(), 2u);
  EXPECT_TRUE(canonical({}).empty());
}

}  // namespace
}  // namespace cw::rbc_business
