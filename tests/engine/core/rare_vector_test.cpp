#include "engine/core/rare_vector.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cw {
namespace {

// A word's repairs are a value: the copy a reader keeps is not changed by a repair
// made to the word it was copied from, and either way round.
TEST(RareVector, ACopyIsItsOwn) {
  RareVector<std::string> repaired = {"o_to_zero"};
  RareVector<std::string> kept = repaired;
  repaired.emplace_back("read_closer");
  EXPECT_EQ(kept, std::vector<std::string>{"o_to_zero"});
  EXPECT_EQ(repaired, (std::vector<std::string>{"o_to_zero", "read_closer"}));

  kept = repaired;
  repaired.clear();
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_TRUE(repaired.empty());
}

// Empty however it came to be so: never filled, cleared, or emptied by removal.
TEST(RareVector, EmptyIsOneValue) {
  RareVector<std::string> emptied = {"digit_letter"};
  emptied.erase_if([](const std::string& name) { return name == "digit_letter"; });
  RareVector<std::string> cleared = {"digit_letter"};
  cleared.clear();
  const RareVector<std::string> never;
  const std::vector<const RareVector<std::string>*> empties = {&emptied, &cleared, &never};
  for (const RareVector<std::string>* empty : empties) {
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(empty->begin(), empty->end());
    EXPECT_EQ(*empty, never);
    EXPECT_EQ(*empty, std::vector<std::string>{});
  }
  EXPECT_FALSE(never == RareVector<std::string>({"digit_letter"}));
}

}  // namespace
}  // namespace cw
