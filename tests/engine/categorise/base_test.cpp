/*
 * Checks the small records used in coding bank lines: when a suggestion may be accepted in bulk,
 * which values a confirmation takes when little is given, and how sources and directions turn into
 * text and back. The tests share no state, so they can run in any order.
 */
#include "engine/categorise/base.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

// Bulk needs both conditions at once: a rule or exact source without a head is refused, and so is
// a client-model or general answer that does have one.
TEST(CodingRecordsTest, BulkOnlyForAHeadFromARuleOrExactMemory) {
  struct Case {
    Source source;
    bool with_head;
    bool bulk;
  };
  const Case cases[] = {
      {Source::kRule, true, true},          {Source::kExact, true, true},       {Source::kRule, false, false},
      {Source::kExact, false, false},       {Source::kClientModel, true, false}, {Source::kGeneral, true, false},
      {Source::kInconsistent, false, false}, {Source::kNone, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(source_name(c.source)));
    const Suggestion suggestion{c.with_head ? std::optional<std::string>("6060 \u00b7 Fuel") : std::nullopt,
                                std::nullopt, c.source, "why"};
    EXPECT_EQ(suggestion.bulk(), c.bulk);
  }
}

TEST(CodingRecordsTest, ConfirmationDefaultsAndValueEquality) {
  const Confirmation confirmation{.description = "SHELL 123", .account = "Fuel"};
  EXPECT_EQ(confirmation.tax_code, std::nullopt);
  EXPECT_EQ(confirmation.direction, std::nullopt);
  EXPECT_EQ(confirmation.when, std::nullopt);
  EXPECT_EQ(confirmation.source, "confirmed");
  EXPECT_EQ(confirmation, (Confirmation{.description = "SHELL 123", .account = "Fuel"}));
  // Only `source` differs here, so the inequality proves that it takes part in the comparison.
  EXPECT_NE(confirmation, (Confirmation{.description = "SHELL 123", .account = "Fuel", .source = "seeded"}));
  EXPECT_EQ((Suggestion{"A", std::nullopt, Source::kExact, "w", std::nullopt, 2}),
            (Suggestion{"A", std::nullopt, Source::kExact, "w", std::nullopt, 2}));
}

TEST(CodingRecordsTest, SourcesInOrderAndDirectionsByName) {
  std::vector<std::string_view> names;
  for (const Source source : SOURCES) names.push_back(source_name(source));
  // Order is fixed along with spelling, so moving an entry in SOURCES fails here.
  EXPECT_EQ(names, (std::vector<std::string_view>{"rule", "exact", "client_model", "general", "inconsistent", "none"}));
  EXPECT_EQ(source_from_name("client_model"), Source::kClientModel);
  EXPECT_EQ(direction_from_name("in"), Direction::kIn);
  EXPECT_EQ(direction_from_name("out"), Direction::kOut);
  // Case matters: "in" is read, while "IN" gives no direction instead of an error.
  EXPECT_EQ(direction_from_name("IN"), std::nullopt);
  EXPECT_EQ(direction_name(Direction::kOut), "out");
}

}  // namespace
}  // namespace cw::categorise
