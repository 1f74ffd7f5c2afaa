/*
 * Checks which records may reach the model, judged by their source text alone. Only the exact
 * strings "confirmed" and "seeded" pass; a missing source, another case or a stray space is
 * refused. model_inputs filters a span by that rule and keeps its order.
 */
#include "engine/ledger/source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::ledger_source {
namespace {

struct Confirmation {
  std::string head;
  std::string source;
};
// With Confirmation, this has model_inputs compiled for both a plain and an optional source.
struct MaybeSourced {
  std::optional<std::string> source;
};

TEST(ModelSources, OnlyConfirmedAndSeeded) {
  const std::pair<std::optional<std::string_view>, bool> cases[] = {
      {"confirmed", true},        {"seeded", true}, {"Confirmed", false},  {"SEEDED", false},   {" confirmed", false},
      {"seeded ", false},         {"", false},      {std::nullopt, false}, {LEDGER_QBO, false}, {LEDGER_XERO, false},
      {"ledger_api:sage", false},
  };
  for (const auto& [source, allowed] : cases) {
    SCOPED_TRACE(std::string(source.value_or("<none>")));
    EXPECT_EQ(model_may_use(source), allowed);
  }
}

TEST(ModelInputs, KeepsTheAllowedObjectsInOrder) {
  const std::vector<Confirmation> items = {{"Rent", "seeded"}, {"Fuel", "ledger_api:qbo"}, {"Meals", "confirmed"}};
  const std::vector<const Confirmation*> allowed = model_inputs(std::span<const Confirmation>(items));
  ASSERT_EQ(allowed.size(), 2u);
  // Comparing addresses shows that the results point into the caller's vector, which must
  // therefore outlive them.
  EXPECT_EQ(allowed[0], &items[0]);
  EXPECT_EQ(allowed[1], &items[2]);
  EXPECT_TRUE(model_inputs(std::span<const Confirmation>()).empty());

  const std::vector<MaybeSourced> maybe = {{std::nullopt}, {"confirmed"}, {""}};
  const std::vector<const MaybeSourced*> kept = model_inputs(std::span<const MaybeSourced>(maybe));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], &maybe[1]);
}

}  // namespace
}  // namespace cw::ledger_source
