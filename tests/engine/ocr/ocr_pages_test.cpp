/*
 * Runs PDF page recognition end to end on documents generated in memory. One fixture reads a drawn
 * statement page with the real engines and compares boxes with where the ink was placed; the one
 * derived from it plants cache entries on blank pages, so that returned text reveals which entry
 * was chosen. Both work in a temporary folder holding the cache, and restore the environment
 * variable that points to it. Page numbers in requests start at 1, while cache paths use an index
 * from 0.
 */
#include "engine/ocr/ocr_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/errors.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_listener.h"
#include "engine/ocr/page_reuse.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/engine/ocr/runtime_debug_log.h"
#include "tests/engine/ocr/pdf_fixture.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

using testing::DrawnText;

// A statement page: a heading, dates and amounts in rows, a closing line.
const std::vector<DrawnText> kStatement = {
    {72, 720, 18, "Statement"},
    {72, 640, 14, "03/01/2024"},  {400, 640, 14, "1,234.56"},
    {72, 600, 14, "03/15/2024"},  {400, 600, 14, "-45.00"},
    {72, 560, 14, "03/28/2024"},  {400, 560, 14, "10,007.89"},
    {72, 480, 14, "Closing"},     {400, 480, 14, "11,197.45"},
};

std::string statement_pdf() { return testing::make_pdf({{.width = 612, .height = 792, .texts = kStatement}}); }

class OcrPagesTest : public ::testing::Test {
 protected:
  // The folder is emptied before use as well as after, so entries left by an earlier process with
  // the same id cannot answer for a real read.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ocr-pages-e2e-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    cache_.set((folder_ / "cache").string());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Turns boxes into text with coordinates to six decimals, so one string comparison covers
  // wording, positions and order, and a failure prints them.
  static std::string describe(const std::vector<OcrBox>& boxes) {
    std::string text;
    for (const OcrBox& box : boxes) {
      text += "[" + box.text + "] " + std::to_string(box.x0) + "," + std::to_string(box.y0) + "," +
              std::to_string(box.x1) + "," + std::to_string(box.y1) + "\n";
    }
    return text;
  }

  fs::path folder_;
  testing::EnvGuard cache_{std::string(CACHE_ENV), std::nullopt};
};

TEST_F(OcrPagesTest, ReadsEveryAmountAndDateWhereItWasDrawn) {
  // The path is never opened because the bytes are passed in data; no such file exists.
  const std::vector<OcrPage> pages = ocr_pages(folder_ / "unused.pdf", {.data = statement_pdf()});
  ASSERT_EQ(pages.size(), 1u);
  const OcrPage& page = pages[0];
  EXPECT_EQ(page.number, 1);
  EXPECT_EQ(page.width, 612.0);
  EXPECT_EQ(page.height, 792.0);
  EXPECT_EQ(page.dpi, 200.0);
  EXPECT_EQ(page.rotation, 0);
  for (const DrawnText& drawn : kStatement) {
    SCOPED_TRACE(drawn.text);
    const Region ink = testing::ink_box(drawn);
    const auto found = std::find_if(page.boxes.begin(), page.boxes.end(),
                                    [&](const OcrBox& box) { return box.text == drawn.text; });
    // This has to be an assertion that ends the test, since the lines after it dereference the
    // iterator.
    ASSERT_NE(found, page.boxes.end());
    // Boxes are in points from the page's bottom left, so the tolerance of 4 is about 11 pixels at
    // 200 dpi (4 * 200 / 72).
    EXPECT_NEAR(found->x0, ink.x0, 4.0);
    EXPECT_NEAR(found->x1, ink.x1, 4.0);
    EXPECT_NEAR(found->y0, ink.y0, 4.0);
    EXPECT_NEAR(found->y1, ink.y1, 4.0);
    EXPECT_GE(found->confidence, 0.5);
  }
}

TEST_F(OcrPagesTest, ASecondReadComesFromTheCacheAndIsStillCounted) {
  const std::string pdf = statement_pdf();
  int reads = 0;
  CountPages counting([&] { ++reads; });
  const std::vector<OcrPage> first = ocr_pages("", {.pages = std::vector<int>{1}, .data = pdf});
  // Page 1 is index 0 here; resolution, engine and rotation are part of the entry's address as
  // well.
  const CachePath entry = cache_path(content_key(pdf), 200, 0, boxes_suffix("", ENGINE_RAPIDOCR, 0));
  ASSERT_TRUE(entry && fs::is_regular_file(*entry));
  EXPECT_EQ(cache_get(entry), first[0].boxes);
  // Mark the entry: what comes back next can only have come from it.
  cache_put(entry, {OcrBox{.x0 = 1, .y0 = 2, .x1 = 3, .y1 = 4, .text = "", .raw_text = "0CT", .confidence = 0.7}});
  const std::vector<OcrPage> again = ocr_pages("", {.pages = std::vector<int>{1, 1}, .data = pdf});
  ASSERT_EQ(again.size(), 2u);
  for (const OcrPage& page : again) {
    ASSERT_EQ(page.boxes.size(), 1u);
    // The entry held "0CT" with a zero: the correction to letters is applied when an entry is
    // read, not stored in it.
    EXPECT_EQ(page.boxes[0].text, "OCT");
    EXPECT_EQ(page.width, 612.0);
  }
  // One read for the first call and two for the second: a page asked for twice counts twice,
  // cached or not.
  EXPECT_EQ(reads, 3);
}

// A page read upright by both engines, every model built in this process, with HOME
// an empty folder: the engine writes its page cache and nothing else (the packaged
// ONNX Runtime would record its use under HOME's cache folder and in /tmp).
TEST_F(OcrPagesTest, WritesNothingButThePageCache) {
  const fs::path home = folder_ / "home";
  fs::create_directories(home);
  testing::EnvGuard home_guard("HOME", home.string());
  // With this variable set, a library could put its cache there and not under HOME, where the test
  // looks.
  testing::EnvGuard xdg_guard("XDG_CACHE_HOME", std::nullopt);
  // Taken before any model runs, so the later comparison shows only what this test caused.
  const auto debug_log = testing::runtime_debug_log();
  const std::string pdf = statement_pdf();
  // Entries are kept per engine, so the second pass cannot be answered by the first one's boxes
  // and must run its own models.
  for (const std::string_view engine : {ENGINE_RAPIDOCR, ENGINE_ONNXTR}) {
    EXPECT_FALSE(ocr_pages(folder_ / "unused.pdf", {.data = pdf, .engine = std::string(engine), .upright = true})
                     .front()
                     .boxes.empty());
  }
  std::string written;
  // Paths are gathered into a string, not counted, so a failure names the files that appeared.
  for (const auto& entry : fs::recursive_directory_iterator(home)) written += entry.path().string() + "\n";
  EXPECT_EQ(written, "");
  EXPECT_EQ(testing::runtime_debug_log(), debug_log);
  EXPECT_FALSE(fs::is_empty(folder_ / "cache"));
}

TEST_F(OcrPagesTest, ARegionIsReadAloneInWholePageCoordinates) {
  const std::string pdf = statement_pdf();
  // The crop is given the page size in points: 792 * 0.85 = 673.2, so the band keeps the heading
  // at baseline 720 and leaves out the first row at 640.
  const std::vector<OcrPage> pages =
      ocr_pages("", {.crop = [](double width, double height) { return Region{0.0, height * 0.85, width, height}; },
                     .region_key = "-masthead",
                     .data = pdf});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].height, 792.0);
  ASSERT_EQ(pages[0].boxes.size(), 1u) << describe(pages[0].boxes);
  EXPECT_EQ(pages[0].boxes[0].text, "Statement");
  const Region ink = testing::ink_box(kStatement[0]);
  EXPECT_NEAR(pages[0].boxes[0].y0, ink.y0, 3.0);
  EXPECT_NEAR(pages[0].boxes[0].x0, ink.x0, 3.0);
  // The region key separates the band's entry from the whole page's, which must not exist after
  // reading only a part.
  EXPECT_TRUE(cache_get(cache_path(content_key(pdf), 200, 0, boxes_suffix("-masthead", ENGINE_RAPIDOCR, 0))));
  EXPECT_FALSE(fs::exists(*cache_path(content_key(pdf), 200, 0, boxes_suffix("", ENGINE_RAPIDOCR, 0))));
}

// Close regions read inside a reuse scope are cut from one drawing of the page; each
// must read exactly as the same region drawn alone does, box for box, so a reading
// never depends on whether a page was kept.
TEST_F(OcrPagesTest, RegionsCutFromAKeptPageReadAsRegionsDrawnAlone) {
  const std::string pdf = statement_pdf();
  const std::vector<Region> regions = {
      {380, 630, 500, 660},  // an amount, high on the page
      {60, 590, 180, 620},   // a date further down
      {380, 470, 500, 500},  // the closing amount
  };
  // Each region's lower edge goes into its key, so the three have distinct names, such as
  // "-close-630.000000".
  const auto read = [&](const Region& region, std::string_view engine) {
    return ocr_pages("", {.dpi = 400,
                          .crop = [region](double, double) { return region; },
                          .region_key = "-close-" + std::to_string(region.y0),
                          .data = pdf,
                          .engine = std::string(engine)})
        .front();
  };
  for (const std::string_view engine : {ENGINE_RAPIDOCR, ENGINE_ONNXTR}) {
    std::vector<std::string> alone;
    {
      // The cache is off for both rounds; otherwise the second would return the stored boxes of
      // the first and prove nothing. This round ends before the reuse scope opens, so each region
      // is drawn by itself.
      const testing::EnvGuard no_cache{std::string(CACHE_ENV), std::string("off")};
      for (const Region& region : regions) alone.push_back(describe(read(region, engine).boxes));
    }
    const testing::EnvGuard no_cache{std::string(CACHE_ENV), std::string("off")};
    const PageReuse scope;
    for (std::size_t at = 0; at < regions.size(); ++at) {
      SCOPED_TRACE(std::string(engine) + " region " + std::to_string(at));
      const OcrPage page = read(regions[at], engine);
      // Without this check, two empty readings would count as equal.
      EXPECT_NE(describe(page.boxes), "");
      EXPECT_EQ(describe(page.boxes), alone[at]);
    }
  }
}

// Pages served from seeded cache entries: no recognition is needed.
class CachedPagesTest : public OcrPagesTest {
 protected:
  // The base SetUp must run first, because it points the cache at the test's folder before
  // anything is seeded. The three pages are blank and differ in size, so any text comes from an
  // entry and each size identifies its page.
  void SetUp() override {
    OcrPagesTest::SetUp();
    pdf_ = testing::make_pdf({{.width = 612, .height = 792}, {.width = 595, .height = 842}, {.width = 300, .height = 400}});
    key_ = content_key(pdf_);
  }
  // Stores a single box whose raw_text labels the entry; the default of 200 dpi matches what
  // ocr_pages uses when none is given.
  void seed(int page_index, std::string_view suffix, std::string_view raw_text, int dpi = 200) {
    cache_put(cache_path(key_, dpi, page_index, suffix),
              {OcrBox{.x0 = 1, .y0 = 2, .x1 = 3, .y1 = 4, .text = "", .raw_text = std::string(raw_text), .confidence = 1}});
  }
  static std::string first_engine_suffix() { return boxes_suffix("", ENGINE_RAPIDOCR, 0); }
  static std::vector<std::string> texts(const std::vector<OcrPage>& pages) {
    std::vector<std::string> result;
    // at() throws on a page without boxes, so a missed entry fails the test instead of reading
    // past the end.
    for (const OcrPage& page : pages) result.push_back(page.boxes.at(0).text);
    return result;
  }
  std::string pdf_;
  std::string key_;
};

TEST_F(CachedPagesTest, EveryPageInOrderWithItsOwnSize) {
  seed(0, first_engine_suffix(), "one");
  seed(1, first_engine_suffix(), "two");
  seed(2, first_engine_suffix(), "three");
  int reads = 0;
  CountPages counting([&] { ++reads; });
  const std::vector<OcrPage> pages = ocr_pages("", {.data = pdf_});
  EXPECT_EQ(texts(pages), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(pages[1].number, 2);
  EXPECT_EQ(pages[1].width, 595.0);
  EXPECT_EQ(pages[2].height, 400.0);
  EXPECT_EQ(reads, 3);
  // Results follow the order of the request, not of the document.
  EXPECT_EQ(texts(ocr_pages("", {.pages = std::vector<int>{3, 1}, .data = pdf_})),
            (std::vector<std::string>{"three", "one"}));
  // An empty list means no pages, unlike an absent one, which means all. It adds nothing to the
  // count: 3 + 2 + 0 = 5.
  EXPECT_TRUE(ocr_pages("", {.pages = std::vector<int>{}, .data = pdf_}).empty());
  EXPECT_EQ(reads, 5);
}

TEST_F(CachedPagesTest, EntriesByEngineRotationAndResolution) {
  seed(0, boxes_suffix("", ENGINE_ONNXTR, 0), "word engine");
  seed(0, boxes_suffix("", ENGINE_RAPIDOCR, 180), "turned");
  seed(0, orientation_suffix(""), "");
  cache_write(cache_path(key_, 200, 0, orientation_suffix("")), Json{{"rotation", 180}});
  seed(0, first_engine_suffix(), "at 150", 150);
  EXPECT_EQ(texts(ocr_pages("", {.pages = std::vector<int>{1}, .data = pdf_, .engine = "onnxtr"})),
            std::vector<std::string>{"word engine"});
  // The stored decision of 180 is looked up first and then selects the boxes filed under that
  // rotation, so "turned" is returned.
  const std::vector<OcrPage> upright = ocr_pages("", {.pages = std::vector<int>{1}, .data = pdf_, .upright = true});
  EXPECT_EQ(upright[0].rotation, 180);
  EXPECT_EQ(texts(upright), std::vector<std::string>{"turned"});
  EXPECT_EQ(texts(ocr_pages("", {.pages = std::vector<int>{1}, .dpi = 150, .data = pdf_})),
            std::vector<std::string>{"at 150"});
  EXPECT_EQ(ocr_pages("", {.pages = std::vector<int>{1}, .dpi = 150, .data = pdf_})[0].dpi, 150.0);
}

TEST_F(CachedPagesTest, Refusals) {
  try {
    // The file does not exist, yet the error is about the options: they are checked before the
    // path is opened.
    ocr_pages(folder_ / "missing.pdf",
              {.crop = [](double w, double h) { return Region{0, 0, w, h}; }, .region_key = "-band", .upright = true});
    FAIL() << "expected InvalidValue";
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "upright turns a whole page; a region is read as rendered");
  }
  // A crop needs a region key, since an empty one is the address of the whole page's entry.
  EXPECT_THROW(ocr_pages("", {.crop = [](double w, double h) { return Region{0, 0, w, h}; }, .data = pdf_}),
               InvalidValue);
  EXPECT_THROW(ocr_pages(folder_ / "missing.pdf"), IoError);
  EXPECT_THROW(ocr_pages("", {.data = std::string("not a PDF")}), RenderError);
  // The document has three pages, so 4 is one past the last.
  EXPECT_THROW(ocr_pages("", {.pages = std::vector<int>{4}, .data = pdf_}), RenderError);
}

TEST_F(CachedPagesTest, ACacheSwitchedOffIsNeitherReadNorWritten) {
  seed(0, first_engine_suffix(), "cached");
  // Changes the value through the fixture's guard, which still restores the one from before the
  // test.
  cache_.set("off");
  int reads = 0;
  CountPages counting([&] { ++reads; });
  // A blank page: whatever comes back was read, not taken from the seeded entry.
  const std::vector<OcrPage> pages = ocr_pages("", {.pages = std::vector<int>{1}, .data = pdf_, .engine = "onnxtr"});
  EXPECT_TRUE(pages.at(0).boxes.empty());
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace cw
