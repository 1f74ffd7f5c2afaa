#pragma once
// What the OCR engines hand the word model: recognised boxes in PDF points.
#include <string>
#include <vector>

namespace cw {

struct OcrBox {
  double x0;
  double y0;
  double x1;
  double y1;
  // After the named shape repairs; `raw_text` is as recognised.
  std::string text;
  std::string raw_text;
  double confidence;
  std::vector<std::string> repairs = {};
  bool operator==(const OcrBox&) const = default;
};

struct OcrPage {
  int number;
  double width;
  double height;
  std::vector<OcrBox> boxes;
  // Rendering resolution and the quarter turns applied before recognition.
  double dpi = 0;
  int rotation = 0;
  bool operator==(const OcrPage&) const = default;
};

}  // namespace cw
