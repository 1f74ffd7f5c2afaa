/*
 * Covers how loose words become lines, how a pattern found in a line's text is traced back to its
 * words, and how word documents are built from OCR boxes or text-layer tokens and then sliced.
 * Most tests place words by left edge and middle height, run one grouping or search, and compare
 * word ids, which keeps the expected order readable. Grouping and search work on plain word lists,
 * while the WordModelTest cases cover the word and the document around it.
 */
#include "engine/model/words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/core/errors.h"

namespace cw {
namespace {

// The box is 10 high and centred on mid_y, so a middle of 100 gives edges at 95 and 105 and tests
// can state the height that grouping compares.
Word word_at(std::string id, std::string text, double x0, double mid_y, double width = 10) {
  return Word{.word_id = std::move(id),
              .text = text,
              .page = 1,
              .source = WordSource::kText,
              .x0 = x0,
              .y0 = mid_y - 5,
              .x1 = x0 + width,
              .y1 = mid_y + 5,
              .confidence = 1.0};
}

std::vector<std::string> ids(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& word : words) out.emplace_back(word.word_id);
  return out;
}

TEST(RowsByYTest, ToleranceIsMeasuredFromTheAnchor) {
  // The line's first word, at 700.0, is the anchor. The word at 698.5 is 1.5 away and joins; the
  // one at 697.0 is 3.0 away and starts a new line, though it is only 1.5 from its neighbour.
  // Measuring from neighbour to neighbour would let a slanting run of words merge without end.
  const auto lines = rows_by_y({word_at("a", "a", 0, 700.0), word_at("b", "b", 20, 698.5), word_at("c", "c", 40, 697.0)});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ids(lines[0]), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ids(lines[1]), (std::vector<std::string>{"c"}));
}

TEST(RowsByYTest, InclusiveToleranceAndOrdering) {
  // A distance of exactly 2.0, the default tolerance, still joins; the next double above 102.0
  // does not.
  EXPECT_EQ(rows_by_y({word_at("a", "a", 0, 100.0), word_at("b", "b", 5, 102.0)}).size(), 1u);
  EXPECT_EQ(rows_by_y({word_at("a", "a", 0, 100.0), word_at("b", "b", 5, std::nextafter(102.0, 200.0))}).size(), 2u);
  EXPECT_TRUE(rows_by_y({}).empty());
  // Left to right whatever the input order; equal x0: higher mid_y first.
  const auto line = rows_by_y({word_at("r", "r", 50, 100), word_at("low", "l", 0, 99.5), word_at("high", "h", 0, 100.5)});
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(ids(line[0]), (std::vector<std::string>{"high", "low", "r"}));
  // Under a negative tolerance even a distance of zero is too far, so two words at one height form
  // two lines and neither is lost.
  EXPECT_EQ(rows_by_y({word_at("a", "a", 0, 100), word_at("b", "b", 5, 100)}, -1).size(), 2u);
}

TEST(RowsByYTest, InputOrderMattersOnlyBetweenEqualPlaces) {
  // Reading order, reverse and interleaved give the same lines; the two words at one
  // place keep the order they came in, in rows, views and moved rows alike.
  const std::vector<Word> in_order = {word_at("a", "a", 0, 700), word_at("b", "b", 20, 700),
                                      word_at("c", "c", 0, 680), word_at("d1", "d", 20, 680),
                                      word_at("d2", "d", 20, 680)};
  using Lines = std::vector<std::vector<std::string>>;
  // Each order lists indexes into in_order. Feeding 4 before 3 puts d2 ahead of d1 in the result,
  // the only difference between the three expectations.
  const struct {
    std::vector<std::size_t> order;
    Lines lines;
  } cases[] = {
      {{0, 1, 2, 3, 4}, {{"a", "b"}, {"c", "d1", "d2"}}},
      {{4, 3, 2, 1, 0}, {{"a", "b"}, {"c", "d2", "d1"}}},
      {{3, 0, 4, 2, 1}, {{"a", "b"}, {"c", "d1", "d2"}}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(::testing::PrintToString(entry.order));
    std::vector<Word> words;
    for (std::size_t index : entry.order) words.push_back(in_order[index]);
    Lines rows;
    for (const auto& line : rows_by_y(words)) rows.push_back(ids(line));
    Lines views;
    // These lines hold pointers to words instead of copies, so the list has to stay in place while
    // they are read.
    for (const auto& line : row_views_by_y(words)) {
      views.emplace_back();
      for (const Word* word : line) views.back().emplace_back(word->word_id);
    }
    EXPECT_EQ(rows, entry.lines);
    EXPECT_EQ(views, entry.lines);
    // Words handed over are moved into the same lines, each word whole.
    EXPECT_TRUE(rows_by_y(std::vector<Word>(words)) == rows_by_y(words));
  }
}

TEST(RowsByYTest, EqualLeftsInALineGoTopDownThenInInputOrder) {
  // One printed line whose words arrive out of order: words sharing a left edge stand
  // top down, and two at the very same place keep the order they came in.
  const std::vector<Word> in_order = {word_at("top", "t", 20, 700.5), word_at("left", "l", 0, 700),
                                      word_at("low", "b", 20, 699.5), word_at("low2", "b", 20, 699.5),
                                      word_at("right", "r", 40, 701)};
  // The middles run from 699.5 to 701, a spread of 1.5 that fits the tolerance, so only the order
  // within the line is at stake. Of the five words, just low and low2 may swap with the input.
  const struct {
    std::vector<std::size_t> order;
    std::vector<std::string> line;
  } cases[] = {
      {{0, 1, 2, 3, 4}, {"left", "top", "low", "low2", "right"}},
      {{4, 3, 2, 1, 0}, {"left", "top", "low2", "low", "right"}},
      {{2, 4, 0, 3, 1}, {"left", "top", "low", "low2", "right"}},
      {{3, 1, 4, 0, 2}, {"left", "top", "low2", "low", "right"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(::testing::PrintToString(entry.order));
    std::vector<Word> words;
    for (std::size_t index : entry.order) words.push_back(in_order[index]);
    const auto lines = rows_by_y(words);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(ids(lines[0]), entry.line);
  }
}

TEST(SearchLineTest, ReturnsExactlyTheOverlappedWords) {
  // Joined with single spaces the text is "Opening Balance 1,234.56", and matches are ranges in
  // that text. "ing Bal" covers characters 4 to 10, which overlaps Opening at 0 to 6 and Balance
  // at 8 to 14, so both words are returned.
  const std::vector<Word> line{word_at("w1", "Opening", 0, 100), word_at("w2", "Balance", 50, 100),
                               word_at("w3", "1,234.56", 100, 100)};
  struct Case {
    const char* pattern;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {R"(\d[\d,]*\.\d\d)", {"w3"}},
      {R"(B.*4)", {"w2", "w3"}},          // from the B of Balance to the 4
      {R"( (?=Balance))", {}},            // only the joining space
      {R"(ing Bal)", {"w1", "w2"}},       // part of each word takes the whole word
      {R"((?=Balance))", {}},             // empty match at a word's first character
      {R"(Open(?=ing))", {"w1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto found = search_line(line, Regex(c.pattern));
    // A match that touches no word is still a match: the result is present with an empty word
    // list. An absent result is kept for a pattern that does not match.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(ids(found->words), c.words);
  }
  EXPECT_FALSE(search_line(line, Regex("Closing")).has_value());
  // An empty line has empty text, which "^$" matches, so the answer is a match without words.
  const auto empty = search_line({}, Regex("^$"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->words.empty());
  // An empty match strictly inside a word takes that word.
  EXPECT_EQ(ids(search_line(line, Regex("(?<=Open)"))->words), (std::vector<std::string>{"w1"}));
  EXPECT_EQ(line_text(line, ""), "OpeningBalance1,234.56");
  // line_text takes words or pointers to words; both forms have to give the same text, with the
  // separator named or left to its default.
  std::vector<const Word*> views;
  for (const Word& word : line) views.push_back(&word);
  EXPECT_EQ(line_text(views, ""), "OpeningBalance1,234.56");
  EXPECT_EQ(line_text(views), line_text(line));
}

TEST(WordModelTest, FromOcrNumbersBoxesPerPage) {
  const OcrBox box{.x0 = 1, .y0 = 2, .x1 = 3, .y1 = 4, .text = "12.50", .raw_text = "12.5O", .confidence = 0.9,
                   .repairs = {"o_to_zero"}};
  // The pages are numbered 3 and 5, so page_count() is the number of pages held, not the highest
  // page number.
  const auto document = from_ocr("document_2", "digest", {OcrPage{3, 612, 792, {box, box}}, OcrPage{5, 612, 792, {box}}});
  ASSERT_EQ(document.page_count(), 2);
  // An id is built from the document, the page's own number and the box's place on that page. The
  // boxes are identical, so place alone tells them apart, and counting restarts at 0 on page 5.
  EXPECT_EQ(document.pages[0].words[0].word_id, "document_2.p3.o0");
  EXPECT_EQ(document.pages[0].words[1].word_id, "document_2.p3.o1");
  EXPECT_EQ(document.pages[1].words[0].word_id, "document_2.p5.o0");
  const Word& word = document.pages[0].words[0];
  EXPECT_EQ(word.source, WordSource::kOcr);
  EXPECT_EQ(word.raw_text(), "12.5O");
  EXPECT_EQ(word.repairs(), std::vector<std::string>{"o_to_zero"});
  EXPECT_TRUE(word.confirmed);
  EXPECT_EQ(document.acquisition, "ocr");
}

// A word keeps a recognised text of its own only where it differs from its text, and
// compares by what it reads either way.
TEST(WordModelTest, ARawTextIsHeldOnlyWhereItDiffers) {
  // With nothing held of its own, raw_text() falls back to the text.
  Word word = word_at("w", "12.50", 10, 500);
  EXPECT_FALSE(word.raw());
  EXPECT_EQ(word.raw_text(), "12.50");
  Word same = word;
  same.set_raw("12.50");
  EXPECT_EQ(same, word);
  // Setting a raw text equal to the text stores nothing, so raw() stays empty.
  word.set_raw_text("12.50");
  EXPECT_FALSE(word.raw());
  word.set_raw_text("l2.5O");
  ASSERT_TRUE(word.raw());
  EXPECT_EQ(word.raw_text(), "l2.5O");
  // Both words still have the text "12.50"; the differing raw text alone makes them unequal.
  EXPECT_NE(word, same);
  // A text changed later is held against again when the raw text is set after it.
  word.text = "l2.5O";
  word.set_raw_text("l2.5O");
  EXPECT_FALSE(word.raw());
  EXPECT_TRUE(raw_unless("12.5O", "12.50").has_value());
  EXPECT_FALSE(raw_unless("12.50", "12.50").has_value());
}

TEST(WordModelTest, FromTokensMarksOnlyNamedTokensUnconfirmed) {
  const PrimitiveToken token{.token_id = "document_1.p1.t0", .text = "$164.61.", .box = {1, 2, 3, 4}, .page_number = 1,
                             .font_name = "F", .font_size = 9, .document_ref = "document_1"};
  // The copy differs only in its id, so the id list is all that can make the two words come out
  // differently.
  PrimitiveToken other = token;
  other.token_id = "document_1.p1.t1";
  const TokenDocument tokens{"document_1", "d", {TokenPage{1, 612, 792, {token, other}}, TokenPage{2, 612, 792, {}}},
                             "text_layer", "x"};
  // An id that names no token, like "nope", is passed over without an error.
  const auto document = from_tokens(tokens, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED, {"document_1.p1.t1", "nope"});
  EXPECT_TRUE(document.pages[0].words[0].confirmed);
  EXPECT_FALSE(document.pages[0].words[1].confirmed);
  EXPECT_EQ(document.pages[0].words[0].raw_text(), "$164.61.");
  EXPECT_EQ(document.pages[0].words[0].confidence, 1.0);
  // A page without tokens is kept as a page without words, so the document does not lose its
  // place.
  EXPECT_TRUE(document.pages[1].words.empty());
  // Without a list of ids no word is marked unconfirmed.
  EXPECT_TRUE(from_tokens(tokens).pages[0].words[1].confirmed);

  // Handed over, the same words come out and the tokens are given back.
  TokenDocument handed = tokens;
  EXPECT_EQ(from_tokens(std::move(handed), ACQUISITION_TEXT_LAYER_OCR_CONFIRMED, {"document_1.p1.t1", "nope"}),
            document);
  // The document is read after being handed over on purpose: its pages must still be there, with
  // the first page's token list emptied.
  ASSERT_EQ(handed.pages.size(), 2u);
  EXPECT_TRUE(handed.pages[0].tokens.empty());
}

TEST(WordModelTest, LookupsSlicesAndMasthead) {
  auto page = [](int number) {
    return PageWords{number, 612, 792, {word_at("w" + std::to_string(number), "x", 0, 100)}};
  };
  const WordDocument document = WordDocument{"document_1", "d", "text_layer", {page(1), page(2), page(3), page(4), page(5)}}
                                    .with_masthead({word_at("m", "TD", 0, 780)});
  // Pages are found by number, not by position: index 2 would be page 3.
  EXPECT_EQ(document.page(2).number, 2);
  try {
    document.page(9);
    FAIL() << "expected NotFound";
  } catch (const NotFound& error) {
    EXPECT_STREQ(error.what(), "page 9 is not in this document");
  }
  EXPECT_FALSE(document.has_page(0));
  // The masthead is held apart from the pages, so word() does not find its words.
  EXPECT_EQ(document.word("m"), nullptr);
  ASSERT_NE(document.word("w3"), nullptr);
  // Both ends are included, so 2 to 3 gives two pages, which keep their own numbers. The masthead
  // is dropped here but stays with the slice of page 1 below.
  const auto middle = document.sliced(2, 3, "document_1.s2");
  EXPECT_EQ(middle.page_count(), 2);
  EXPECT_EQ(middle.pages[0].number, 2);
  EXPECT_TRUE(middle.masthead.empty());
  EXPECT_EQ(document.sliced(1, 1, "r").masthead.size(), 1u);
  // A range whose end lies before its start gives a document without pages, not an error.
  EXPECT_EQ(document.sliced(4, 2, "r").page_count(), 0);
  EXPECT_TRUE(document.with_masthead({}).masthead.empty());
  const Word tall = word_at("t", "t", 0, 105);
  EXPECT_EQ(tall.mid_y(), 105.0);
  EXPECT_EQ(tall.height(), 10.0);
}

}  // namespace
}  // namespace cw
