/*
 * Draws the first page of an in-memory PDF once, cuts a crop for each region and hands all crops
 * to the first engine's recogniser together, so readings line up with regions by index. An empty
 * region list returns before the document is opened.
 */
#include "engine/ocr/region_reading.h"

#include <algorithm>

#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"
#include "engine/ocr/rapid_ocr.h"

namespace cw {

std::vector<LineReading> read_pdf_regions(const std::string& pdf, const std::vector<Region>& regions, int dpi) {
  if (regions.empty()) return {};
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(pdf);
  const Render render = render_page(*document, 0, dpi, std::nullopt);
  const double page_height = render.y_top;
  std::vector<cv::Mat> crops;
  crops.reserve(regions.size());
  for (const Region& region : regions) {
    const PixelWindow window = region_window(region, page_height, render.scale, render.image.rows, render.image.cols);
    // A window without height or width still yields one pixel: top 40 and bottom 40 become the
    // range 40 to 41, whose end is exclusive.
    const int bottom = std::max(window.bottom, window.top + 1);
    const int right = std::max(window.right, window.left + 1);
    crops.push_back(render.image(cv::Range(window.top, std::min(bottom, render.image.rows)),
                                 cv::Range(window.left, std::min(right, render.image.cols)))
                        .clone());
  }
  return first_recogniser()->read_lines(crops);
}

}  // namespace cw
