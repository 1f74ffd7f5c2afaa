/*
 * Resizes an image in two passes, first across the rows and then down the columns. For each output
 * position taps_for works out beforehand which source samples count and by how much, and resample
 * applies one such table per direction. Rounding to 8 bits happens once, at the end.
 */
#include "engine/intake/internal/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cw::intake_internal {
namespace {

double support_of(Kernel kernel) { return kernel == Kernel::triangle ? 1.0 : 3.0; }

double sinc(double x) {
  // The formula would divide 0 by 0 here; its limit is 1.
  if (x == 0.0) return 1.0;
  const double t = std::numbers::pi * x;
  return std::sin(t) / t;
}

double weight_at(Kernel kernel, double x) {
  x = std::abs(x);
  if (kernel == Kernel::triangle) return x < 1.0 ? 1.0 - x : 0.0;
  // Past a distance of 1 these weights turn negative in places, so sums can leave the range 0 to
  // 255.
  return x < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
}

struct Taps {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Taps> taps_for(int in_size, int out_size, Kernel kernel) {
  const double scale = static_cast<double>(in_size) / out_size;
  // An enlargement keeps the kernel's own width.
  const double widen = std::max(scale, 1.0);
  const double support = support_of(kernel) * widen;
  std::vector<Taps> all(static_cast<std::size_t>(out_size));
  // From 8 samples to 4 with the triangle, scale is 2 and output 1 has its centre at 3. Inputs 1
  // to 4 weigh 0.25, 0.75, 0.75 and 0.25; divided by their total of 2 they become 0.125, 0.375,
  // 0.375 and 0.125.
  for (int out = 0; out < out_size; ++out) {
    const double centre = (out + 0.5) * scale;
    const int low = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int high = std::min(in_size, static_cast<int>(std::ceil(centre + support)));
    std::vector<double> weights;
    double total = 0.0;
    for (int in = low; in < high; ++in) {
      const double weight = weight_at(kernel, (in + 0.5 - centre) / widen);
      weights.push_back(weight);
      total += weight;
    }
    Taps& taps = all[static_cast<std::size_t>(out)];
    taps.first = low;
    // Dividing by the total keeps a flat image flat, also at the borders, where low and high cut
    // the kernel off.
    for (const double weight : weights) taps.weights.push_back(static_cast<float>(total != 0.0 ? weight / total : 0.0));
  }
  return all;
}

}  // namespace

cv::Mat resample(const cv::Mat& source, int width, int height, Kernel kernel) {
  const int channels = source.channels();
  const std::vector<Taps> across = taps_for(source.cols, width, kernel);
  const std::vector<Taps> down = taps_for(source.rows, height, kernel);
  // Rows first, kept in floating point until the last pass.
  cv::Mat rows(source.rows, width, CV_32FC(channels));
  for (int y = 0; y < source.rows; ++y) {
    const std::uint8_t* in = source.ptr<std::uint8_t>(y);
    float* out = rows.ptr<float>(y);
    for (int x = 0; x < width; ++x) {
      const Taps& taps = across[static_cast<std::size_t>(x)];
      for (int c = 0; c < channels; ++c) {
        float sum = 0.0F;
        for (std::size_t k = 0; k < taps.weights.size(); ++k) {
          sum += taps.weights[k] * in[(taps.first + static_cast<int>(k)) * channels + c];
        }
        out[x * channels + c] = sum;
      }
    }
  }
  cv::Mat result(height, width, source.type());
  std::vector<float> sums(static_cast<std::size_t>(width * channels));
  for (int y = 0; y < height; ++y) {
    const Taps& taps = down[static_cast<std::size_t>(y)];
    std::fill(sums.begin(), sums.end(), 0.0F);
    for (std::size_t k = 0; k < taps.weights.size(); ++k) {
      const float* in = rows.ptr<float>(taps.first + static_cast<int>(k));
      const float weight = taps.weights[k];
      for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += weight * in[i];
    }
    std::uint8_t* out = result.ptr<std::uint8_t>(y);
    for (std::size_t i = 0; i < sums.size(); ++i) {
      // Clamped before the cast, or an overshoot of 260 would wrap to 4.
      out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sums[i]), 0L, 255L));
    }
  }
  return result;
}

}  // namespace cw::intake_internal
