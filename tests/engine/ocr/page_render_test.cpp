/*
 * Checks the conversion between PDF points, measured upwards from the bottom-left corner, and
 * image pixels, counted downwards from the top-left. render_scale gives pixels per point,
 * region_window the pixels to cut out, and to_pdf_boxes the way back, while render_page is tested
 * on drawn pages for the whole path. Many cases share a Letter page at 200 dpi, 1700 by 2200
 * pixels, so the window starting at pixel (277, 533) appears in several tests.
 */
#include "engine/ocr/page_render.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/ocr/recognise.h"
#include "tests/engine/ocr/pdf_fixture.h"

namespace cw {
namespace {

constexpr double kLetterScale = 200.0 / 72.0;

// The scale is the smaller of dpi / 72 and 4000 / longer side, with the side taken as at least 1.
// For 2000 x 3000 points that is 4000 / 3000 = 1.33 instead of 2.78.
TEST(RenderScale, DpiOverPointsCappedAtTheLongerSide) {
  struct Case {
    double width;
    double height;
    int dpi;
    double scale;
    const char* why;
  };
  constexpr Case kCases[] = {
      {612, 792, 200, 2.7777777777777777, "Letter at 200 dpi"},
      {612, 792, 150, 2.0833333333333335, "Letter at 150 dpi"},
      {2000, 3000, 200, 1.3333333333333333, "the longer side capped at 4000 pixels"},
      {0, 0, 200, 2.7777777777777777, "a page of no size divides by the floor of 1"},
      {0.5, 0.5, 720000, 4000.0, "the floor caps the scale at 4000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(render_scale(c.width, c.height, c.dpi), c.scale);
  }
}

// Rows count from the top, so the region's y1 gives the top: (792 - 600) * 2.78 = 533.3, row 533.
// The y0 edge falls in row 811 and bottom is one past it, 812; right is likewise one past column
// 833.
TEST(RegionWindow, FromTheCornerPixelsBothIncluded) {
  // Rows and columns of a Letter page at 200 dpi.
  EXPECT_EQ(region_window({100, 500, 300, 600}, 792, kLetterScale, 2200, 1700),
            (PixelWindow{.top = 533, .bottom = 812, .left = 277, .right = 834}));
  // An edge on a pixel boundary takes one more row; the right edge is clamped.
  EXPECT_EQ(region_window({0, 594, 612, 792}, 792, kLetterScale, 2200, 1700),
            (PixelWindow{.top = 0, .bottom = 551, .left = 0, .right = 1700}));
  // Reaching past every edge: clamped to the image.
  EXPECT_EQ(region_window({-50, -50, 700, 900}, 792, kLetterScale, 2200, 1700),
            (PixelWindow{.top = 0, .bottom = 2200, .left = 0, .right = 1700}));
}

TEST(ToPdfBoxes, PixelsMapBackOntoTheWholePage) {
  // The region (100, 500, 300, 600) of a Letter page at 200 dpi starts at pixel (277, 533).
  const double x_offset = 277 / kLetterScale;
  // The offsets come from the whole pixel where the cut starts, not from the requested 100 and
  // 600; using those would shift each box by a fraction of a point.
  const double y_top = 792 - 533 / kLetterScale;
  EXPECT_NEAR(x_offset, 99.72, 1e-9);
  EXPECT_NEAR(y_top, 600.12, 1e-9);
  const std::vector<PixelBox> pixels = {
      {.xs = {10, 50, 50, 10}, .ys = {20, 20, 40, 40}, .text = "3.046.87", .confidence = 0.93},
      {.xs = {10, 50, 49, 9}, .ys = {20, 22, 40, 38}, .text = "", .confidence = 0.6},  // slanted, empty text
  };
  const std::vector<OcrBox> boxes = to_pdf_boxes(pixels, kLetterScale, x_offset, y_top);
  ASSERT_EQ(boxes.size(), 2u);
  // One pixel is 0.36 points, so x 10 becomes 99.72 + 3.6 = 103.32. Heights are subtracted from
  // y_top, so the smaller pixel row, 20, gives the larger y1.
  EXPECT_NEAR(boxes[0].x0, 103.32, 1e-9);
  EXPECT_NEAR(boxes[0].x1, 117.72, 1e-9);
  EXPECT_NEAR(boxes[0].y1, 592.92, 1e-9);
  EXPECT_NEAR(boxes[0].y0, 585.72, 1e-9);
  EXPECT_EQ(boxes[0].text, "3,046.87");
  EXPECT_EQ(boxes[0].raw_text, "3.046.87");
  EXPECT_EQ(boxes[0].repairs, std::vector<std::string>{"thousands_dot"});
  EXPECT_EQ(boxes[0].confidence, 0.93);
  // A slanted outline becomes its bounding rectangle; an empty text stays.
  EXPECT_NEAR(boxes[1].x0, x_offset + 9 / kLetterScale, 1e-9);
  EXPECT_NEAR(boxes[1].x1, x_offset + 50 / kLetterScale, 1e-9);
  EXPECT_NEAR(boxes[1].y1, y_top - 20 / kLetterScale, 1e-9);
  EXPECT_NEAR(boxes[1].y0, y_top - 40 / kLetterScale, 1e-9);
  EXPECT_EQ(boxes[1].text, "");
}

// The square sits off centre in both directions, so a flip or a half turn moves it to a place the
// tests can tell apart.
class RenderTest : public ::testing::Test {
 protected:
  // A black square near the bottom-left corner of a Letter page, a second page A4.
  static std::unique_ptr<PdfDocument> document() {
    return PdfDocument::open(testing::make_pdf({
        {.width = 612, .height = 792, .texts = {}, .filled = {{36, 36, 108, 108}}},
        {.width = 595, .height = 842},
    }));
  }
  // OpenCV takes the row first, and at<cv::Vec3b> requires an 8-bit image with three channels.
  static bool dark(const cv::Mat& image, int row, int column) {
    const cv::Vec3b pixel = image.at<cv::Vec3b>(row, column);
    return pixel[0] < 64 && pixel[1] < 64 && pixel[2] < 64;
  }
};

TEST_F(RenderTest, CountsAndSizesPages) {
  const auto pdf = document();
  EXPECT_EQ(pdf->page_count(), 2);
  EXPECT_EQ(pdf->page_size(0), (PageSize{612, 792}));
  EXPECT_EQ(pdf->page_size(1), (PageSize{595, 842}));
  // Index 2 is the first one past the end of the two pages.
  EXPECT_THROW(pdf->page_size(2), RenderError);
  EXPECT_THROW(pdf->page_size(-1), RenderError);
}

TEST_F(RenderTest, WholePageOnWhiteWithItsOffsets) {
  const auto pdf = document();
  const Render render = render_page(*pdf, 0, 200, std::nullopt);
  EXPECT_EQ(render.image.cols, 1700);
  EXPECT_EQ(render.image.rows, 2200);
  EXPECT_EQ(render.image.type(), CV_8UC3);
  EXPECT_DOUBLE_EQ(render.scale, kLetterScale);
  EXPECT_EQ(render.x_offset, 0.0);
  EXPECT_EQ(render.y_top, 792.0);
  // The square spans x 36..108 and y 36..108 points: pixels 100..300 from the left and bottom.
  EXPECT_TRUE(dark(render.image, 2200 - 200, 200));
  // The same column near the top must be blank, which catches an image drawn with its y axis the
  // wrong way up.
  EXPECT_FALSE(dark(render.image, 200, 200));
  EXPECT_EQ(render.image.at<cv::Vec3b>(10, 10), cv::Vec3b(255, 255, 255));
}

TEST_F(RenderTest, TurnedPageHasTheSquareTopRight) {
  const auto pdf = document();
  const Render render = render_page(*pdf, 0, 200, std::nullopt, 180);
  EXPECT_TRUE(dark(render.image, 200, 1700 - 200));
  EXPECT_FALSE(dark(render.image, 2200 - 200, 200));
}

TEST_F(RenderTest, RegionIsCutFromThePageGrid) {
  const auto pdf = document();
  // The size must equal the window that region_window gives for the same region, 279 rows by 557
  // columns.
  const Render region = render_page(*pdf, 0, 200, Region{100, 500, 300, 600});
  EXPECT_EQ(region.image.rows, 812 - 533);
  EXPECT_EQ(region.image.cols, 834 - 277);
  EXPECT_NEAR(region.x_offset, 99.72, 1e-9);
  EXPECT_NEAR(region.y_top, 600.12, 1e-9);
  // The square's region, turned: in the turned frame it lies at the top right.
  const Render turned = render_page(*pdf, 0, 200, Region{504, 684, 576, 756}, 180);
  EXPECT_TRUE(dark(turned.image, turned.image.rows / 2, turned.image.cols / 2));
  // The region is given in the turned frame: the square's x 36..108 becomes 612 - 108 = 504 to
  // 576, and its y becomes 684 to 756. Without the turn the same region is blank paper.
  const Render unturned = render_page(*pdf, 0, 200, Region{504, 684, 576, 756}, 0);
  EXPECT_FALSE(dark(unturned.image, unturned.image.rows / 2, unturned.image.cols / 2));
}

TEST_F(RenderTest, WorkersRenderAtTheSameTime) {
  // Calls into the renderer are serialised; several documents drawn at once agree.
  const std::string bytes = testing::make_pdf({{.width = 612, .height = 792, .texts = {}, .filled = {{36, 36, 108, 108}}}});
  const cv::Mat expected = render_page(*PdfDocument::open(bytes), 0, 100, std::nullopt).image;
  std::vector<cv::Mat> drawn(4);
  std::vector<std::thread> workers;
  for (cv::Mat& image : drawn) {
    // Each worker opens its own document. The reference to its image stays valid because the
    // vector has its full size before the threads start.
    workers.emplace_back([&bytes, &image] { image = render_page(*PdfDocument::open(bytes), 0, 100, std::nullopt).image; });
  }
  for (std::thread& worker : workers) worker.join();
  // The infinity norm is the largest difference of any channel, so 0 means identical images.
  for (const cv::Mat& image : drawn) EXPECT_EQ(cv::norm(image, expected, cv::NORM_INF), 0.0);
}

TEST_F(RenderTest, RefusesWhatIsNotAPdf) {
  EXPECT_THROW(PdfDocument::open("this is not a PDF"), RenderError);
  EXPECT_THROW(PdfDocument::open(""), RenderError);
  const auto pdf = document();
  EXPECT_THROW(render_page(*pdf, 5, 200, std::nullopt), RenderError);
}

}  // namespace
}  // namespace cw
