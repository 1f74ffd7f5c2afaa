#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/ocr_image.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_listener.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"
#include "engine/ocr/page_reuse.h"
#include "engine/ocr/page_rotation.h"
#include "engine/ocr/word_engine.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/engine/ocr/turned_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

// The whole page rendered at the recognition resolution, as page_rotation gets it.
cv::Mat page_image(const std::string& pdf) {
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(pdf);
  return render_page(*document, 0, DEFAULT_DPI, std::nullopt).image;
}

TEST(PageUpright, TheClassifierTurnsOnlyUpsideDownPages) {
  struct Case {
    const char* name;
    bool upside_down;
    bool scanned;
  };
  constexpr Case kCases[] = {
      {"upright", false, false},
      {"upside down", true, false},
      {"upright scan", false, true},
      {"upside-down scan", true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string pdf = testing::ledger_pdf(c.upside_down);
    if (c.scanned) pdf = fixture::to_scan_pdf(pdf);
    const cv::Mat image = page_image(pdf);
    EXPECT_EQ(page_rotation(image), c.upside_down ? UPSIDE_DOWN : 0);
  }
}

// Card statement pages full of charges, a payment now and then: capitals and
// figures, most of which look alike or like another glyph when turned.
fixture::CardLedger dense_card_ledger(int pages) {
  constexpr int kRowsPerPage = 36;
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  ledger.transactions.clear();
  const char* places[] = {"OFFICE DEPOT #123 TORONTO ON", "AIR CANADA 0142 MONTREAL QC", "STAPLES 4411 OTTAWA ON",
                          "ROGERS WIRELESS", "UBER CANADA TORONTO ON", "SHELL C09876 CALGARY AB",
                          "AMAZON.CA MARKETPLACE", "TIM HORTONS #2231 OTTAWA ON"};
  for (int row = 0; row < pages * kRowsPerPage; ++row) {
    const unsigned day = 15 + row * 30 / (pages * kRowsPerPage);
    const Date transacted = day <= 31 ? *make_date(2024, 1, day) : *make_date(2024, 2, day - 31);
    const bool payment = row % 17 == 5;
    ledger.transactions.push_back(fixture::CardTransaction{
        .transacted = transacted,
        .posted = transacted,
        .description = {payment ? "PAYMENT - THANK YOU" : places[row % 8]},
        .amount = Decimal::from_text(std::to_string(3 + (row * 37) % 900) + "." + std::to_string(10 + (row * 13) % 90)),
        .payment = payment,
        .page_break_before = row > 0 && row % kRowsPerPage == 0});
  }
  return ledger;
}

// Every page of an upright office scan stays unturned, dense figure pages included,
// where a single orientation call reads some of them as upside down; the same scan
// fed upside down is still turned where the page holds enough letters to tell.
TEST(PageUpright, AnUprightOfficeScanIsNotTurnedAndTheSameScanUpsideDownIs) {
  struct Scanner {
    const char* name;
    fixture::ScanOptions options;
  };
  const Scanner kScanners[] = {
      {"smoothed by a 3-pixel kernel", {.dpi = 200, .skew_degrees = 0.3, .noise_sigma = 6, .blur_kernel = 3, .jpeg_quality = 85}},
      {"half a pixel of lens blur", fixture::office_scanner()},
  };
  const std::string pdf = fixture::to_pdf(fixture::td_visa_statement(dense_card_ledger(8)));
  for (const Scanner& scanner : kScanners) {
    SCOPED_TRACE(scanner.name);
    const std::unique_ptr<PdfDocument> document = PdfDocument::open(fixture::to_scan_pdf(pdf, scanner.options));
    ASSERT_EQ(document->page_count(), 10);
    for (int index = 0; index < document->page_count(); ++index) {
      SCOPED_TRACE("page " + std::to_string(index + 1));
      EXPECT_EQ(page_rotation(render_page(*document, index, DEFAULT_DPI, std::nullopt).image), 0);
    }
    // The last table page and the terms page, fed the other way up.
    for (const int index : {8, 9}) {
      SCOPED_TRACE("page " + std::to_string(index + 1) + " upside down");
      cv::Mat turned;
      cv::rotate(render_page(*document, index, DEFAULT_DPI, std::nullopt).image, turned, cv::ROTATE_180);
      EXPECT_EQ(page_rotation(turned), UPSIDE_DOWN);
    }
  }
}

TEST(PageUpright, AnUpsideDownScanIsReadUprightByTheSecondEngine) {
  const fs::path folder = fs::temp_directory_path() / ("ocr-upright-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  testing::EnvGuard cache(std::string(CACHE_ENV), (folder / "cache").string());
  const std::string scan = fixture::to_scan_pdf(testing::ledger_pdf(true));
  const std::vector<OcrPage> pages =
      ocr_pages("", {.data = scan, .engine = std::string(ENGINE_ONNXTR), .upright = true});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].rotation, UPSIDE_DOWN);
  // The boxes entry and the orientation decision, nothing else.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(cache_dir() / (content_key(scan).substr(0, 32) + "-200"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p0001" + boxes_suffix("", ENGINE_ONNXTR, 180) + ".json",
                                       "p0001" + orientation_suffix("") + ".json"}));
  // Turned back, the page is the upright drawing: its words lie where they were
  // drawn upright, "Closing" low on the left.
  const testing::DrawnText closing = {72, 450, 12, "Closing"};
  const Region ink = testing::ink_box(closing);
  const auto found = std::find_if(pages[0].boxes.begin(), pages[0].boxes.end(),
                                  [](const OcrBox& box) { return box.text == "Closing"; });
  ASSERT_NE(found, pages[0].boxes.end());
  EXPECT_NEAR(found->x0, ink.x0, 5.0);
  EXPECT_NEAR(found->y0, ink.y0, 5.0);
  for (const char* word : {"Statement", "13,476.93", "03/28/2024", "Payroll"}) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(std::any_of(pages[0].boxes.begin(), pages[0].boxes.end(),
                            [&](const OcrBox& box) { return box.text == word; }));
  }
  fs::remove_all(folder);
}

TEST(PageUpright, AnUpsideDownPhotographIsReadUprightByTheSecondEngine) {
  const fs::path folder = fs::temp_directory_path() / ("ocr-upright-image-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  testing::EnvGuard cache(std::string(CACHE_ENV), (folder / "cache").string());
  cv::Mat bgr;
  cv::cvtColor(page_image(testing::ledger_pdf(true)), bgr, cv::COLOR_RGB2BGR);
  std::vector<unsigned char> encoded;
  ASSERT_TRUE(cv::imencode(".png", bgr, encoded));
  const std::string png(encoded.begin(), encoded.end());
  const OcrPage page = ocr_image("", {.data = png, .upright = true, .engine = std::string(ENGINE_ONNXTR)});
  EXPECT_EQ(page.rotation, UPSIDE_DOWN);
  EXPECT_TRUE(fs::is_regular_file(*cache_path(content_key(png), 0, 0, boxes_suffix("img3000", ENGINE_ONNXTR, 180))));
  EXPECT_EQ(orientation_get(cache_path(content_key(png), 0, 0, orientation_suffix("img3000"))), UPSIDE_DOWN);
  EXPECT_TRUE(std::any_of(page.boxes.begin(), page.boxes.end(), [](const OcrBox& box) { return box.text == "13,476.93"; }));
  fs::remove_all(folder);
}

// The scan and photograph routes' two readings, the first engine's then the second's,
// with the pages kept between them in a reuse scope (the second read ahead beside the
// first, and the next page oriented after it) or not: the same boxes, turns and count
// of reads, and the same cache entries. The scan's first page is upside down and its
// second upright, so a page oriented ahead that is not the next one shows.
TEST(PageUpright, BothReadingsAreTheSameWhetherThePageIsReusedOrNot) {
  const fs::path folder = fs::temp_directory_path() / ("ocr-reuse-" + std::to_string(::getpid()));
  const std::string scan = fixture::to_scan_pdf(testing::ledger_pages_pdf({true, false}));
  cv::Mat bgr;
  cv::cvtColor(page_image(testing::ledger_pdf(true)), bgr, cv::COLOR_RGB2BGR);
  std::vector<unsigned char> encoded;
  ASSERT_TRUE(cv::imencode(".png", bgr, encoded));
  const std::string png(encoded.begin(), encoded.end());
  struct Source {
    const char* name;
    std::function<std::vector<OcrPage>(std::string_view engine)> read;
    std::vector<int> rotations;
  };
  const Source sources[] = {
      {"scan",
       [&scan](std::string_view engine) {
         return ocr_pages("", {.data = scan, .engine = std::string(engine), .upright = true});
       },
       {UPSIDE_DOWN, 0}},
      {"photograph",
       [&png](std::string_view engine) {
         return std::vector<OcrPage>{ocr_image("", {.data = png, .upright = true, .engine = std::string(engine)})};
       },
       {UPSIDE_DOWN}},
  };
  const auto entries = [&folder](const char* root) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder / root)) {
      found.insert(fs::relative(entry.path(), folder / root).string());
    }
    return found;
  };
  for (const Source& source : sources) {
    for (const bool cached : {false, true}) {
      SCOPED_TRACE(std::string(source.name) + (cached ? ", cache on" : ", cache off"));
      fs::remove_all(folder);
      testing::EnvGuard cache(std::string(CACHE_ENV), cached ? (folder / "apart").string() : "off");
      const auto both = [&source] {
        std::vector<OcrPage> pages = source.read(ENGINE_RAPIDOCR);
        for (OcrPage& page : source.read(ENGINE_ONNXTR)) pages.push_back(std::move(page));
        return pages;
      };
      int apart_reads = 0;
      std::vector<OcrPage> apart;
      {
        CountPages counting([&] { ++apart_reads; });
        apart = both();
      }
      cache.set(cached ? (folder / "reused").string() : "off");
      int reused_reads = 0;
      std::vector<OcrPage> reused;
      {
        CountPages counting([&] { ++reused_reads; });
        const PageReuse reuse{std::string(ENGINE_ONNXTR)};
        reused = both();
      }
      EXPECT_EQ(reused_reads, apart_reads);
      ASSERT_EQ(apart.size(), 2 * source.rotations.size());
      ASSERT_EQ(reused.size(), apart.size());
      for (std::size_t index = 0; index < apart.size(); ++index) {
        EXPECT_EQ(reused[index].rotation, source.rotations[index % source.rotations.size()]);
        EXPECT_EQ(reused[index].rotation, apart[index].rotation);
        EXPECT_EQ(reused[index].boxes, apart[index].boxes);
      }
      if (cached) {
        EXPECT_EQ(entries("reused"), entries("apart"));
      }
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace cw
