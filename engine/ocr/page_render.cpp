/*
 * Draws a page as one pixel grid and cuts regions out of it, keeping the scale and corner that map
 * pixels back to points. Cropping after any turn means every region of a page shares that grid.
 */
#include "engine/ocr/page_render.h"

#include <algorithm>
#include <cmath>

#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/opencv_threads.h"

namespace cw {
namespace {

int truncated(double value) { return static_cast<int>(std::trunc(value)); }

int clamped(int value, int limit) { return std::clamp(value, 0, limit); }

}  // namespace

double render_scale(double width, double height, int dpi) {
  // The 1.0 floor avoids dividing by zero for a page without size.
  return std::min(dpi / POINTS_PER_INCH, MAX_RENDER_SIDE_PX / std::max({width, height, 1.0}));
}

PixelWindow region_window(const Region& region, double page_height, double scale, int rows, int columns) {
  // PDF y grows upwards and rows grow downwards, so y1 gives the top. With height 800, scale 2, y1
  // 700 and y0 650, the rows are [200, 301).
  return PixelWindow{
      .top = clamped(truncated((page_height - region.y1) * scale), rows),
      .bottom = clamped(truncated((page_height - region.y0) * scale) + 1, rows),
      .left = clamped(truncated(region.x0 * scale), columns),
      .right = clamped(truncated(region.x1 * scale) + 1, columns),
  };
}

cv::Mat turned_half(const cv::Mat& image) {
  cv::Mat turned;
  cv::flip(image, turned, -1);
  return turned;
}

Render render_page(const PdfDocument& document, int page_index, int dpi, const std::optional<Region>& crop,
                   int rotation) {
  opencv_on_callers_thread();
  const PageSize size = document.page_size(page_index);
  const double scale = render_scale(size.width, size.height, dpi);
  cv::Mat image = document.render(page_index, scale);
  if (rotation != 0) image = turned_half(image);
  Render whole{.image = image, .scale = scale, .x_offset = 0.0, .y_top = size.height};
  if (!crop) return whole;
  return cut_out(whole, size.height, *crop);
}

Render cut_out(const Render& whole, double page_height, const Region& crop) {
  const cv::Mat& image = whole.image;
  const double scale = whole.scale;
  const PixelWindow window = region_window(crop, page_height, scale, image.rows, image.cols);
  // A reversed region becomes an empty range instead of failing in OpenCV.
  const int bottom = std::max(window.bottom, window.top);
  const int right = std::max(window.right, window.left);
  // The clone stops a small crop from holding the whole page's pixels. The offsets come from the
  // clamped window, not the requested region, so they match the first pixel kept.
  return Render{.image = image(cv::Range(window.top, bottom), cv::Range(window.left, right)).clone(),
                .scale = scale,
                .x_offset = window.left / scale,
                .y_top = page_height - window.top / scale};
}

}  // namespace cw
