/*
 * Checks how text becomes a thread count, first through the parser alone, then through the
 * environment variable that ocr_threads() reads.
 */
#include "engine/ocr/thread_bound.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/errors.h"
#include "tests/engine/ocr/env_guard.h"

namespace cw {
namespace {

TEST(ThreadBound, ReadsAWholeDecimalNumber) {
  struct Case {
    std::string_view value;
    int bound;
  };
  constexpr Case kCases[] = {
      {"2", 2},    {" 2 ", 2},  // surrounding white space is allowed
      {"0", 0},    {"-3", -3},  // no range check: ONNX Runtime gets it unchanged
      {"+16", 16}, {"\t8\n", 8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(parse_thread_bound(c.value), c.bound);
  }
  // No value at all means the default, unlike an empty string, which is refused below.
  EXPECT_EQ(parse_thread_bound(std::nullopt), DEFAULT_THREADS);
}

TEST(ThreadBound, RefusesAnythingElse) {
  // A sign needs digits after it, and the last value is too large for a 32-bit int.
  constexpr std::string_view kBad[] = {"", " ", "two", "2.5", "+", "2 2", "99999999999"};
  for (std::string_view value : kBad) {
    SCOPED_TRACE(value);
    EXPECT_THROW(parse_thread_bound(value), InvalidValue);
  }
}

TEST(ThreadBound, FollowsTheEnvironmentAtEachCall) {
  testing::EnvGuard guard(std::string(THREADS_ENV), std::nullopt);
  EXPECT_EQ(ocr_threads(), 4);
  guard.set("2");
  EXPECT_EQ(ocr_threads(), 2);
  // A count remembered from the previous call would still give 2 here instead of throwing.
  guard.set("two");
  EXPECT_THROW(ocr_threads(), InvalidValue);
}

}  // namespace
}  // namespace cw
