#pragma once
// A region of a PDF page as PNG bytes for a person to look at, and the crop that
// reads only a page's top band (where a statement prints its masthead).
#include <filesystem>
#include <string>

#include "engine/ocr/ocr_pages.h"

namespace cw {

// The region cut from the page's own render at `dpi` (turned half a revolution
// first when `rotation` is 180, so a box read upright cuts the pixels that were
// read), encoded as RGB PNG in memory. Nothing is recognised, cached or counted.
// Throws IoError or RenderError; InvalidValue for a region wholly off the page.
std::string render_region_png(const std::filesystem::path& path, int page, const Region& box, int dpi = 150,
                              int rotation = 0);

// The page's full width from height x (1 - fraction) up to its top edge. Inline,
// since a text route builds it without loading the OCR stack.
inline Crop top_band(double fraction) {
  return [fraction](double width, double height) {
    return Region{.x0 = 0.0, .y0 = height * (1.0 - fraction), .x1 = width, .y1 = height};
  };
}

}  // namespace cw
