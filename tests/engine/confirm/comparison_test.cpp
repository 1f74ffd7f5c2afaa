#include "engine/confirm/internal/comparison.h"

#include <gtest/gtest.h>

#include "engine/core/unicode.h"

namespace cw::confirm_internal {
namespace {

// A token whose every character is drawn through resource "r" with its own code point as code.
PrimitiveToken token(std::string id, std::string text, double x0 = 0, double y0 = 100, double height = 10) {
  PrimitiveToken t{.token_id = std::move(id), .text = text, .box = {x0, y0, x0 + 30, y0 + height}, .page_number = 1,
                   .font_name = "F", .font_size = 10, .document_ref = "document_1"};
  for (char32_t c : to_code_points(text)) {
    t.chars.push_back(CharEvidence{.text = encode_utf8(c), .box = t.box, .font_name = "F", .font_size = 10,
                                   .advance = 5, .font_resource_ref = "r",
                                   .code = static_cast<std::int64_t>(c), .upright = true});
  }
  return t;
}

OcrBox ocr(double x0, double y0, double x1, double y1, std::string text = "") {
  return OcrBox{.x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1, .text = text, .raw_text = text, .confidence = 1};
}

Code code_of(char32_t c) { return Code{"r", static_cast<std::int64_t>(c)}; }

TEST(PairingTest, VerticalGapRanksAndTiesGoFirst) {
  const PrimitiveToken t = token("t", "1", 10, 100, 10);  // centre (25, 105)
  // Centre exactly BOX_PAD left of the box is inside; a hair further is not.
  EXPECT_EQ(assign({t}, {ocr(26.5, 100, 40, 110)}).size(), 1u);
  EXPECT_TRUE(assign({t}, {ocr(26.501, 100, 40, 110)}).empty());
  // Equal gaps: the first box; a strictly smaller gap later wins.
  EXPECT_EQ(assign({t}, {ocr(0, 100, 50, 110), ocr(0, 100, 50, 110)}).begin()->first, 0u);
  EXPECT_EQ(assign({t}, {ocr(0, 98, 50, 110), ocr(20, 100, 30, 110)}).begin()->first, 1u);
  // A degenerate token compares bottom edges within half the box's height.
  const PrimitiveToken flat = token("f", "1", 10, 103, 0.8);
  EXPECT_EQ(assign({flat}, {ocr(0, 100, 50, 110)}).size(), 1u);
  EXPECT_TRUE(assign({flat}, {ocr(0, 100, 50, 105)}).empty());
  EXPECT_EQ(assign({token("a", "1", 10, 100, 1.0)}, {ocr(0, 80, 50, 90)}).size(), 0u);
  EXPECT_TRUE(assign({}, {ocr(0, 0, 1, 1)}).empty());
}

TEST(AlignmentTest, SurplusCharactersAlignLeft) {
  EXPECT_EQ(align(U"11", U"1"), (std::vector<std::pair<int, int>>{{0, -1}, {1, 0}}));
  EXPECT_EQ(distance(U"kitten", U"sitting"), 3);
  EXPECT_EQ(letters(U"Stra\u00dfe 12"), U"strasse");
}

TEST(CompareTest, PerCodeObservations) {
  struct Case {
    const char* text;
    const char* reading;
    bool confirmed;
    bool conflicted;
  };
  const Case cases[] = {
      {"1,234.56", "1,284.56", false, true},  // 3 read as 8 is a conflict
      {"1234", "123", false, false},          // a digit read as nothing
      {"10", "1O", false, false},             // a digit read as a letter is never excused
      {"TOTAL", "T0TAL", true, false},        // O read as its digit shape
      {"TOTAL", "T7TAL", false, false},       // a letter read as a foreign digit
      {"Cheque", "Chegue", true, false},      // one wrong letter of six stays within a fifth
      {"Total", "TOTAL", true, false},
      {"1.00", "1,00", true, false},          // punctuation says nothing
      {"123", "1234", false, false},          // an extra digit is charged to the token
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.reading);
    const BoxReading reading = compare({token("t", c.text)}, c.reading);
    EXPECT_EQ(reading.confirmed.contains("t"), c.confirmed);
    EXPECT_EQ(reading.conflicted.contains("t"), c.conflicted);
  }
  const BoxReading cheque = compare({token("t", "Cheque")}, "Chegue");
  EXPECT_EQ(cheque.conflict.at(code_of(U'q')), 1);
  // Five agreeing letters over four entries: the two e's share one code.
  EXPECT_EQ(cheque.agree.size(), 4u);
  EXPECT_EQ(cheque.agree.at(code_of(U'e')), 2);
  const BoxReading figure = compare({token("t", "1,234.56")}, "1,284.56");
  EXPECT_EQ(figure.conflict.at(code_of(U'3')), 1);
  EXPECT_EQ(figure.agree.at(code_of(U'4')), 1);
  // Five letters, one read as punctuation: 4 < 4.0 is false; two such letters unconfirm.
  EXPECT_TRUE(compare({token("t", "ABCDE")}, "AB.DE").confirmed.contains("t"));
  EXPECT_FALSE(compare({token("t", "ABCDE")}, "AB..E").confirmed.contains("t"));
  // Whitespace leaves the reading before alignment; tokens run left to right.
  const BoxReading split = compare({token("b", "34", 50), token("a", "12", 10)}, "12 34");
  EXPECT_EQ(split.confirmed, (std::set<std::string>{"a", "b"}));
  const BoxReading letters_only = compare({token("a", "Total", 0), token("b", "12.00", 40)}, "TOTAI 12.00");
  EXPECT_EQ(letters_only.letters, 5);
  EXPECT_EQ(letters_only.letter_distance, 1);
  EXPECT_EQ(compare({token("t", "12")}, "").confirmed.size(), 0u);
}

TEST(SideMarksTest, MissingMarksUnconfirmTheUnmarkedHolders) {
  struct Case {
    std::vector<std::string> tokens;
    const char* reading;
    int missing;
    int shared;
    std::set<std::string> unsigned_tokens;
  };
  const Case cases[] = {
      {{"12.50", "5.00"}, "12.50 5.00-", 1, 0, {"t1"}},
      {{"5.00-", "5.00"}, "5.00-", 0, 1, {"t1"}},
      {{"5.00-", "5.00"}, "5.00- 5.00", 0, 1, {}},
      {{"5.00-"}, "5.00", 0, 0, {}},
      {{"5.00"}, "(5.00)", 1, 0, {"t0"}},
      {{"5.00"}, "5.00 cr", 1, 0, {"t0"}},
      {{"5.00"}, "5.00 CREDIT", 0, 0, {}},
      {{"1234.56"}, "1,234.56-", 1, 0, {"t0"}},
      {{"12.00"}, "-7.50", 0, 0, {}},
      {{"10.00"}, "10.00-20.00", 0, 0, {}},
      {{"5.00"}, "- $5.00", 1, 0, {"t0"}},
      {{"5.00", "-"}, "5.00-", 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    std::vector<PrimitiveToken> members;
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
      members.push_back(token("t" + std::to_string(i), c.tokens[i], 10.0 + 40.0 * static_cast<double>(i)));
    }
    const Signs result = signs(members, c.reading);
    EXPECT_EQ(result.missing, c.missing);
    EXPECT_EQ(result.shared, c.shared);
    EXPECT_EQ(result.unsigned_tokens, c.unsigned_tokens);
  }
  EXPECT_TRUE(marked_figures("1.5 1.505 1,23.45 1,234.567").first.empty());
}

}  // namespace
}  // namespace cw::confirm_internal
