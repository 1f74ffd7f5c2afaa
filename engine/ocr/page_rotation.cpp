#include "engine/ocr/page_rotation.h"

#include <cmath>
#include <string>

#include "engine/ocr/ocr_constants.h"

namespace cw {

int rotation_from_classifier(double angle, double confidence) {
  const auto whole_angle = static_cast<long long>(std::trunc(angle));
  return whole_angle == UPSIDE_DOWN && confidence >= UPSIDE_DOWN_CONFIDENCE ? UPSIDE_DOWN : 0;
}

int page_rotation(const cv::Mat&) { throw OcrUnavailable(std::string(ENGINE_ONNXTR) + " is not installed"); }

}  // namespace cw
