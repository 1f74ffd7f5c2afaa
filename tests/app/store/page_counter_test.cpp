#include "app/store/page_counter.h"

#include <gtest/gtest.h>

#include "store_test_support.h"

namespace cw {
namespace {

class PageCounterTest : public ::testing::Test {
 protected:
  int pages_on_disk() { return static_cast<int>(store.meta("local", meta.run_id)->pages_read); }

  testing::TempDir temp;
  LocalRunStore store{temp.path()};
  RunMeta meta = store.create("local", {}, 1, 1);
  double now = 100.0;
  SecondsClock clock = [this] { return now; };
};

TEST_F(PageCounterTest, PagesWithinTheFirstSecondAreNotWritten) {
  PageCounter counter(store, meta, clock);
  for (int page = 0; page < 5; ++page) {
    now += 0.19;
    counter();
  }
  EXPECT_EQ(meta.pages_read, 5);
  EXPECT_EQ(pages_on_disk(), 0);
}

TEST_F(PageCounterTest, ExactlyOneSecondIsEnoughAndWritesAreASecondApart) {
  PageCounter counter(store, meta, clock);
  now += 1.0;
  counter();
  EXPECT_EQ(pages_on_disk(), 1);
  now += 0.5;
  counter();
  EXPECT_EQ(pages_on_disk(), 1);
  now += 0.5;
  counter();
  EXPECT_EQ(pages_on_disk(), 3);
}

TEST_F(PageCounterTest, CountingGoesOnFromTheStoredValue) {
  meta.pages_read = 7;
  PageCounter counter(store, meta, clock);
  now += 2.0;
  counter();
  EXPECT_EQ(pages_on_disk(), 8);
}

TEST_F(PageCounterTest, ADeletedRunIsNotWrittenBack) {
  PageCounter counter(store, meta, clock);
  ASSERT_TRUE(store.remove(meta.run_id));
  now += 5.0;
  counter();
  counter.save();
  EXPECT_FALSE(std::filesystem::exists(store.root() / meta.run_id));
}

}  // namespace
}  // namespace cw
