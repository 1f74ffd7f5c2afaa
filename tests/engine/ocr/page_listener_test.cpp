/*
 * Checks that page_read calls the listener registered innermost on the calling thread, and that
 * the end of a CountPages scope brings back the one before it.
 */
#include "engine/ocr/page_listener.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace cw {
namespace {

TEST(PageListener, NestedRegistrationsRestoreTheOuterOne) {
  int outer = 0;
  int inner = 0;
  page_read();  // nothing registered: nothing happens
  {
    CountPages outer_scope([&] { ++outer; });
    page_read();
    {
      CountPages inner_scope([&] { ++inner; });
      // The inner listener replaces the outer one, so these two reads leave outer unchanged.
      page_read();
      page_read();
    }
    page_read();
  }
  page_read();
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 2);
}

TEST(PageListener, RestoredWhenTheBlockEndsByAnError) {
  int outer = 0;
  CountPages outer_scope([&] { ++outer; });
  try {
    CountPages failing([] { throw std::runtime_error("listener failed"); });
    page_read();
    FAIL() << "the listener's error must propagate";
  } catch (const std::runtime_error&) {
  }
  // Unwinding has already destroyed the failing scope, so this read reaches the outer listener.
  page_read();
  EXPECT_EQ(outer, 1);
}

TEST(PageListener, ReadsOnAnotherThreadAreNotCounted) {
  int count = 0;
  CountPages scope([&] { ++count; });
  std::thread([] { page_read(); }).join();
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace cw
