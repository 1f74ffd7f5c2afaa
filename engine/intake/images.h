#pragma once
// A phone photo's road before anything reads it, step by step: opened and turned
// upright, measured against the capture limits, and written again as a PNG of its
// pixels alone. Pure functions: no state, no log, no file but the photo read and the
// PNG written. (photos.h takes a photo down the whole road at once.)
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include <opencv2/core.hpp>

#include "engine/intake/photos.h"

namespace cw {

struct Measures {
  int short_side = 0;
  double sharpness = 0.0;
  double edge_strip_density = 0.0;
  double edge_middle_density = 0.0;
  double blown_cell_share = 0.0;
  bool operator==(const Measures&) const = default;
};

struct Checked {
  std::optional<PhotoRefusal> refusal;
  std::optional<Measures> measures;
};

// The samples as the decoder gave them: colour channels in R, G, B order, 8 or 16 bits.
// A palette photo holds its expanded colours; CMYK holds the four inks as stored.
enum class PixelFormat : std::uint8_t { grey, grey_alpha, rgb, rgb_alpha, palette, cmyk, cmyk_inverted };

struct Photo {
  cv::Mat pixels;
  PixelFormat format = PixelFormat::rgb;
  int width() const { return pixels.cols; }
  int height() const { return pixels.rows; }
};

// A box (left, top, right, bottom) in pixels, right and bottom exclusive.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
};

// The photo decoded wholly into memory and turned upright by its EXIF orientation.
// JPEG and PNG, told apart by their contents; the declared size is tested first.
Photo open_upright(const std::filesystem::path& path, const CaptureLimits& limits);

Measures measure(const Photo& photo, const CaptureLimits& limits);
// The measures and the first refusal that applies; refuses by value, never by raising.
Checked check(const Photo& photo, const CaptureLimits& limits);
// check's decision on measures already taken.
std::optional<PhotoRefusal> refusal_of(const Measures& measures, const CaptureLimits& limits);

// The photo written at `out` as a PNG of its pixels alone (8-bit grey or RGB, no
// ancillary chunk), scaled down to `max_side`; the written width and height.
// A write failure throws IoError.
std::pair<int, int> pixels_only(const Photo& photo, const std::filesystem::path& out, const CaptureLimits& limits);

// The measuring pieces, named so their geometry can be shown.
// 8-bit grey copy whose long side is at most `side` (never enlarged).
cv::Mat grey_copy(const Photo& photo, int side);
// Share of the box's pixels at EDGE_LEVEL or above.
double edge_density(const cv::Mat& edges, const Box& box);
struct MeasureRegions {
  std::array<Box, 4> strips;  // top, bottom, left, right
  Box middle;
  int grid = 1;
  int width = 0, height = 0;
  // Cell (gx, gy) of the grid x grid glare grid; the cells tile the copy.
  Box cell(int gx, int gy) const;
};
MeasureRegions measure_regions(int width, int height, const CaptureLimits& limits);

}  // namespace cw
