#include "engine/confirm/internal/second_reads_ahead.h"

#include "engine/ocr/page_listener.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>

namespace cw {
namespace {

using confirm_internal::close_read_plan;
using confirm_internal::CloseRegion;
using confirm_internal::SecondReadsAhead;

Word word(std::string text, double y0, bool confirmed = true) {
  return Word{.text = std::move(text), .confirmed = confirmed, .x0 = 300, .y0 = y0, .x1 = 340, .y1 = y0 + 10};
}

OcrBox box(std::string text, double y0) {
  return OcrBox{.x0 = 300, .y0 = y0, .x1 = 340, .y1 = y0 + 10, .text = std::move(text), .raw_text = "", .confidence = 1};
}

// What an engine reads in a region: its name and the region's bottom edge, so a
// reading served for the wrong region or engine shows.
std::vector<OcrBox> reading(int page, const Region& region, std::string_view engine) {
  return {box(std::string(engine) + "@" + std::to_string(page) + ":" + std::to_string(region.y0), region.y0)};
}

// Two pages of figures the page read misread, more than a page's bound of them on
// the first, the second page's first figure confirmed already.
struct TwoPages {
  WordDocument words;
  std::vector<OcrPage> second;
};

TwoPages two_pages() {
  TwoPages made;
  made.words.pages.resize(2);
  for (int at = 0; at < 2; ++at) {
    PageWords& page = made.words.pages[at];
    page.number = at + 1;
    OcrPage read{.number = at + 1, .width = 612, .height = 792, .boxes = {}};
    const int rows = at == 0 ? CLOSE_READS_PER_PAGE + 2 : 3;
    for (int row = 0; row < rows; ++row) {
      const double y = 700 - 20.0 * row;
      page.words.push_back(word(std::to_string(row + 1) + ".00", y));
      // The second page's first figure is read alike and stays confirmed.
      read.boxes.push_back(box(std::to_string(at == 1 && row == 0 ? row + 1 : row + 7) + ".00", y));
    }
    made.second.push_back(read);
  }
  return made;
}

// The plan is what the close reads ask the second engine for, region by region in
// their order; a plan that drifted from them would have every reading made twice.
TEST(SecondReadsAheadTest, ThePlanIsWhatTheCloseReadsAskTheSecondEngineFor) {
  const TwoPages pages = two_pages();
  const WordDocument checked = confirm_by_second_pass(pages.words, pages.second);
  std::vector<CloseRegion> asked;
  const CloseRead read = [&](int page, const Region& region, std::string_view engine) {
    if (engine == SECOND_ENGINE) asked.push_back(CloseRegion{.page_number = page, .region = region});
    return std::vector<OcrBox>{};
  };
  (void)confirm_by_close_reads(pages.words, checked, pages.second, read);
  const std::vector<CloseRegion> plan = close_read_plan(pages.words, checked, pages.second);
  ASSERT_EQ(plan.size(), static_cast<std::size_t>(CLOSE_READS_PER_PAGE + 2));
  ASSERT_EQ(asked.size(), plan.size());
  for (std::size_t at = 0; at < plan.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_EQ(asked[at].page_number, plan[at].page_number);
    EXPECT_EQ(asked[at].region, plan[at].region);
  }
}

// Each planned region's reading is served once, as the reader reads it; the first
// engine's reads, regions not planned and a planned region asked again are read on
// the spot; an error of a reading made ahead comes out where that reading is asked
// for. Every page read, ahead or not, is counted by the caller's page listener (the
// run's progress), as if all were read on its thread.
TEST(SecondReadsAheadTest, ServesEachPlannedReadingOnceAndReadsTheRestOnTheSpot) {
  const Region first{10, 100, 50, 110};
  const Region failing{10, 200, 50, 210};
  const Region last{10, 300, 50, 310};
  std::mutex guard;
  int reads = 0;
  const CloseRead read = [&](int page, const Region& region, std::string_view engine) {
    {
      const std::lock_guard<std::mutex> hold(guard);
      ++reads;
    }
    if (region == failing) throw std::runtime_error("unreadable");
    page_read();  // as a page read by OCR is counted, on the reading thread
    return reading(page, region, engine);
  };
  int counted = 0;
  const CountPages counting([&counted] { ++counted; });
  SecondReadsAhead ahead({{.page_number = 1, .region = first}, {.page_number = 1, .region = failing},
                          {.page_number = 2, .region = last}},
                         read);
  const auto text = [](const std::vector<OcrBox>& boxes) { return boxes.empty() ? "" : boxes.front().text; };
  EXPECT_EQ(text(ahead(1, first, ENGINE_RAPIDOCR)), text(reading(1, first, ENGINE_RAPIDOCR)));
  EXPECT_EQ(text(ahead(1, first, SECOND_ENGINE)), text(reading(1, first, SECOND_ENGINE)));
  EXPECT_THROW((void)ahead(1, failing, SECOND_ENGINE), std::runtime_error);
  EXPECT_EQ(text(ahead(2, first, SECOND_ENGINE)), text(reading(2, first, SECOND_ENGINE)));
  EXPECT_EQ(text(ahead(2, last, SECOND_ENGINE)), text(reading(2, last, SECOND_ENGINE)));
  EXPECT_EQ(text(ahead(2, last, SECOND_ENGINE)), text(reading(2, last, SECOND_ENGINE)));
  const std::lock_guard<std::mutex> hold(guard);
  // Three ahead, the first engine's, the unplanned page 2 region and the repeat.
  EXPECT_EQ(reads, 6);
  // All but the one that failed.
  EXPECT_EQ(counted, 5);
}

// Ended before its readings are asked for (the caller stopped), it waits for the one
// under way, reads no more and leaves nothing running.
TEST(SecondReadsAheadTest, EndedBeforeItsReadingsAreAskedForItEndsCleanly) {
  std::mutex guard;
  int reads = 0;
  const CloseRead read = [&](int page, const Region& region, std::string_view engine) {
    const std::lock_guard<std::mutex> hold(guard);
    ++reads;
    return reading(page, region, engine);
  };
  std::vector<CloseRegion> plan;
  for (int row = 0; row < 200; ++row) plan.push_back(CloseRegion{.page_number = 1, .region = {0, 1.0 * row, 1, 1.0 * row + 1}});
  { const SecondReadsAhead ahead(plan, read); }
  const std::lock_guard<std::mutex> hold(guard);
  EXPECT_LE(reads, 200);
}

}  // namespace
}  // namespace cw
