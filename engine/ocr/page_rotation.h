#pragma once
// Whether a page must be turned upside down before it is read, decided by the
// page-orientation classifier alone.
#include <opencv2/core.hpp>

#include "engine/ocr/engine_settings.h"

namespace cw {

// UPSIDE_DOWN for a classifier answer of angle 180 at confidence 0.9 or more;
// 0 for anything else, sideways angles included.
int rotation_from_classifier(double angle, double confidence);

// UPSIDE_DOWN or 0 for one RGB page image, from the word engine's orientation
// classifier alone, before any text is read. Throws OcrUnavailable "onnxtr is not
// installed" when the classifier's model cannot be loaded.
int page_rotation(const cv::Mat& image);

}  // namespace cw
