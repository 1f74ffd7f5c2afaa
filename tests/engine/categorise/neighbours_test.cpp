/*
 * Checks the model that codes a new description from similar ones confirmed for the same client.
 * Descriptions are cut into short character runs, weighted by how rare each run is, and compared
 * by similarity. Confirmations with the same cleaned text merge into one point, and points above a
 * similarity floor vote. `neighbours` ranks the points, `answer` applies the policy to them, and
 * `suggest` words the result for the user. Disagreement or too little evidence gives no answer,
 * never a best guess.
 */
#include "engine/categorise/neighbours.h"

#include <cmath>

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

// The entries come in order of first appearance, so the vectors compared below fix order as well
// as counts.
std::vector<std::pair<std::string, int>> grams(std::string_view text, int n_min, int n_max) {
  return ngrams(text, n_min, n_max).entries();
}

Confirmation coded(const char* description, const char* account, std::optional<Direction> direction = std::nullopt,
                   std::optional<std::string> tax = std::nullopt) {
  return {.description = description, .account = account, .tax_code = tax, .direction = direction};
}

TEST(NeighbourModelTest, CharacterGrams) {
  // The text is padded with one blank on each side: " FUEL STN " has 10 characters and so 8 runs
  // of three. The blanks mark where words begin and end.
  EXPECT_EQ(grams("FUEL STN", 3, 3), (std::vector<std::pair<std::string, int>>{
                                         {" FU", 1}, {"FUE", 1}, {"UEL", 1}, {"EL ", 1}, {"L S", 1}, {" ST", 1}, {"STN", 1}, {"TN ", 1}}));
  EXPECT_EQ(grams("AAAA", 3, 3), (std::vector<std::pair<std::string, int>>{{" AA", 1}, {"AAA", 2}, {"AA ", 1}}));
  // The padded text is only 4 characters long: two runs of three, one of four and none of five.
  // Sizes longer than the text are simply passed over.
  EXPECT_EQ(grams("AB", 3, 5), (std::vector<std::pair<std::string, int>>{{" AB", 1}, {"AB ", 1}, {" AB ", 1}}));
  EXPECT_TRUE(grams("", 3, 5).empty());
}

TEST(NeighbourModelTest, IdfAndPoints) {
  const ClientModel model({coded("SHELL", "Fuel"), coded("ESSO", "Fuel"), coded("#4432", "Fuel"), coded("SHELL 12", "Fuel"),
                           coded("SHELL", "")},
                          ModelPolicy{});
  // Reference numbers alone give no point; the same cleaned text is one point.
  EXPECT_EQ(model.size(), 2u);
  // The weight is ln((1 + points) / (1 + points holding the run)) + 1. SHELL and ESSO make two
  // points and one holds "SHE", giving ln(3/2) + 1.
  EXPECT_NEAR(*model.idf("SHE"), std::log(3.0 / 2.0) + 1.0, 1e-12);
  EXPECT_NEAR(*model.idf("SHE"), 1.405465, 1e-6);
  // A run never seen in the history has no weight, which is different from a weight of zero.
  EXPECT_EQ(model.idf("XYZ"), std::nullopt);
  const ClientModel both({coded("SHELL", "Fuel"), coded("SHELLS", "Fuel")}, ModelPolicy{});
  // Both points hold " SH", so ln(3/3) + 1 gives exactly 1; the added 1 keeps common runs from
  // dropping out.
  EXPECT_EQ(*both.idf(" SH"), 1.0);
}

TEST(NeighbourModelTest, AnswersOnlyWhenEnoughSimilarPointsAgree) {
  const std::vector<Confirmation> history = {
      coded("SHELL STATION 12 NORTH", "Fuel", Direction::kOut, "G"),
      coded("SHELL STATION 44 SOUTH", "Fuel", std::nullopt, "G"),
      coded("SHELL STATION 45 SOUTH", "Fuel", std::nullopt, "H"),
      coded("CITY OF NORTH BAY", "Taxes", Direction::kIn),
  };
  const ClientModel model(history, ModelPolicy{});
  // Four confirmations make three points: the two SOUTH rows differ only by number and merge.
  EXPECT_EQ(model.size(), 3u);
  EXPECT_NEAR(*model.nearest("SHELL STATION 99 NORTH", Direction::kOut), 1.0, 1e-12);
  const std::optional<ModelAnswer> found = model.answer("SHELL STATION 99 NORTH", Direction::kOut);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->account, "Fuel");
  // Tax codes are counted over rows, not points: G has two and H one.
  EXPECT_EQ(found->tax_code, "G");
  EXPECT_EQ(found->points, 2);
  // Support counts confirmations behind the voting points: one NORTH row plus two SOUTH rows.
  EXPECT_EQ(found->support, 3);
  const std::optional<Suggestion> suggestion = model.suggest("SHELL STATION 99 NORTH", Direction::kOut);
  ASSERT_TRUE(suggestion.has_value());
  EXPECT_EQ(suggestion->why, "2 similar descriptions confirmed for this client (3 rows) all have this account");
  EXPECT_EQ(suggestion->source, Source::kClientModel);
  EXPECT_EQ(suggestion->confidence, round_hundredths(found->weakest));
  EXPECT_FALSE(suggestion->bulk());
  // Money in never sees the point confirmed as money out.
  const std::vector<ClientModel::Neighbour> in = model.neighbours("SHELL STATION 99 NORTH", Direction::kIn);
  // Point 0 is the NORTH row, the first confirmed and marked as money out.
  for (const auto& neighbour : in) EXPECT_NE(neighbour.point, 0u);
  // With no direction asked nothing is filtered out, and the city point still appears because it
  // shares the word NORTH.
  EXPECT_EQ(model.neighbours("SHELL STATION 99 NORTH", std::nullopt).size(), 3u);
}

TEST(NeighbourModelTest, OnePointAlwaysFallsShortAndTwoHeadsNeverAnswer) {
  // Five equal rows are still one point. Repeating a single description must not look like several
  // similar ones, even when the match is perfect.
  std::vector<Confirmation> one_point(5, coded("SHELL STATION", "Fuel"));
  const ClientModel single(one_point, ModelPolicy{});
  EXPECT_EQ(single.size(), 1u);
  EXPECT_EQ(single.answer("SHELL STATION", std::nullopt), std::nullopt);
  EXPECT_NEAR(*single.nearest("SHELL STATION", std::nullopt), 1.0, 1e-12);

  // Ten rows say Fuel and one says Meals, but the vote is not by majority: a single differing
  // account among the voters blocks the answer.
  std::vector<Confirmation> mixed(9, coded("SHELL STATION", "Fuel"));
  mixed.push_back(coded("SHELL STATION", "Meals"));
  mixed.push_back(coded("SHELL STATIONS", "Fuel"));
  const ClientModel disagreeing(mixed, ModelPolicy{});
  EXPECT_EQ(disagreeing.answer("SHELL STATION", std::nullopt), std::nullopt);
  // Lowering the minimum to one point removes the shortage as a cause, so the refusal can only
  // come from the disagreement.
  const ModelPolicy one{.min_points = 1};
  EXPECT_EQ(ClientModel(mixed, one).answer("SHELL STATION", std::nullopt), std::nullopt);
}

TEST(NeighbourModelTest, FloorTiesAndEmptyModel) {
  const std::vector<Confirmation> history = {coded("NORTH HARDWARE", "Supplies"), coded("NORTH HARDWARE STORE", "Supplies"),
                                             coded("SOUTH HARDWARE", "Supplies")};
  const ClientModel model(history, ModelPolicy{});
  const std::vector<ClientModel::Neighbour> near = model.neighbours("HARDWARE NORTH", std::nullopt);
  ASSERT_GE(near.size(), 2u);
  // A neighbour exactly at the floor votes; just above it does not.
  const double second = near[1].similarity;
  EXPECT_TRUE(ClientModel(history, ModelPolicy{.min_similarity = second}).answer("HARDWARE NORTH", std::nullopt).has_value());
  EXPECT_FALSE(ClientModel(history, ModelPolicy{.min_similarity = std::nextafter(second, 2.0)})
                   .answer("HARDWARE NORTH", std::nullopt)
                   .has_value());

  // Equal similarities go in point order.
  const ClientModel twins({coded("ALPHA", "A"), coded("BETA", "B"), coded("ALPHA BETA", "C")}, ModelPolicy{});
  const std::vector<ClientModel::Neighbour> tied = twins.neighbours("ALPHAX BETAX", std::nullopt);
  ASSERT_GE(tied.size(), 2u);
  for (std::size_t index = 1; index < tied.size(); ++index) {
    if (tied[index].similarity == tied[index - 1].similarity) {
      EXPECT_LT(tied[index - 1].point, tied[index].point);
    }
  }
  // Runs of one character make XAB and XBA identical apart from order, which forces a true tie;
  // only the point order is then left to decide.
  const ClientModel mirror({coded("XAB", "A"), coded("XBA", "B")}, ModelPolicy{.n_min = 1, .n_max = 1});
  const auto mirrored = mirror.neighbours("X", std::nullopt);
  ASSERT_EQ(mirrored.size(), 2u);
  EXPECT_EQ(mirrored[0].similarity, mirrored[1].similarity);
  EXPECT_EQ(mirrored[0].point, 0u);

  EXPECT_EQ(round_hundredths(0.456), 0.46);
  EXPECT_EQ(round_hundredths(0.454), 0.45);
  // 0.625 is exact in binary and lies midway, so it shows that halves go to the even digit: 0.62,
  // not 0.63.
  EXPECT_EQ(round_hundredths(0.625), 0.62);
  EXPECT_EQ(two_places(0.449), "0.45");

  // A client with no history is a normal case: each query returns empty instead of failing.
  const ClientModel empty({}, ModelPolicy{});
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_TRUE(empty.neighbours("SHELL", std::nullopt).empty());
  EXPECT_EQ(empty.answer("SHELL", std::nullopt), std::nullopt);
  EXPECT_EQ(empty.nearest("SHELL", std::nullopt), std::nullopt);
  EXPECT_EQ(empty.suggest("SHELL", std::nullopt), std::nullopt);
  // Text sharing no run with the model has no nearest point at all, rather than one with
  // similarity 0.
  EXPECT_EQ(model.nearest("ZZZZQQ", std::nullopt), std::nullopt);
}

TEST(NeighbourModelTest, SupportOfOneReadsRow) {
  const ClientModel model({coded("NORTH HARDWARE", "Supplies"), coded("NORTH HARDWARES", "Supplies")},
                          ModelPolicy{.min_points = 1});
  const std::optional<Suggestion> found = model.suggest("NORTH HARDWARE", std::nullopt);
  ASSERT_TRUE(found.has_value());
  // Comparing from the bracket onward leaves out the number of similar descriptions and checks
  // only the row wording.
  EXPECT_EQ(found->why.substr(found->why.find('(')), "(2 rows) all have this account");
  const ClientModel lone({coded("NORTH HARDWARE", "Supplies")}, ModelPolicy{.min_points = 1});
  // Only the word in brackets follows the count, "1 row" against "2 rows"; the rest of the
  // sentence is fixed text.
  EXPECT_EQ(lone.suggest("NORTH HARDWARE", std::nullopt)->why,
            "1 similar descriptions confirmed for this client (1 row) all have this account");
}

}  // namespace
}  // namespace cw::categorise
