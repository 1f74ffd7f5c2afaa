#include "engine/ocr/page_rotation.h"

#include <gtest/gtest.h>

#include "engine/ocr/ocr_constants.h"

namespace cw {
namespace {

TEST(PageRotation, OnlyAConfidentHalfTurnTurnsThePage) {
  struct Case {
    double angle;
    double confidence;
    int rotation;
  };
  constexpr Case kCases[] = {
      {180, 0.9, 180},   // the least confidence that turns, inclusive
      {180, 0.89, 0},    // just below it
      {180.7, 0.95, 180},  // the angle is truncated to a whole number
      {90, 0.99, 0},     // sideways pages are left as they are
      {-90, 0.99, 0},
      {0, 1.0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(rotation_from_classifier(c.angle, c.confidence), c.rotation);
  }
}

TEST(PageRotation, APageWithoutTextIsLeftAsItIs) {
  EXPECT_EQ(page_rotation(cv::Mat(400, 300, CV_8UC3, cv::Scalar(255, 255, 255))), 0);
  EXPECT_EQ(page_rotation(cv::Mat()), 0);
}

}  // namespace
}  // namespace cw
