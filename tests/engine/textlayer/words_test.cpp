/*
 * Feeds hand-placed glyphs to group_words and checks the tokens, their ids and the boundaries
 * recorded between them. Glyphs are listed in drawing order, and whether two neighbours join
 * depends on their gap, baseline, blank characters and, at the start of a new piece, on font and
 * resource. Later tests check that tokens keep their characters after the page result is gone, and
 * how token_id pads its numbers.
 */
#include "engine/textlayer/words.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cw {
namespace {

// A 5-point-wide glyph at x on baseline y, attributed unless said otherwise.
DrawnCharacter glyph(std::string text, double x, double y = 100, double width = 5, std::string font = "A",
                     std::optional<std::string> ref = "document_1.font_0000") {
  // The box rises 10 from y and the advance equals the width, so the next glyph touches this one
  // exactly when its x is x + width. The code is 65 whatever the text.
  return DrawnCharacter{.bbox = {x, y, x + width, y + 10},
                        .fontname = std::move(font),
                        .size = 10,
                        .adv = width,
                        .upright = true,
                        .font_resource_ref = std::move(ref),
                        .text = std::move(text),
                        .code = 65};
}

std::vector<std::string> texts(const PageWordsResult& result) {
  std::vector<std::string> out;
  for (const PrimitiveToken& token : result.tokens) out.push_back(token.text);
  return out;
}

TEST(GroupWords, EmptyAndWhitespaceOnlyPagesHaveNoTokens) {
  EXPECT_TRUE(group_words({}, 1, "document_1").tokens.empty());
  // The second glyph is a no-break space in UTF-8, which counts as blank too. The two blanks stand
  // apart, yet leave neither a token nor a boundary.
  PageWordsResult blank = group_words({glyph(" ", 0), glyph("\xC2\xA0", 20)}, 1, "document_1");
  EXPECT_TRUE(blank.tokens.empty());
  EXPECT_TRUE(blank.boundaries.empty());
}

TEST(GroupWords, ContiguityToleranceIsTwoSided) {
  struct Case {
    const char* why;
    double second_x;
    std::size_t tokens;
    double gap;
  };
  // The first glyph ends at x = 5, so the gaps are 0.04, 0.06 and -0.06. The gap column is
  // compared only where two tokens come out, which is why the first row can leave it 0.
  constexpr Case kCases[] = {
      {"0.04 to the right still touches", 5.04, 1, 0},
      {"0.06 to the right splits", 5.06, 2, 0.06},
      {"an overlap of 0.06 splits too", 4.94, 2, -0.06},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    PageWordsResult result = group_words({glyph("1", 0), glyph("2", c.second_x)}, 1, "document_1");
    ASSERT_EQ(result.tokens.size(), c.tokens);
    if (c.tokens == 2) {
      EXPECT_EQ(result.boundaries.at(0).split_reason, SplitReason::kGapExceeded);
      // 5.06 - 5 is not exact in binary, hence the tolerance.
      EXPECT_NEAR(result.boundaries[0].horizontal_gap, c.gap, 1e-9);
    }
  }
}

TEST(GroupWords, BaselineBreakWinsOverGap) {
  // At x = 5 the glyphs touch and at 8 they are 3 points apart. Both report the baseline, so a
  // shift of 0.02 splits even touching glyphs and is named ahead of the gap.
  for (double x : {5.0, 8.0}) {
    PageWordsResult result = group_words({glyph("1", 0, 100), glyph("2", x, 100.02)}, 1, "document_1");
    ASSERT_EQ(result.boundaries.size(), 1u);
    EXPECT_EQ(result.boundaries[0].split_reason, SplitReason::kBaselineBreak);
    EXPECT_NEAR(result.boundaries[0].baseline_difference, 0.02, 1e-9);
  }
}

TEST(GroupWords, DrawnSpaceSplitsAndIdsSkipTheBlankRun) {
  // The space spans 12 to 17 and touches neither neighbour, so it forms a run of its own. That run
  // uses up index 1, and the second word becomes t0002.
  PageWordsResult result =
      group_words({glyph("1", 0), glyph("2", 5), glyph(" ", 12), glyph("3", 20), glyph("4", 25)}, 3, "document_1");
  EXPECT_EQ(texts(result), (std::vector<std::string>{"12", "34"}));
  EXPECT_EQ(result.tokens[0].token_id, "document_1.p3.t0000");
  EXPECT_EQ(result.tokens[1].token_id, "document_1.p3.t0002");
  ASSERT_EQ(result.boundaries.size(), 1u);
  EXPECT_EQ(result.boundaries[0].split_reason, SplitReason::kDrawnWhitespace);
  // Measured from word to word across the blank: "2" ends at 10 and "3" starts at 20.
  EXPECT_DOUBLE_EQ(result.boundaries[0].horizontal_gap, 10.0);
}

TEST(GroupWords, SpacesThatTouchStayInTheWord) {
  // The space fills 5 to 10 exactly, touching both digits, so it is an ordinary character of the
  // word.
  PageWordsResult joined = group_words({glyph("1", 0), glyph(" ", 5), glyph("2", 10)}, 1, "document_1");
  EXPECT_EQ(texts(joined), (std::vector<std::string>{"1 2"}));
  // The touching space belongs to the first word, which then ends at 10 and not at 5. What splits
  // off the "2" at 12 is the remaining gap, so the reason is the gap and not drawn whitespace.
  PageWordsResult trailing = group_words({glyph("1", 0), glyph(" ", 5), glyph("2", 12)}, 1, "document_1");
  EXPECT_EQ(texts(trailing), (std::vector<std::string>{"1 ", "2"}));
  EXPECT_EQ(trailing.boundaries.at(0).split_reason, SplitReason::kGapExceeded);
  EXPECT_DOUBLE_EQ(trailing.boundaries[0].previous_box.x1, 10.0);
}

TEST(GroupWords, LeadingBlankRunShiftsTheFirstId) {
  // The blank run takes index 0, and with no word before it there is nothing to record a boundary
  // against.
  PageWordsResult result = group_words({glyph(" ", 0), glyph("A", 20)}, 1, "document_1");
  ASSERT_EQ(result.tokens.size(), 1u);
  EXPECT_EQ(result.tokens[0].token_id, "document_1.p1.t0001");
  EXPECT_TRUE(result.boundaries.empty());
}

TEST(GroupWords, DominantFaceIsTheMajorityWithTiesToTheFirst) {
  // Two characters each in A and B: the face seen first wins. Below, B has two against one and
  // wins although A comes first.
  PageWordsResult tie = group_words({glyph("a", 0, 100, 5, "A"), glyph("b", 5, 100, 5, "B"), glyph("c", 10, 100, 5, "B"),
                                     glyph("d", 15, 100, 5, "A")},
                                    1, "document_1");
  EXPECT_EQ(tie.tokens.at(0).font_name, "A");
  PageWordsResult majority =
      group_words({glyph("a", 0, 100, 5, "A"), glyph("b", 5, 100, 5, "B"), glyph("c", 10, 100, 5, "B")}, 1, "document_1");
  EXPECT_EQ(majority.tokens.at(0).font_name, "B");
}

TEST(GroupWords, BoundaryNamesThePreviousCharactersResource) {
  // The first glyph ends at 5 and the next starts at 9, so they split. The boundary writes
  // "unattributed" for the missing resource, while the token's character keeps its empty optional.
  PageWordsResult result = group_words(
      {glyph("1", 0, 100, 5, "A", std::nullopt), glyph("2", 9, 100, 5, "A", "document_1.font_0003")}, 1, "document_1");
  EXPECT_EQ(result.boundaries.at(0).font_ref, "unattributed");
  EXPECT_EQ(result.tokens[0].chars[0].font_resource_ref, std::nullopt);
}

// "$12" then ".40": the second piece a new show string after the first, 10-point type
// (0.02 em is 0.2 points).
TEST(GroupWords, AbuttingPiecesOfOneFaceJoinAndOthersStayApart) {
  struct Case {
    const char* why;
    // Distance from the end of "2", at x = 10, to the point; negative for an overlap.
    double gap;
    bool opens_piece;
    std::string font;
    std::optional<std::string> ref;
    double baseline;
    std::size_t tokens;
  };
  const std::string ref = "document_1.font_0000";
  // The 0.15 cases are wider than plain contiguity allows, so joining them takes a new piece with
  // the same font, the same resource and the same baseline. Each of the later rows breaks one of
  // these conditions and must give two tokens.
  const Case cases[] = {
      {"a producer's rounding between pieces", 0.15, true, "A", ref, 100, 1},
      {"a small kern tightening the pieces", -0.15, true, "A", ref, 100, 1},
      {"exactly 0.02 em", 0.2, true, "A", ref, 100, 1},
      {"a gap one can see", 0.5, true, "A", ref, 100, 2},
      {"an overlap one can see", -0.5, true, "A", ref, 100, 2},
      {"the same gap inside one string", 0.15, false, "A", ref, 100, 2},
      {"the second piece in another face", 0.15, true, "B", ref, 100, 2},
      {"the second piece from another font resource", 0.15, true, "A", "document_1.font_0001", 100, 2},
      {"unattributed pieces", 0.15, true, "A", std::nullopt, 100, 2},
      {"the second piece raised", 0.15, true, "A", ref, 100.02, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // In the unattributed case the first piece loses its resource as well, so the two sides agree
    // in having none, and that must still not count as a match.
    const std::optional<std::string> first_ref = c.ref == std::nullopt ? std::nullopt : std::optional<std::string>(ref);
    DrawnCharacter dollar = glyph("$", 0, 100, 5, "A", first_ref);
    DrawnCharacter two = glyph("2", 5, 100, 5, "A", first_ref);
    DrawnCharacter point = glyph(".", 10 + c.gap, c.baseline, 2.5, c.font, c.ref);
    point.opens_piece = c.opens_piece;
    // Placed where the point ends, 10 + gap + 2.5, so it always touches the point and the only
    // possible split is the one before it.
    DrawnCharacter four = glyph("4", 12.5 + c.gap, c.baseline, 5, c.font, c.ref);
    const PageWordsResult result = group_words({dollar, two, point, four}, 1, "document_1");
    ASSERT_EQ(result.tokens.size(), c.tokens);
    if (c.tokens == 1) EXPECT_EQ(result.tokens[0].text, "$2.4");
  }
  // A piece in a larger size, exactly abutting, still joins by plain contiguity.
  DrawnCharacter large = glyph(".", 10, 100, 2.5);
  // The size differs, but the "1" ends at x = 10 where this glyph starts, so the gap is zero.
  large.size = 12;
  large.opens_piece = true;
  EXPECT_EQ(group_words({glyph("1", 5), large}, 1, "document_1").tokens.size(), 1u);
}

// A page's characters are held once for all its tokens: each token still reads exactly
// its own (a blank run between them belongs to none), a copy keeps them after the page's
// tokens are gone, and adding to one token's characters leaves every other's alone.
TEST(GroupWords, EachTokenReadsOnlyItsOwnCharactersAndKeepsThemPastThePage) {
  // Held in an optional so that reset() can destroy the page result while the copies live on.
  std::optional<PageWordsResult> page =
      group_words({glyph("1", 0), glyph("2", 5), glyph(" ", 12), glyph("3", 20), glyph("4", 25, 100, 5, "B")}, 1,
                  "document_1");
  ASSERT_EQ(page->tokens.size(), 2u);
  std::vector<std::string> first;
  for (const CharEvidence& character : page->tokens[0].chars) first.push_back(character.text.str());
  EXPECT_EQ(first, (std::vector<std::string>{"1", "2"}));
  PrimitiveToken kept = page->tokens[1];
  // A second copy of the same token, left untouched to show whether growing the first one reaches
  // it.
  const PrimitiveToken other = page->tokens[1];
  page.reset();
  ASSERT_EQ(kept.chars.size(), 2u);
  EXPECT_EQ(kept.chars[0].text, "3");
  // The "4" is in another face but touches the "3" at x = 25, so both are in this token, each with
  // its own font name.
  EXPECT_EQ(kept.chars.back().font_name, "B");
  EXPECT_DOUBLE_EQ(kept.chars.at(1).box.x0, 25.0);
  EXPECT_THROW((void)kept.chars.at(2), std::out_of_range);
  // The argument refers to an element of the very sequence being extended, so the append must also
  // hold up when its source is its own storage.
  kept.chars.push_back(kept.chars.front());
  EXPECT_EQ(kept.chars.size(), 3u);
  EXPECT_EQ(other.chars.size(), 2u);
  EXPECT_NE(kept, other);
}

// Four digits is a minimum width: 12 becomes t0012, while 12345 is written whole. The page number
// is not padded.
TEST(TokenId, PadsToFourDigitsAndNeverCuts) {
  EXPECT_EQ(token_id("document_1", 3, 0), "document_1.p3.t0000");
  EXPECT_EQ(token_id("document_1", 3, 12), "document_1.p3.t0012");
  EXPECT_EQ(token_id("document_1", 3, 9999), "document_1.p3.t9999");
  EXPECT_EQ(token_id("document_1", 3, 12345), "document_1.p3.t12345");
  EXPECT_EQ(token_id("document_1", 104, 1000), "document_1.p104.t1000");
}

}  // namespace
}  // namespace cw
