/*
 * Runs image recognition end to end on PNGs generated in memory, with the page cache pointed at a
 * folder of the test process's own. Some tests recognise drawn or blank images, others plant a
 * cache entry first and tell by its contents whether it was used. Entries are found by the image's
 * content, its size limit, the engine and the rotation.
 */
#include "engine/ocr/ocr_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "engine/core/atomic_file.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_listener.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/engine/ocr/pdf_fixture.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

// A photographed line: 600 by 200 pixels, one amount drawn 40 pixels high.
const testing::DrawnText kAmount{60, 80, 40, "1,234.56"};  // baseline 80 pixels above the bottom

std::string amount_png() { return testing::text_png(600, 200, kAmount); }

std::string blank_png(int width, int height) {
  std::vector<unsigned char> bytes;
  cv::imencode(".png", cv::Mat(height, width, CV_8UC3, cv::Scalar(255, 255, 255)), bytes);
  return std::string(bytes.begin(), bytes.end());
}

class OcrImageTest : public ::testing::Test {
 protected:
  // Leftovers of an earlier process with the same id are removed first, since a stale entry could
  // answer in place of a fresh read.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ocr-image-test-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    cache_.set((folder_ / "cache").string());
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
  // Clears the variable until SetUp names the folder; its destructor restores the outer value
  // after TearDown.
  testing::EnvGuard cache_{std::string(CACHE_ENV), std::nullopt};
};

TEST_F(OcrImageTest, ImageScale) {
  // The longer side decides: 3000 / 4000 = 0.75. Smaller images are never enlarged, and a size of
  // zero gives 1.0 instead of a division by zero.
  EXPECT_EQ(image_scale(4000, 3000, 3000), 0.75);
  EXPECT_EQ(image_scale(1200, 1600, 3000), 1.0);
  EXPECT_DOUBLE_EQ(image_scale(7000, 2, 3000), 3000.0 / 7000.0);
  EXPECT_EQ(image_scale(0, 0, 3000), 1.0);
}

TEST_F(OcrImageTest, PixelsAreSeenAsPointsFromTheBottomLeft) {
  const Region ink = testing::ink_box(kAmount);
  int reads = 0;
  CountPages counting([&] { ++reads; });
  // At 300 the 600-pixel side is halved for reading, yet the page size and boxes must come back in
  // the original 600 by 200 frame.
  for (int max_side : {3000, 300}) {  // read at its own size, then scaled down by half
    SCOPED_TRACE(max_side);
    const OcrPage page = ocr_image("", {.data = amount_png(), .max_side = max_side});
    EXPECT_EQ(page.number, 1);
    EXPECT_EQ(page.dpi, 72.0);
    EXPECT_EQ(page.width, 600.0);
    EXPECT_EQ(page.height, 200.0);
    ASSERT_EQ(page.boxes.size(), 1u);
    EXPECT_EQ(page.boxes[0].text, "1,234.56");
    EXPECT_NEAR(page.boxes[0].x0, ink.x0, 6.0);
    EXPECT_NEAR(page.boxes[0].x1, ink.x1, 6.0);
    EXPECT_NEAR(page.boxes[0].y0, ink.y0, 6.0);
    EXPECT_NEAR(page.boxes[0].y1, ink.y1, 6.0);
  }
  EXPECT_EQ(reads, 2);
}

TEST_F(OcrImageTest, ALargePhotographKeepsItsFrame) {
  // Entries per max_side; the seeded one proves no recognition was needed.
  const std::string png = blank_png(4000, 3000);
  // The box reaches 3990 by 2990, beyond the 3000 by 2250 reduced image, so entries hold
  // coordinates of the original frame. Only raw_text is filled; text is derived from it on
  // reading.
  cache_put(cache_path(content_key(png), 0, 0, boxes_suffix("img3000", ENGINE_RAPIDOCR, 0)),
            {OcrBox{.x0 = 3900, .y0 = 2900, .x1 = 3990, .y1 = 2990, .text = "", .raw_text = "far corner", .confidence = 1}});
  int reads = 0;
  CountPages counting([&] { ++reads; });
  const OcrPage page = ocr_image(folder_ / "missing.png", {.data = png});
  EXPECT_EQ(page.width, 4000.0);
  EXPECT_EQ(page.height, 3000.0);
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].text, "far corner");
  // A page served from the cache counts as a read too.
  EXPECT_EQ(reads, 1);
  // Another max_side is another entry: a blank image recognised afresh has no boxes.
  EXPECT_TRUE(ocr_image("", {.data = blank_png(800, 600), .max_side = 2000}).boxes.empty());
  EXPECT_TRUE(fs::exists(*cache_path(content_key(blank_png(800, 600)), 0, 0, boxes_suffix("img2000", ENGINE_RAPIDOCR, 0))));
}

TEST_F(OcrImageTest, AnEntryOfAnotherVersionIsReadAgainAndRewritten) {
  const std::string png = blank_png(64, 64);
  const CachePath entry = cache_path(content_key(png), 0, 0, boxes_suffix("img3000", ENGINE_RAPIDOCR, 0));
  fs::create_directories(entry->parent_path());
  // Accepting this entry would return "old"; the blank image instead gives no boxes, and the file
  // is replaced in the version 2 form.
  std::ofstream(*entry) << R"({"version": 1, "boxes": [{"x0": 1, "y0": 2, "x1": 3, "y1": 4, "raw_text": "old", "confidence": 1}]})";
  EXPECT_TRUE(ocr_image("", {.data = png}).boxes.empty());
  EXPECT_EQ(read_file(*entry), R"({"version": 2, "boxes": []})");
}

TEST_F(OcrImageTest, Refusals) {
  EXPECT_THROW(ocr_image("", {.data = std::string("a text file saved as .png")}), ImageUnreadable);
  EXPECT_THROW(ocr_image(folder_ / "missing.png"), IoError);
}

TEST_F(OcrImageTest, AnUprightReadStoresItsDecisionBesideTheSecondEnginesBoxes) {
  const std::string png = blank_png(200, 100);
  const OcrPage page = ocr_image("", {.data = png, .upright = true, .engine = std::string(ENGINE_ONNXTR)});
  EXPECT_EQ(page.rotation, 0);
  EXPECT_TRUE(page.boxes.empty());
  // The turn is kept in an entry separate from the boxes, which are filed under the rotation that
  // was chosen, here 0.
  EXPECT_EQ(orientation_get(cache_path(content_key(png), 0, 0, orientation_suffix("img3000"))), 0);
  EXPECT_TRUE(fs::exists(*cache_path(content_key(png), 0, 0, boxes_suffix("img3000", ENGINE_ONNXTR, 0))));
}

}  // namespace
}  // namespace cw
