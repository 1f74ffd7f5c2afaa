#pragma once
// The one part of PageReuse that calls a recogniser, kept apart so the rest can live
// where the OCR stack is not loaded.
#include <functional>
#include <string_view>

#include <opencv2/core.hpp>

#include "engine/ocr/page_reuse.h"

namespace cw {

// Starts the scope's ahead engine reading a page's pixels as they are about to be read
// (turned, at `scale` pixels a point, top-left corner at x_offset, y_top), named by
// the suffix its own reading would get, unless that reading is cached already.
// `then` runs on the same thread once the reading ends, however it ends, and must
// not throw; it is dropped, unrun, when no reading starts. Returns whether one did.
bool read_beside(PageReuse& reuse, std::string_view key, int dpi, int page_index, std::string_view region_key,
                 int rotation, const cv::Mat& pixels, double scale, double x_offset, double y_top,
                 std::function<void()> then = {});

}  // namespace cw
