/*
 * Reduces the orientation model's answer for a page image to a turn of UPSIDE_DOWN or 0.
 */
#include "engine/ocr/page_rotation.h"

#include <cmath>

#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/word_engine.h"

namespace cw {

int rotation_from_classifier(double angle, double confidence) {
  // The fraction is dropped, not rounded: 180.7 matches 180, 179.9 does not.
  const auto whole_angle = static_cast<long long>(std::trunc(angle));
  return whole_angle == UPSIDE_DOWN && confidence >= UPSIDE_DOWN_CONFIDENCE ? UPSIDE_DOWN : 0;
}

int page_rotation(const cv::Mat& image) {
  const Orientation answer = orientation_model()->classify(image);
  return rotation_from_classifier(answer.angle, answer.confidence);
}

}  // namespace cw
