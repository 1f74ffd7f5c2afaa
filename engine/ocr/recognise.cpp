/*
 * Chooses the engine that reads an image and turns its pixel boxes into records in PDF points.
 * recognise chains the two halves: recognised gives the engine's own boxes, and to_pdf_boxes
 * scales and shifts them, flips the vertical axis and passes each text through repair.
 */
#include "engine/ocr/recognise.h"

#include <algorithm>
#include <string>

#include "engine/ocr/repair.h"
#include "engine/ocr/word_engine.h"

namespace cw {

std::vector<PixelBox> recognised(const cv::Mat& image, std::string_view engine, bool one_word) {
  // The second engine is read only by its own id and never stands in for the
  // first, nor the first for it: a second reading must be independent.
  if (engine == ENGINE_ONNXTR) return (one_word ? close_read_engine() : second_engine())->read(image);
  return first_engine()->read(image, one_word ? LineContrast::kInkToBlack : LineContrast::kAsScanned);
}

std::vector<OcrBox> to_pdf_boxes(const std::vector<PixelBox>& boxes, double scale, double x_offset, double y_top) {
  std::vector<OcrBox> result;
  result.reserve(boxes.size());
  for (const PixelBox& box : boxes) {
    RepairedText repaired = repair(box.text);
    // An outline may be slanted, so its rectangle comes from the extremes over all corners. Each
    // box must have at least one corner, since the iterators are dereferenced.
    const auto [min_x, max_x] = std::minmax_element(box.xs.begin(), box.xs.end());
    const auto [min_y, max_y] = std::minmax_element(box.ys.begin(), box.ys.end());
    // Pixel y grows downward and point y upward, so the largest pixel y gives the lower edge: with
    // scale 2 and y_top 800, pixel ys from 100 to 140 become y0 730 and y1 750.
    result.push_back(OcrBox{.x0 = x_offset + *min_x / scale,
                            .y0 = y_top - *max_y / scale,
                            .x1 = x_offset + *max_x / scale,
                            .y1 = y_top - *min_y / scale,
                            .text = std::move(repaired.text),
                            .raw_text = box.text,
                            .confidence = box.confidence,
                            .repairs = std::move(repaired.repairs)});
  }
  return result;
}

std::vector<OcrBox> recognise(const cv::Mat& image, double scale, double x_offset, double y_top,
                              std::string_view engine, bool one_word) {
  return to_pdf_boxes(recognised(image, engine, one_word), scale, x_offset, y_top);
}

}  // namespace cw
