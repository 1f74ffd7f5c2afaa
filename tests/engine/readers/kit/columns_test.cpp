/*
 * Exercises finding a column caption on a line, choosing between repeated captions, measuring the
 * box a caption spans, and placing a figure in a column by its right edge. Some lines list their
 * words out of order on purpose, because position on the page decides the result and not order in
 * the vector.
 */
#include "engine/readers/kit/columns.h"

#include <gtest/gtest.h>

#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// Brackets each word so that box boundaries show; joined bare, a caption in one box and the same
// caption split over two would look alike.
std::string texts(const Caption& caption) {
  std::string out;
  for (const Word& word : caption.words) out += "[" + word.text + "]";
  return out;
}

TEST(KitColumns, CaptionForms) {
  struct Case {
    std::vector<std::string_view> words;
    CaptionForm form;
    std::string_view expected;  // the caption's words, or "" for none
  };
  // Exact wants one word equal to the caption, compact drops the blanks inside one word first, and
  // split joins consecutive words. A split must finish exactly where the caption does: DEPOSIT/
  // followed by CREDITS runs one letter over and is refused.
  const Case cases[] = {
      {{"DATE", "DEPOSIT/CREDIT"}, CaptionForm::exact, "[DEPOSIT/CREDIT]"},
      {{"DEPOSIT / CREDIT"}, CaptionForm::exact, ""},
      {{"DEPOSIT / CREDIT"}, CaptionForm::compact, "[DEPOSIT / CREDIT]"},
      {{"DEPOSIT", "/CREDIT"}, CaptionForm::compact, ""},
      {{"DEPOSIT", "/CREDIT"}, CaptionForm::split, "[DEPOSIT][/CREDIT]"},
      // Split over three boxes, and a false start before it.
      {{"DEPOSIT", "DEP", "OSIT/", "CREDIT"}, CaptionForm::split, "[DEP][OSIT/][CREDIT]"},
      {{"DEPOSIT/", "CREDITS"}, CaptionForm::split, ""},
      {{"CREDIT", "DEPOSIT/"}, CaptionForm::split, ""},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(std::string(item.expected));
    std::vector<Word> line;
    double x0 = 100;
    for (std::string_view text : item.words) {
      // Boxes 30 wide start 32 apart, so neighbours keep a gap of 2 and never overlap.
      line.push_back(word_at(text, x0, 600, 30));
      x0 += 32;
    }
    const std::optional<Caption> found = find_caption(line, "DEPOSIT/CREDIT", item.form);
    EXPECT_EQ(found ? texts(*found) : "", item.expected);
  }
}

TEST(KitColumns, CaptionPrintedTwiceReadFromTheChosenPlace) {
  // Given out of order: the places count left to right.
  const std::vector<Word> line = {word_at("DATE", 600, 600), word_at("DESCRIPTION", 50, 600, 60),
                                  word_at("DATE", 430, 600)};
  // Without an Occurrence the leftmost caption is taken, 430, even though the word at 600 comes
  // first in the vector.
  EXPECT_EQ(find_caption(line, "DATE", CaptionForm::exact)->x0, 430);
  EXPECT_EQ(find_caption(line, "DATE", CaptionForm::exact, Occurrence::last)->x0, 600);
  // With a single occurrence, first and last are the same word.
  EXPECT_EQ(find_caption(line, "DESCRIPTION", CaptionForm::exact, Occurrence::last)->x0, 50);
  EXPECT_FALSE(find_caption(line, "BALANCE", CaptionForm::exact, Occurrence::last).has_value());
}

TEST(KitColumns, CaptionEdgesSpanItsWords) {
  // The right-hand word is listed first and sits 1 higher. The caption must still run from 130 to
  // 180 + 40 = 220, with the lower of the two bottoms.
  const std::vector<Word> line = {word_at("CREDIT", 180, 601, 40), word_at("DEPOSIT/", 130, 600, 45)};
  const std::optional<Caption> found = find_caption(line, "DEPOSIT/CREDIT", CaptionForm::split);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->x0, 130);
  EXPECT_EQ(found->x1, 220);
  EXPECT_EQ(found->y0, 600);
}

TEST(KitColumns, FigurePlacedByRightEdgeWithSlack) {
  const std::vector<Column> columns = {{"debit", 250, 300}, {"credit", 320, 350}, {"balance", 420, 480}};
  struct Case {
    double x1;
    double slack;
    std::optional<std::size_t> expected;
  };
  // Slack reaches both ways from a column's right edge, ends included: with 14, debit at 300 takes
  // 286 to 314 and balance at 480 takes up to 494. With 45, debit reaches 345 and credit begins at
  // 305, so 340 falls to both and gets no column.
  const Case cases[] = {
      {300.0, 14.0, 0},
      {286.0, 14.0, 0},            // exactly the slack short
      {285.99, 14.0, std::nullopt},  // just beyond it
      {314.0, 14.0, 0},
      {314.01, 14.0, std::nullopt},
      {494.0, 14.0, 2},
      {494.01, 14.0, std::nullopt},
      {286.0, 14.01, 0},
      {340.0, 14.0, 1},
      {340.0, 45.0, std::nullopt},  // debit and credit both claim it
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.x1);
    // The width is taken off the left edge so that the right edge, which decides the column, lands
    // on item.x1.
    const Word figure = word_at("1.00", item.x1 - 20, 500, 20);
    EXPECT_EQ(place_by_right_edge(figure, columns, item.slack), item.expected);
  }
}

}  // namespace
}  // namespace cw::reader_kit
