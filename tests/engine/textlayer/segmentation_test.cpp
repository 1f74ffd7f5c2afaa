/*
 * Checks when a word boundary inside a money figure counts as suspect, and how the resulting
 * finding is worded. The boundary helper makes the evidence that is_suspect_money_split judges and
 * segmentation_finding turns into text. The last test runs assess_segmentation over whole pages,
 * where tokens and boundaries are paired by page number.
 */
#include "engine/textlayer/segmentation.h"

#include <gtest/gtest.h>

#include "engine/textlayer/vocabulary.h"

namespace cw {
namespace {

// The previous box ends at x = 6 and the next starts at 6 + gap, so a negative gap makes the boxes
// overlap. The advance is set apart from the box width, which stays 6, so a case can choose the
// ratio freely.
WordBoundaryEvidence boundary(double gap, double advance, SplitReason reason = SplitReason::kGapExceeded,
                              int page = 1) {
  return WordBoundaryEvidence{.page_number = page,
                              .stream_consecutive = true,
                              .previous_box = {0, 0, 6, 10},
                              .next_box = {6 + gap, 0, 12 + gap, 10},
                              .previous_baseline = 0,
                              .next_baseline = 0,
                              .baseline_difference = 0,
                              .horizontal_gap = gap,
                              .preceding_advance = advance,
                              .font_ref = "document_1.font_0002",
                              .font_size = 10,
                              .split_reason = reason};
}

TEST(Segmentation, SuspectSplits) {
  struct Case {
    const char* why;
    double gap;
    double advance;
    SplitReason reason;
    const char* left;
    const char* right;
    bool suspect;
  };
  // The ratio is gap over advance, and the limit of 0.25 is inclusive: 1.5 / 6 = 0.25 is suspect,
  // 1.5006 / 6 = 0.2501 is not. An overlap gives a negative ratio, -0.2 / 5 = -0.04, and stays
  // suspect. A zero advance is not suspect even with a zero gap.
  constexpr Case kCases[] = {
      {"a money figure cut below a glyph", 0.3, 6.0, SplitReason::kGapExceeded, "1,23", "4.56", true},
      {"the tail is money-shaped on its own", 0.3, 6.0, SplitReason::kGapExceeded, "$1,23", "4.56", true},
      {"ratio exactly a quarter", 1.5, 6.0, SplitReason::kGapExceeded, "1,23", "4.56", true},
      {"ratio 0.2501", 1.5006, 6.0, SplitReason::kGapExceeded, "1,23", "4.56", false},
      {"a printed space", 0.1, 6.0, SplitReason::kDrawnWhitespace, "1,23", "4.56", false},
      {"another line", 0.1, 6.0, SplitReason::kBaselineBreak, "1,23", "4.56", false},
      {"an overlap", -0.2, 5.0, SplitReason::kGapExceeded, "1,23", "4.56", true},
      {"no advance", 0.0, 0.0, SplitReason::kGapExceeded, "1,23", "4.56", false},
      {"not money", 0.1, 6.0, SplitReason::kGapExceeded, "12", "AB", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(is_suspect_money_split(boundary(c.gap, c.advance, c.reason), c.left, c.right), c.suspect);
  }
}

TEST(Segmentation, FindingDetailIsStructural) {
  ExtractionFinding finding = segmentation_finding(boundary(0.3, 6.0));
  EXPECT_EQ(finding.as_text(), "word_segmentation:word_segmentation_uncertain");
  EXPECT_TRUE(finding.blocking);
  EXPECT_EQ(finding.resource_ref, "document_1.font_0002");
  EXPECT_EQ(finding.page_number, 1);
  // The ratio is 0.3 / 6 = 0.05; all three numbers are printed with four decimals.
  EXPECT_EQ(finding.detail, "gap=0.3000;advance=6.0000;ratio=0.0500;split_reason=gap_exceeded");
  EXPECT_EQ(segmentation_finding(boundary(1.5, 6.0)).detail,
            "gap=1.5000;advance=6.0000;ratio=0.2500;split_reason=gap_exceeded");
  EXPECT_EQ(segmentation_finding(boundary(-0.2, 5.0)).detail,
            "gap=-0.2000;advance=5.0000;ratio=-0.0400;split_reason=gap_exceeded");
  // With no advance to divide by, the detail says inf instead of failing.
  EXPECT_EQ(segmentation_finding(boundary(0.3, 0.0)).detail, "gap=0.3000;advance=0.0000;ratio=inf;split_reason=gap_exceeded");
}

TEST(Segmentation, NumbersRoundHalfToEvenAndKeepNegativeZero) {
  // 0.03125 is exact in binary, so it is a true tie between 0.0312 and 0.0313, and the even last
  // digit wins.
  EXPECT_EQ(detail_number(0.03125), "0.0312");
  EXPECT_EQ(detail_number(-0.00001), "-0.0000");
}

TEST(Segmentation, RatioUsesTheAdvanceInPagePoints) {
  // Text drawn at 1 Tf under a text matrix scaled by 10: the advance is 0.6 in
  // text space but 6 points on the page, where the gap of 0.3 is measured.
  WordBoundaryEvidence scaled = boundary(0.3, 0.6);
  // Scaled, the ratio is 0.3 / (0.6 * 10) = 0.05. Unscaled it would be 0.5, over the limit, and
  // the split would be missed. The detail still prints the advance as given, 0.6000, beside the
  // scaled ratio.
  scaled.advance_scale = 10;
  EXPECT_TRUE(is_suspect_money_split(scaled, "1,23", "4.56"));
  EXPECT_EQ(segmentation_finding(scaled).detail, "gap=0.3000;advance=0.6000;ratio=0.0500;split_reason=gap_exceeded");
}

TEST(Segmentation, AssessmentFollowsPageOrder) {
  auto token = [](std::string text) {
    return PrimitiveToken{.token_id = "t", .text = std::move(text), .box = {}, .page_number = 1, .font_name = "A",
                          .font_size = 10, .document_ref = "document_1"};
  };
  // Page 2 comes before page 1 on purpose, and page 3 has a boundary but just one token, so there
  // is no pair to judge.
  std::vector<TokenPage> pages = {
      TokenPage{.number = 2, .width = 612, .height = 792, .tokens = {token("1,23"), token("4.56")}},
      TokenPage{.number = 1, .width = 612, .height = 792, .tokens = {token("9,87"), token("6.54")}},
      TokenPage{.number = 3, .width = 612, .height = 792, .tokens = {token("1,23")}},
  };
  // A std::map iterates by key, 1 then 2; findings that come out as 2 then 1 show that the order
  // of the pages vector decides.
  std::map<int, std::vector<WordBoundaryEvidence>> boundaries = {
      {1, {boundary(0.1, 6.0, SplitReason::kGapExceeded, 1)}},
      {2, {boundary(0.1, 6.0, SplitReason::kGapExceeded, 2)}},
      {3, {boundary(0.1, 6.0, SplitReason::kGapExceeded, 3)}},
  };
  std::vector<ExtractionFinding> findings = assess_segmentation(pages, boundaries);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].page_number, 2);
  EXPECT_EQ(findings[1].page_number, 1);
}

}  // namespace
}  // namespace cw
