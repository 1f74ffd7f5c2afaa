#pragma once
// Drawing a page, or a region of it, and the numbers that map its pixels back
// onto the page in PDF points.
#include <optional>

#include <opencv2/core.hpp>

#include "engine/ocr/pdf_document.h"
#include "engine/ocr/region.h"

namespace cw {

struct Render {
  // 8-bit RGB, row 0 at the top.
  cv::Mat image;
  // Pixels per point along both axes.
  double scale;
  // The image's own top-left corner in PDF points.
  double x_offset;
  double y_top;
};

// Rows and columns [top, bottom) x [left, right) of a page render.
struct PixelWindow {
  int top;
  int bottom;
  int left;
  int right;
  bool operator==(const PixelWindow&) const = default;
};

// dpi / 72, capped so the page's longer side is at most MAX_RENDER_SIDE_PX.
double render_scale(double width, double height, int dpi);

// The pixels holding a region: from the pixel of its top-left corner to the pixel
// of its bottom-right corner, both included, clamped to the image.
PixelWindow region_window(const Region& region, double page_height, double scale, int rows, int columns);

// Turns an image half a revolution into a new contiguous image.
cv::Mat turned_half(const cv::Mat& image);

// `crop` (in the frame of the page as `whole` shows it) cut out of a whole-page
// render of a page `page_height` points high, as a new image.
Render cut_out(const Render& whole, double page_height, const Region& crop);

// Draws the whole page, turns it when `rotation` is 180, then cuts `crop` (in the
// turned page's frame) out of that single pixel grid. Throws RenderError.
Render render_page(const PdfDocument& document, int page_index, int dpi, const std::optional<Region>& crop,
                   int rotation = 0);

}  // namespace cw
