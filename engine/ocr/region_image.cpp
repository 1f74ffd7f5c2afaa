#include "engine/ocr/region_image.h"

#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/core/errors.h"

namespace cw {

std::string render_region_png(const std::filesystem::path& path, int page, const Region& box, int dpi, int rotation) {
  cv::Mat pixels;
  {
    const std::unique_ptr<PdfDocument> document = PdfDocument::open_file(path);
    pixels = render_page(*document, page - 1, dpi, box, rotation).image;
  }
  if (pixels.empty()) throw InvalidValue("the region lies outside the page");
  cv::Mat bgr;
  cv::cvtColor(pixels, bgr, cv::COLOR_RGB2BGR);
  std::vector<unsigned char> encoded;
  cv::imencode(".png", bgr, encoded);
  return std::string(encoded.begin(), encoded.end());
}

Crop top_band(double fraction) {
  return [fraction](double width, double height) {
    return Region{.x0 = 0.0, .y0 = height * (1.0 - fraction), .x1 = width, .y1 = height};
  };
}

}  // namespace cw
