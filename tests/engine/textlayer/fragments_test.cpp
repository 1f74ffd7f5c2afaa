/*
 * Checks that money amounts cut into neighbouring text tokens are found and counted. The first
 * test fixes which strings have the shape of money. The later ones place tokens by hand with
 * line_of and pass them to the line grouping, to the counting of split places, and finally, as
 * whole pages, to the assessment that turns a count into a finding.
 */
#include "engine/textlayer/fragments.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

struct Piece {
  const char* text;
  double x0;
  double x1;
  double baseline = 100;
};

// All tokens get font size 10, so an em is 10 units here: half an em is a gap of 5 and a quarter
// em is a baseline step of 2.5.
std::vector<PrimitiveToken> line_of(std::initializer_list<Piece> pieces) {
  std::vector<PrimitiveToken> tokens;
  for (const Piece& piece : pieces) {
    tokens.push_back(PrimitiveToken{.token_id = "t", .text = piece.text, .box = {piece.x0, piece.baseline, piece.x1, piece.baseline + 10},
                                    .page_number = 1, .font_name = "A", .font_size = 10, .document_ref = "document_1"});
  }
  return tokens;
}

TEST(MoneyShape, WholeTextOnly) {
  // Commas are not checked for grouping, and one closing point or one closing newline is
  // tolerated.
  for (const char* text : {"1,234.56", "-$15.00", "$-15.00", "164.61.", "-$-1.00", "1,,2.34", "12.34\n", "15.00"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(gate::is_money_shaped(text));
  }
  // Exactly two digits must follow the point and at least one digit must precede it, so "15.0",
  // "1.234" and ".50" fail. A closing space or a second newline fails too.
  for (const char* text : {"(15.00)", "15.0", ".50", "$1,23", "4.56 ", "1.234", "12.34\n\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(gate::is_money_shaped(text));
  }
  // Any Unicode decimal digit counts (Arabic-Indic digits).
  EXPECT_TRUE(gate::is_money_shaped("\xD9\xA1.\xD9\xA2\xD9\xA3"));
  // Only one enclosing pair comes off, so the doubled parentheses keep their inner pair, and a
  // lone parenthesis stays as it is.
  EXPECT_EQ(money_core("(15.00)"), "15.00");
  EXPECT_EQ(money_core("((1.00))"), "(1.00)");
  EXPECT_EQ(money_core("("), "(");
}

TEST(SplitMoneyFragments, CountsPlacesNotPieces) {
  struct Case {
    const char* why;
    std::vector<PrimitiveToken> tokens;
    int places;
  };
  // Tight neighbours alone are not enough: something at the junction must show that one amount was
  // cut. "$1,23" and "4.56" with a gap of 1 count as nothing, but the same texts overlapping by 1
  // count once. Overlap does not suffice either: "12.34" and "56.78" would join to "12.3456.78",
  // which is no amount.
  const Case kCases[] = {
      {"separator at the junction", line_of({{"1,", 0, 10}, {"234.56", 12, 40}}), 1},
      {"right piece begins with a point", line_of({{"1,234", 0, 25}, {".56", 26, 40}}), 1},
      {"a lone dollar carries no digits", line_of({{"$", 0, 5}, {"1,234.56", 6, 40}}), 0},
      {"parenthesis opens left and closes right", line_of({{"(1,23", 0, 20}, {"4.56)", 21, 40}}), 1},
      {"no overlap, no separator, no pair", line_of({{"$1,23", 0, 20}, {"4.56", 21, 40}}), 0},
      {"the same pieces overlapping", line_of({{"$1,23", 0, 20}, {"4.56", 19, 40}}), 1},
      {"two figures overlapping", line_of({{"12.34", 0, 20}, {"56.78", 19, 40}}), 0},
      {"three pieces consumed once", line_of({{"1,", 0, 8}, {"234", 9, 20}, {".56", 21, 30}}), 1},
      {"longest run wins", line_of({{"1,", 0, 8}, {"234.56", 9, 30}, {".", 31, 33}}), 1},
      {"five pieces: found through later pieces",
       line_of({{"1", 0, 4}, {",", 5, 6}, {"234", 7, 17}, {".", 18, 19}, {"56", 20, 27}}), 1},
      {"gap exactly half an em is tight", line_of({{"1,", 0, 10}, {"234.56", 15, 40}}), 1},
      {"a wider gap ends the run", line_of({{"1,", 0, 10}, {"234.56", 15.01, 40}}), 0},
      {"baselines a quarter em apart share a line", line_of({{"1,", 0, 10, 100}, {"234.56", 11, 40, 102.5}}), 1},
      {"further apart they do not", line_of({{"1,", 0, 10, 100}, {"234.56", 11, 40, 102.51}}), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(split_money_fragments(c.tokens), c.places);
  }
}

TEST(SplitMoneyFragments, LinesFollowADriftingBaseline) {
  // Each step is 2, within the 2.5 allowed, but "c" lies 4 from "a". Comparing every token with
  // the first one would break this line in two.
  auto lines = fragment_lines(line_of({{"a", 0, 5, 100}, {"b", 10, 15, 102}, {"c", 20, 25, 104}}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 3u);
}

TEST(AssessFragments, OneFindingPerPageWithItsCount) {
  // The empty page gives no finding. On page 3 the gap of 60 between "234.56" and "9," keeps the
  // two amounts apart, so they count as two.
  std::vector<TokenPage> pages = {
      TokenPage{.number = 1, .width = 612, .height = 792, .tokens = {}},
      TokenPage{.number = 3, .width = 612, .height = 792,
                .tokens = line_of({{"1,", 0, 10}, {"234.56", 11, 40}, {"9,", 100, 110}, {"876.54", 111, 140}})},
  };
  std::vector<ExtractionFinding> findings = assess_fragments(pages);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].as_text(), "text_fragments:text_fragments_split");
  EXPECT_EQ(findings[0].page_number, 3);
  EXPECT_EQ(findings[0].detail, "fragments=2");
  EXPECT_EQ(findings[0].resource_ref, std::nullopt);
}

}  // namespace
}  // namespace cw
