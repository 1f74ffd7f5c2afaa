#pragma once
// Small services over a PDF beside the text layer: page count, a first-page probe
// and where embedded images are drawn.
#include <string>
#include <vector>

namespace cw {

struct PdfProbe {
  int page_count;
  // Lines end with a line feed, the text box with one more, the page with a form feed.
  std::string first_page_text;
  bool operator==(const PdfProbe&) const = default;
};

struct ImageBox {
  int page;
  double x0;
  double y0;
  double x1;
  double y1;
  bool operator==(const ImageBox&) const = default;
};

// None of these catches anything: a PDF-layer failure passes out as thrown.
int page_count(const std::string& path);
PdfProbe probe_pdf(const std::string& path);
// Pages in order; within a page, images in drawing order (a Form's where it is drawn).
std::vector<ImageBox> image_boxes(const std::string& path);

}  // namespace cw
