#include "engine/ocr/table_rules.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

namespace cw {
namespace {

const cv::Scalar kPaper(236, 236, 236);
const cv::Scalar kInk(30, 30, 30);

// Whether any pixel of the region is darker than the paper's tone.
bool inked(const cv::Mat& image, const cv::Rect& region) {
  cv::Mat grey;
  cv::cvtColor(image(region), grey, cv::COLOR_RGB2GRAY);
  double darkest = 0;
  cv::minMaxLoc(grey, &darkest);
  return darkest < 200;
}

TEST(TableRules, ThinLongRunsArePaintedInThePapersToneAndPrintStays) {
  struct Case {
    const char* name;
    cv::Rect mark;
    bool stays;
  };
  const Case cases[] = {
      {"a rule across the page", cv::Rect(20, 40, 300, 2), false},
      {"a rule down the page", cv::Rect(340, 10, 2, 150), false},
      {"a rule of exactly the run", cv::Rect(20, 100, kRuleRun, 1), false},
      {"a stroke just short of the run", cv::Rect(20, 120, kRuleRun - 1, 2), true},
      {"a glyph's bar", cv::Rect(120, 120, 14, 3), true},
      {"a glyph's stem", cv::Rect(200, 110, 2, 20), true},
      {"a shaded band as thick as print", cv::Rect(20, 180, 300, kRuleThickness + 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat page(240, 400, CV_8UC3, kPaper);
    // Text beside every mark, as on a statement, so the page has print to keep.
    cv::rectangle(page, cv::Rect(250, 120, 10, 14), kInk, cv::FILLED);
    cv::rectangle(page, c.mark, kInk, cv::FILLED);
    const cv::Mat read = without_rules(page);
    EXPECT_EQ(inked(read, c.mark), c.stays);
    EXPECT_TRUE(inked(read, cv::Rect(250, 120, 10, 14)));
    if (!c.stays) {
      // Painted in the paper's own tone, not white.
      const cv::Vec3b painted = read.at<cv::Vec3b>(c.mark.y, c.mark.x + 1);
      EXPECT_EQ(painted, cv::Vec3b(236, 236, 236));
    }
  }
}

TEST(TableRules, AGlyphTouchingARuleKeepsItsOwnInk) {
  cv::Mat page(120, 400, CV_8UC3, kPaper);
  cv::rectangle(page, cv::Rect(20, 60, 360, 2), kInk, cv::FILLED);
  // A digit's stem standing on the rule: what is above the rule's edge stays.
  cv::rectangle(page, cv::Rect(100, 40, 3, 20), kInk, cv::FILLED);
  const cv::Mat read = without_rules(page);
  EXPECT_FALSE(inked(read, cv::Rect(200, 60, 100, 2)));
  EXPECT_TRUE(inked(read, cv::Rect(100, 40, 3, 18)));
}

TEST(TableRules, APageWithoutRulesComesBackUnchanged) {
  cv::Mat page(100, 200, CV_8UC3, kPaper);
  cv::rectangle(page, cv::Rect(20, 20, 30, 14), kInk, cv::FILLED);
  const cv::Mat read = without_rules(page);
  EXPECT_EQ(cv::norm(read, page, cv::NORM_INF), 0.0);
  EXPECT_TRUE(without_rules(cv::Mat()).empty());
}

}  // namespace
}  // namespace cw
