#include "engine/core/shared_text.h"

#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(SharedText, CopiesShareOneBufferAndCompareAsText) {
  const SharedText original = std::string("statement.p12.t0034");
  const SharedText copy = original;
  EXPECT_EQ(copy.identity(), original.identity());
  EXPECT_EQ(copy.str().data(), original.str().data());
  // Equal text from another source is equal, whatever buffer holds it.
  const SharedText other = "statement.p12.t0034";
  EXPECT_NE(other.identity(), original.identity());
  EXPECT_EQ(other, original);
  EXPECT_EQ(original, "statement.p12.t0034");
  EXPECT_EQ(original, std::string("statement.p12.t0034"));
  EXPECT_NE(original, SharedText("statement.p12.t0035"));
  EXPECT_LT(SharedText("a"), SharedText("b"));
  EXPECT_EQ(fmt::format("<{}>", original), "<statement.p12.t0034>");
}

TEST(SharedText, DefaultIsTheEmptyTextAndAssignmentLeavesOtherCopiesAlone) {
  SharedText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, "");
  EXPECT_EQ(empty, SharedText(""));
  SharedText word = "Coffee";
  const SharedText kept = word;
  word = "Tea";
  EXPECT_EQ(kept, "Coffee");
  EXPECT_EQ(word, "Tea");
  const std::string_view as_view = kept;
  EXPECT_EQ(as_view, "Coffee");
  // Null-terminated for the C interfaces, the empty text too.
  EXPECT_STREQ(kept.c_str(), "Coffee");
  EXPECT_STREQ(empty.c_str(), "");
  const std::set<SharedText> ordered{"b", "a", "b"};
  EXPECT_EQ(ordered.size(), 2u);
}

TEST(SharedText, SelfAssignmentAndMovesKeepTheTextAlive) {
  SharedText word = std::string("a font resource reference longer than a short string");
  const SharedText& same = word;
  word = same;
  EXPECT_EQ(word, "a font resource reference longer than a short string");
  SharedText moved = std::move(word);
  EXPECT_EQ(moved, "a font resource reference longer than a short string");
  EXPECT_TRUE(word.empty());  // NOLINT(bugprone-use-after-move): a moved-from text reads as empty
  moved = std::move(moved);
  EXPECT_EQ(moved, "a font resource reference longer than a short string");
  word = moved;
  moved = SharedText();
  EXPECT_EQ(word, "a font resource reference longer than a short string");
}

// Worker threads copy and drop the same names at once; the text outlives them all.
TEST(SharedText, CopiesMadeAndDroppedOnManyThreadsLeaveTheTextIntact) {
  const SharedText name = std::string("Helvetica-Bold resource on page twelve");
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 8; ++worker) {
    workers.emplace_back([&name] {
      for (int round = 0; round < 20000; ++round) {
        std::vector<SharedText> copies(4, name);
        SharedText moved = std::move(copies.back());
        copies.pop_back();
        copies.front() = moved;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(name, "Helvetica-Bold resource on page twelve");
}

// A name asked for on many threads at once is one buffer for them all.
TEST(SharedText, ANamedTextIsOneBufferWhoeverAsks) {
  const SharedText first = SharedText::named("money.signed_suffix_named_test");
  std::vector<const void*> seen(8, nullptr);
  std::vector<std::thread> workers;
  for (std::size_t worker = 0; worker < seen.size(); ++worker) {
    workers.emplace_back([&seen, worker] {
      for (int round = 0; round < 1000; ++round) {
        const SharedText again = SharedText::named(std::string("money.signed_suffix_named_test"));
        seen[worker] = again.identity();
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const void* buffer : seen) EXPECT_EQ(buffer, first.identity());
  const SharedText other = SharedText::named("money.plain_named_test");
  EXPECT_NE(other.identity(), first.identity());
  EXPECT_EQ(other, "money.plain_named_test");
  EXPECT_EQ(SharedText::named(""), SharedText());
}

// A page's ids made together: each reads, compares and copies as a text of its own, and
// any of them, or a copy, outlives the others and the list they were made in.
TEST(SharedText, TextsMadeTogetherAreTextsOfTheirOwn) {
  const std::vector<std::string_view> ids = {"document_1.p12.t0000", "", "document_1.p12.t0001",
                                             "a font resource reference longer than a short string"};
  SharedText kept;
  SharedText copy;
  {
    std::vector<SharedText> made = SharedText::together(ids);
    ASSERT_EQ(made.size(), ids.size());
    for (std::size_t index = 0; index < ids.size(); ++index) {
      SCOPED_TRACE(index);
      EXPECT_EQ(made[index], ids[index]);
      EXPECT_EQ(made[index].size(), ids[index].size());
      EXPECT_STREQ(made[index].c_str(), std::string(ids[index]).c_str());
      EXPECT_EQ(made[index], SharedText(ids[index]));
    }
    EXPECT_TRUE(made[1].empty());
    EXPECT_NE(made[0].identity(), made[2].identity());
    EXPECT_LT(made[0], made[2]);
    copy = made[2];
    EXPECT_EQ(copy.identity(), made[2].identity());
    kept = std::move(made[3]);
    made[0] = made[2];
    EXPECT_EQ(made[0], "document_1.p12.t0001");
  }
  EXPECT_EQ(copy, "document_1.p12.t0001");
  copy = SharedText();
  EXPECT_EQ(kept, "a font resource reference longer than a short string");
  EXPECT_TRUE(SharedText::together({}).empty());
}

// Copies of texts made together are made and dropped on many threads at once; the last
// of them gives the allocation back, and until then every text reads as it was made.
TEST(SharedText, TextsMadeTogetherOutliveCopiesDroppedOnManyThreads) {
  std::vector<SharedText> made = SharedText::together({"document_1.p3.t0007", "document_1.p3.t0008"});
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 8; ++worker) {
    workers.emplace_back([&made, worker] {
      for (int round = 0; round < 20000; ++round) {
        std::vector<SharedText> copies(3, made[static_cast<std::size_t>(worker) % 2]);
        copies.front() = made[static_cast<std::size_t>(worker + 1) % 2];
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  const SharedText last = made[1];
  made.clear();
  EXPECT_EQ(last, "document_1.p3.t0008");
}

}  // namespace
}  // namespace cw
