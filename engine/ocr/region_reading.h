#pragma once
// Reading known places of a small PDF held in memory, each as one printed line, with
// the first engine's recogniser alone: the caller drew the page and knows where its
// text sits, so nothing is detected and nothing is cached.
#include <string>
#include <vector>

#include "engine/ocr/region.h"

namespace cw {

// One place read as a single line: its text and the recogniser's mean score.
struct LineReading {
  std::string text;
  double confidence;
};

// Page 1 of `pdf` drawn once at `dpi`, each region (PDF points on that page) cut from
// that one render and read, in the regions' order. Throws RenderError for bytes the
// renderer cannot open, OcrUnavailable when the first engine cannot be built.
std::vector<LineReading> read_pdf_regions(const std::string& pdf, const std::vector<Region>& regions, int dpi);

}  // namespace cw
