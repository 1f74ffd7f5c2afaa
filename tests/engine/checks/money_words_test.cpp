/*
 * Lays words out on a synthetic sheet and checks which of them money_words picks as figures,
 * including figures split into neighbouring fragments. A table varies text, left edge and width
 * along one line, while separate tests cover fragments on two lines, reading order and pointer
 * identity. The last test checks the record unaccounted builds from a word and its document.
 */
#include "engine/checks/money_words.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;

std::vector<std::string> texts(const std::vector<const Word*>& words) {
  std::vector<std::string> result;
  for (const Word* word : words) result.push_back(word->text);
  return result;
}

struct Piece {
  const char* text;
  double x0;
  double width;
};

struct SelectionCase {
  const char* why;
  std::vector<Piece> pieces;
  std::vector<std::string> expected;
};

// In the run-limit case every gap is 1.0, yet the leading "1" is left out: the three words ending
// at ".45" already fill the run.
const SelectionCase kSelectionCases[] = {
    {"two fragments 2.0 apart", {{"1,234", 100.0, 20.0}, {".56", 122.0, 10.0}}, {"1,234", ".56"}},
    {"a gap of exactly 3.0 still joins", {{"1,234", 100.0, 20.0}, {".56", 123.0, 10.0}}, {"1,234", ".56"}},
    {"a gap of 3.01 does not", {{"1,234", 100.0, 20.0}, {".56", 123.01, 10.0}}, {}},
    {"overlapping boxes join", {{"1,234", 100.0, 20.0}, {".56", 115.0, 10.0}}, {"1,234", ".56"}},
    {"a detached sign joins at three words",
     {{"$", 90.0, 5.0}, {"1,234", 96.0, 20.0}, {".56", 117.0, 10.0}},
     {"$", "1,234", ".56"}},
    {"a run never passes three words",
     {{"1", 100.0, 5.0}, {"2", 106.0, 5.0}, {"3", 112.0, 5.0}, {".45", 118.0, 10.0}},
     {"2", "3", ".45"}},
    {"a money word alone never starts a run", {{"12.50", 100.0, 20.0}, {"CR", 121.0, 10.0}}, {"12.50"}},
    {"a sign before a figure is entered with it", {{"$", 90.0, 5.0}, {"12.50", 96.0, 20.0}}, {"$", "12.50"}},
    {"a four-fragment figure is not joined",
     {{"1234", 100.0, 20.0}, {",", 120.0, 2.0}, {".5", 122.0, 6.0}, {"6", 128.0, 4.0}},
     {}},
    {"words that are not figures", {{"Total", 100.0, 20.0}, {"due", 121.0, 10.0}}, {}},
};

TEST(MoneyWords, SplitFiguresAndSingleWords) {
  for (const SelectionCase& entry : kSelectionCases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet;
    std::vector<Word> words;
    // Page 1 and y 500.0 are fixed, so among positions only the horizontal gap can decide a join.
    for (const Piece& piece : entry.pieces) words.push_back(sheet.put(piece.text, 1, piece.x0, 500.0, piece.width));
    EXPECT_EQ(texts(money_words(words)), entry.expected);
  }
}

TEST(MoneyWords, PiecesOnTwoLinesAreNotJoined) {
  StatementSheet sheet;
  // The horizontal gap is 121.0 - 120.0 = 1.0, close enough to join on one line, so the 20.0
  // difference in y is what keeps these apart.
  const std::vector<Word> words = {sheet.put("1,234", 1, 100.0, 500.0, 20.0), sheet.put(".56", 1, 121.0, 480.0, 10.0)};
  EXPECT_TRUE(money_words(words).empty());
}

TEST(MoneyWords, LinesTopDownEachWordOnce) {
  StatementSheet sheet;
  // Given out of reading order: y grows upwards, so 600.0 comes before 400.0, and on that line x
  // 100.0 comes before 300.0.
  const std::vector<Word> words = {sheet.put("3.00", 1, 100.0, 400.0), sheet.put("1.00", 1, 300.0, 600.0),
                                   sheet.put("2.00", 1, 100.0, 600.0)};
  const std::vector<const Word*> found = money_words(words);
  EXPECT_EQ(texts(found), (std::vector<std::string>{"2.00", "1.00", "3.00"}));
  // The page's own words, not copies that are gone once the call returns.
  EXPECT_EQ(found, (std::vector<const Word*>{&words[2], &words[1], &words[0]}));
}

TEST(Unaccounted, PageWordKeepsItsBoxTableCellHasNone) {
  StatementSheet page_sheet;
  const Word word = page_sheet.put("$1,234.56", 2, 100.25, 500.5, 40.0);
  // The right edge is 100.25 + 40.0 = 140.25. In the shape each digit becomes 9 and punctuation
  // stays; the cell below shows letters becoming "a".
  EXPECT_EQ(unaccounted(word, page_sheet.document()), (UnaccountedWord{.token_id = std::string(word.word_id),
                                                                       .page = 2,
                                                                       .box = BoundingBox{100.25, 500.5, 140.25, 509.5},
                                                                       .shape = "$9,999.99"}));
  StatementSheet table_sheet("table");
  const Word cell = table_sheet.put("1,234.56CR", 1, 3.0, -5.0, 1.0);
  EXPECT_EQ(unaccounted(cell, table_sheet.document()),
            (UnaccountedWord{.token_id = std::string(cell.word_id), .page = 1, .box = std::nullopt, .shape = "9,999.99aa"}));
}

}  // namespace
}  // namespace cw::statement_checks
