#pragma once
// One separable resampler whose kernel widens with the reduction, so that every source
// pixel is averaged into the copy (a blurred photo must not read sharp once reduced).
#include <opencv2/core.hpp>

namespace cw::intake_internal {

enum class Kernel { triangle, lanczos3 };

// 8-bit samples of one or three channels, resized to width x height.
cv::Mat resample(const cv::Mat& source, int width, int height, Kernel kernel);

}  // namespace cw::intake_internal
