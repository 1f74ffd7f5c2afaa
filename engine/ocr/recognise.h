#pragma once
// Recognition of an image into OcrBox records in PDF points.
#include <string_view>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/model/ocr_page.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/rapid_ocr.h"

namespace cw {

// The engine's boxes in the image's pixels, in the engine's order. Every id other
// than ENGINE_ONNXTR is read by the first engine. `one_word`: the image is one word
// with its paper, which the second engine reads as one block of text and the first
// with each line's ink brought to black (LineContrast::kInkToBlack). Throws
// OcrUnavailable when the engine cannot be built.
std::vector<PixelBox> recognised(const cv::Mat& image, std::string_view engine, bool one_word = false);

// Pixel boxes to PDF points: the image's top-left corner is (x_offset, y_top) and
// one point is `scale` pixels. Each box becomes its axis-aligned rectangle, its
// text shape-repaired with the raw text kept. Nothing is dropped, merged or
// re-sorted, and nothing rounded.
std::vector<OcrBox> to_pdf_boxes(const std::vector<PixelBox>& boxes, double scale, double x_offset, double y_top);

// recognised() then to_pdf_boxes().
std::vector<OcrBox> recognise(const cv::Mat& image, double scale, double x_offset, double y_top,
                              std::string_view engine = ENGINE_RAPIDOCR, bool one_word = false);

}  // namespace cw
