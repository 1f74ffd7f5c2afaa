#include "engine/core/rare_optional.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace cw {
namespace {

// A bound row's balance is a value: a copy is not changed by a change to the row it
// was copied from, and an absent balance is absent however it was made.
TEST(RareOptional, ACopyIsItsOwnAndAbsentIsOneValue) {
  RareOptional<std::string> balance = std::string("2,234.50");
  RareOptional<std::string> kept = balance;
  *balance = "2,219.00";
  EXPECT_EQ(*kept, "2,234.50");
  EXPECT_EQ(balance->size(), 8u);
  EXPECT_NE(kept, balance);
  kept = balance;
  EXPECT_EQ(kept, balance);

  const RareOptional<std::string> never;
  const RareOptional<std::string> from_none = std::optional<std::string>();
  const RareOptional<std::string> told = std::nullopt;
  for (const RareOptional<std::string>* absent : {&never, &from_none, &told}) {
    EXPECT_FALSE(absent->has_value());
    EXPECT_FALSE(*absent);
    EXPECT_EQ(*absent, std::nullopt);
    EXPECT_EQ(*absent, never);
    EXPECT_NE(*absent, balance);
  }
  RareOptional<std::string> moved = std::move(balance);
  EXPECT_EQ(*moved, "2,219.00");
  EXPECT_EQ(RareOptional<std::string>(std::optional<std::string>("1.00")), RareOptional<std::string>(std::string("1.00")));
  // Handed to a record that holds an optional of its own, it is a copy there.
  const std::optional<std::string> held = moved;
  EXPECT_EQ(held, std::optional<std::string>("2,219.00"));
  *moved = "0.00";
  EXPECT_EQ(held, std::optional<std::string>("2,219.00"));
  EXPECT_EQ(static_cast<std::optional<std::string>>(never), std::nullopt);
}

}  // namespace
}  // namespace cw
