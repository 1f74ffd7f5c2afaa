#include "engine/ocr/region_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <opencv2/imgcodecs.hpp>

#include "tests/engine/ocr/pdf_fixture.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

TEST(TopBand, FullWidthFromTheBandUp) {
  struct Case {
    double fraction, width, height;
    Region region;
  };
  const Case cases[] = {
      {0.2, 612, 792, {0.0, 633.6, 612.0, 792.0}},
      {0.2, 595, 842, {0.0, 673.6, 595.0, 842.0}},
      {1.0, 612, 792, {0.0, 0.0, 612.0, 792.0}},
  };
  for (const Case& c : cases) {
    const Region region = top_band(c.fraction)(c.width, c.height);
    EXPECT_DOUBLE_EQ(region.y0, c.region.y0);
    EXPECT_EQ(region.x0, c.region.x0);
    EXPECT_EQ(region.x1, c.region.x1);
    EXPECT_EQ(region.y1, c.region.y1);
  }
}

TEST(RenderRegionPng, ThePixelsOfTheRegionInTheReadingFrame) {
  const fs::path folder = fs::temp_directory_path() / ("ocr-region-test-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path pdf = folder / "page.pdf";
  // A black square near the bottom-left corner.
  std::ofstream(pdf, std::ios::binary) << testing::make_pdf(
      {{.width = 612, .height = 792, .texts = {}, .filled = {{36, 36, 108, 108}}}});

  std::string png = render_region_png(pdf, 1, {36, 36, 108, 108});
  const cv::Mat decoded = cv::imdecode(cv::Mat(1, static_cast<int>(png.size()), CV_8UC1, png.data()), cv::IMREAD_COLOR);
  // 72 points at 150 dpi: 150 pixels, plus the pixel holding the far corner.
  EXPECT_EQ(decoded.cols, 151);
  EXPECT_EQ(decoded.rows, 151);
  EXPECT_LT(decoded.at<cv::Vec3b>(75, 75)[0], 64);
  // The same box in the turned frame is the diagonally opposite, empty corner.
  std::string turned = render_region_png(pdf, 1, {36, 36, 108, 108}, 150, 180);
  const cv::Mat white = cv::imdecode(cv::Mat(1, static_cast<int>(turned.size()), CV_8UC1, turned.data()), cv::IMREAD_COLOR);
  EXPECT_EQ(white.at<cv::Vec3b>(75, 75), cv::Vec3b(255, 255, 255));
  EXPECT_THROW(render_region_png(pdf, 2, {36, 36, 108, 108}), RenderError);
  // A box wholly off the page leaves no pixels.
  EXPECT_THROW(render_region_png(pdf, 1, {700, 36, 800, 108}), InvalidValue);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // nothing left behind
  fs::remove_all(folder);
}

}  // namespace
}  // namespace cw
