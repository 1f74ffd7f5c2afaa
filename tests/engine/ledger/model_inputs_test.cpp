/*
 * Checks that the filter for model inputs keeps items whose source is exactly confirmed or seeded,
 * without changing their order.
 */
#include "engine/ledger/model_inputs.h"

#include <gtest/gtest.h>

#include <string>

namespace cw::ledger {
namespace {

struct Item {
  std::string source;
  int id;
  // EXPECT_EQ on the two vectors compares their items with this.
  bool operator==(const Item&) const = default;
};

TEST(ModelInputsTest, KeepsOnlyConfirmedAndSeededInOrder) {
  EXPECT_TRUE(model_may_use("confirmed"));
  EXPECT_TRUE(model_may_use("seeded"));
  // Case matters, and an empty source is refused just as an absent one is.
  for (const char* source : {"ledger_api:qbo", "ledger_api:xero", "", "Confirmed"}) EXPECT_FALSE(model_may_use(source)) << source;
  EXPECT_FALSE(model_may_use(std::nullopt));
  const std::vector<Item> items = {{"seeded", 1}, {"ledger_api:qbo", 2}, {"", 3}, {"confirmed", 4}, {"seeded", 5}};
  EXPECT_EQ(model_inputs(items), (std::vector<Item>{{"seeded", 1}, {"confirmed", 4}, {"seeded", 5}}));
}

}  // namespace
}  // namespace cw::ledger
