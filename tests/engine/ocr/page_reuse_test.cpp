#include "engine/ocr/page_reuse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ocr/thread_bound.h"
#include "tests/engine/ocr/env_guard.h"

namespace cw {
namespace {

// A reading made ahead waits until the second reading takes it, which on a scan is
// after the first engine has read every page: what the reading read from must not
// wait with it, or a long scan holds every page's pixels at once.
TEST(PageReuse, AReadingAheadLetsGoOfWhatItReadOnceItEnds) {
  testing::EnvGuard threads(std::string(THREADS_ENV), "2");
  PageReuse scope(std::string("second"));
  auto pixels = std::make_shared<int>(7);
  const std::weak_ptr<int> watched = pixels;
  ASSERT_TRUE(scope.may_read_ahead());
  scope.read_ahead("page-1", [held = std::move(pixels)] {
    return std::vector<OcrBox>{OcrBox{.x0 = 0, .y0 = 0, .x1 = 1, .y1 = 1, .text = std::to_string(*held), .raw_text = "", .confidence = 1}};
  });
  // Waits for the reading still running before another may start.
  ASSERT_TRUE(scope.may_read_ahead());
  EXPECT_TRUE(watched.expired());

  const std::optional<std::vector<OcrBox>> taken = scope.take("page-1");
  ASSERT_TRUE(taken.has_value());
  ASSERT_EQ(taken->size(), 1U);
  EXPECT_EQ(taken->front().text, "7");
  EXPECT_FALSE(scope.take("page-1").has_value());
}

}  // namespace
}  // namespace cw
