#include "engine/core/fixed_sequence.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/shared_text.h"

namespace cw {
namespace {

// A value: it reads and compares as its items, whether it was made from a vector, a
// list or is a copy, and a copy outlives the sequence it was copied from.
TEST(FixedSequence, ReadsAndComparesAsItsItems) {
  const std::vector<std::string> words = {"MERCHANT", "1234", "a description word too long to be kept inline"};
  FixedSequence<std::string> made(words);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made.front(), "MERCHANT");
  EXPECT_EQ(made[1], "1234");
  EXPECT_EQ(made.back(), "a description word too long to be kept inline");
  EXPECT_EQ(made, words);
  EXPECT_EQ(made, (FixedSequence<std::string>{"MERCHANT", "1234", "a description word too long to be kept inline"}));
  // Same items in another order, one fewer, or one changed: a different sequence.
  EXPECT_FALSE(made ==
               (FixedSequence<std::string>{"1234", "MERCHANT", "a description word too long to be kept inline"}));
  EXPECT_FALSE(made == (FixedSequence<std::string>{"MERCHANT", "1234"}));
  EXPECT_FALSE(made == (std::vector<std::string>{"MERCHANT", "1235", "a description word too long to be kept inline"}));

  const FixedSequence<std::string> copy = made;
  EXPECT_TRUE(copy.shares(made));
  made = FixedSequence<std::string>{"other"};
  EXPECT_EQ(copy, words);
  EXPECT_EQ(made, std::vector<std::string>{"other"});
}

// None however it came to be so; reading past the end is an error, never an item.
TEST(FixedSequence, EmptyIsOneValueAndAtChecksTheIndex) {
  const FixedSequence<double> never;
  const FixedSequence<double> from_vector{std::vector<double>{}};
  const FixedSequence<double> from_list = {};
  for (const FixedSequence<double>* empty : {&never, &from_vector, &from_list}) {
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(empty->begin(), empty->end());
    EXPECT_EQ(*empty, never);
    EXPECT_THROW((void)empty->at(0), std::out_of_range);
  }
  const FixedSequence<double> baselines = {700.0, 688.5};
  EXPECT_EQ(baselines.at(1), 688.5);
  EXPECT_THROW((void)baselines.at(2), std::out_of_range);
}

TEST(FixedSequence, SelfAssignmentAndMovesKeepTheItems) {
  FixedSequence<SharedText> ids = {SharedText("document_1.p1.t0001"), SharedText("document_1.p1.t0002")};
  const FixedSequence<SharedText>& same = ids;
  ids = same;
  EXPECT_EQ(ids, (std::vector<SharedText>{"document_1.p1.t0001", "document_1.p1.t0002"}));
  FixedSequence<SharedText> moved = std::move(ids);
  EXPECT_TRUE(ids.empty());  // NOLINT(bugprone-use-after-move): a moved-from sequence reads as empty
  moved = std::move(moved);
  EXPECT_EQ(moved.size(), 2u);
  ids = moved;
  moved = FixedSequence<SharedText>();
  EXPECT_EQ(ids.back(), "document_1.p1.t0002");
}

// Worker threads copy and drop the same sequence at once; its items outlive them all.
TEST(FixedSequence, CopiesMadeAndDroppedOnManyThreadsLeaveTheItemsIntact) {
  const FixedSequence<std::string> shared = {"a description word too long to be kept inline", "ON"};
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 8; ++worker) {
    workers.emplace_back([&shared] {
      for (int round = 0; round < 20000; ++round) {
        std::vector<FixedSequence<std::string>> copies(4, shared);
        FixedSequence<std::string> moved = std::move(copies.back());
        copies.pop_back();
        copies.front() = moved;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(shared, (std::vector<std::string>{"a description word too long to be kept inline", "ON"}));
}

}  // namespace
}  // namespace cw
