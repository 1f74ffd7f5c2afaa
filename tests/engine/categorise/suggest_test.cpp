/*
 * Checks how a Suggester combines its sources into one answer for a transaction: client rules
 * first, then confirmed history, then a general model. The first layer with an answer ends the
 * search, and that answer passes through the chart of accounts, which rewrites a known head to its
 * printed form and turns an unknown one into "none". History is filtered by source and its heads
 * are matched to the chart before they are counted. Many tests compare the whole Suggestion or its
 * sentence, so the wording is part of what is checked.
 */
#include "engine/categorise/suggest.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

// An ordinary amount for calls where the amount should make no difference.
const Decimal kAmount = Decimal::from_int(12);

// The default source "confirmed" is one that teaches; tests that need a source to be ignored pass
// another.
Confirmation coded(const char* description, const char* account, std::string source = "confirmed",
                   std::optional<Direction> direction = std::nullopt) {
  return {.description = description, .account = account, .direction = direction, .source = std::move(source)};
}

Rule rule(const char* pattern, const char* account) {
  return Rule({.id = "r", .pattern = pattern, .match = "contains", .account = account});
}

// Meals and Meals Out share the number 6100, so a head of just "6100" names two accounts, while
// each full name still finds one.
const Chart kChart{.accounts = {{.name = "Fuel", .qb_type = "Expense", .number = "6060"},
                                {.name = "Bank Service Charges", .qb_type = "Expense", .number = "7700"},
                                {.name = "Meals", .qb_type = "Expense", .number = "6100"},
                                {.name = "Meals Out", .qb_type = "Expense", .number = "6100"}},
                   .source = "csv"};

TEST(SuggesterTest, NoHistoryAndSourcesThatNeverTeach) {
  const Suggestion none{std::nullopt, std::nullopt, Source::kNone, "no confirmed history for this client yet"};
  EXPECT_EQ(Suggester({}).suggest("SHELL", std::nullopt, kAmount), none);
  // Neither a ledger source nor an empty one is kept, so the answer is the same as for a client
  // without history.
  const Suggester ledger_only({coded("SHELL", "Fuel", "ledger_api:qbo"), coded("SHELL", "Fuel", "")});
  EXPECT_EQ(ledger_only.history_size(), 0u);
  EXPECT_EQ(ledger_only.suggest("SHELL", std::nullopt, kAmount), none);
  // Kept confirmations count even when no layer can use them.
  const Suggester unusable({coded("12345", "Fuel"), coded("SHELL", ""), coded("#9", "Fuel", "seeded")});
  EXPECT_EQ(unusable.history_size(), 3u);
  EXPECT_EQ(unusable.suggest("SHELL", std::nullopt, kAmount).why, "nothing similar confirmed for this client");
}

TEST(SuggesterTest, LayersInOrderAndTheChartCheck) {
  const std::vector<Confirmation> history = {coded("SHELL 1", "Meals"), coded("TIM HORTONS", "Meals", "confirmed", Direction::kOut),
                                             coded("TIM HORTONS", "Office", "confirmed", Direction::kOut)};
  const Suggester with_rule(history, {rule("zzz", "Nowhere"), rule("shell", "Fuel")}, kChart);
  const Suggestion ruled = with_rule.suggest("SHELL 99", std::nullopt, kAmount);
  // The rule wins over the confirmed Meals for "SHELL 1", and "Fuel" is rewritten with its chart
  // number.
  EXPECT_EQ(ruled, (Suggestion{"6060 \u00b7 Fuel", std::nullopt, Source::kRule, "client rule 2: contains SHELL"}));

  // An inconsistent answer stops the search and passes the chart check unchanged.
  const Suggestion split = with_rule.suggest("TIM HORTONS #44", Direction::kOut, kAmount);
  EXPECT_EQ(split.source, Source::kInconsistent);
  // Its heads are the history's, already in the chart's print where the chart names one account.
  EXPECT_EQ(split.alternatives, (std::vector<std::string>{"6100 \u00b7 Meals", "Office"}));

  // A head the chart lacks becomes "none" with that head the one alternative; lower layers are not asked.
  const Suggester missing(history, {rule("zzz", "Nowhere"), rule("shell", "Vehicle")}, kChart);
  EXPECT_EQ(missing.suggest("SHELL", std::nullopt, kAmount),
            (Suggestion{std::nullopt, std::nullopt, Source::kNone,
                        "client rule 2: contains SHELL, but that account is not in the client's chart of accounts", std::nullopt, 0,
                        {"Vehicle"}}));
  // A head naming two accounts is not in the chart either.
  const Suggester ambiguous({coded("DINER", "6100")}, {}, kChart);
  const Suggestion several = ambiguous.suggest("DINER", std::nullopt, kAmount);
  EXPECT_EQ(several.source, Source::kNone);
  EXPECT_EQ(several.why, "confirmed 1 time for this client, but that account is not in the client's chart of accounts");
  // The use count survives although the account itself was refused.
  EXPECT_EQ(several.uses, 1);
  EXPECT_EQ(several.alternatives, (std::vector<std::string>{"6100"}));

  // An empty chart is no chart: heads are neither rewritten nor checked.
  const Suggester no_chart(history, {rule("shell", "Vehicle")}, Chart{.source = "edited"});
  EXPECT_EQ(no_chart.suggest("SHELL", std::nullopt, kAmount).account, "Vehicle");
  EXPECT_EQ(no_chart.chart(), std::nullopt);
}

TEST(SuggesterTest, HistoryHeadsTakeTheChartsPrint) {
  // Three rows carry the bare name and three the numbered form. Matching heads to the chart before
  // counting merges them into six uses of one account; counted as written they would be a three to
  // three split.
  std::vector<Confirmation> history;
  for (int i = 0; i < 3; ++i) history.push_back(coded("MONTHLY FEE", "Bank Service Charges"));
  for (int i = 0; i < 3; ++i) history.push_back(coded("MONTHLY FEE", "7700 \u00b7 Bank Service Charges"));
  history.push_back(coded("PETRO", "Vehicle"));
  const Suggester suggester(history, {}, kChart);
  EXPECT_EQ(suggester.suggest("MONTHLY FEE", std::nullopt, kAmount),
            (Suggestion{"7700 \u00b7 Bank Service Charges", std::nullopt, Source::kExact, "confirmed 6 times for this client",
                        std::nullopt, 6}));
  // A recorded head the chart no longer holds is kept, and refused when answered.
  const Suggestion gone = suggester.suggest("PETRO", std::nullopt, kAmount);
  EXPECT_EQ(gone.source, Source::kNone);
  EXPECT_EQ(gone.alternatives, (std::vector<std::string>{"Vehicle"}));
}

TEST(SuggesterTest, WhyNoneSentences) {
  const std::vector<Confirmation> history = {coded("NORTH HARDWARE", "Supplies"), coded("SOUTH LUMBER", "Supplies")};
  const Suggester suggester(history);
  EXPECT_EQ(suggester.suggest("ZZQQXX", std::nullopt, kAmount).why, "nothing similar confirmed for this client");
  const Suggestion far = suggester.suggest("LUMBAGO CLINIC", std::nullopt, kAmount);
  // The nearest similarity is computed by a ClientModel here instead of being written out as a
  // number, so the expected sentence follows the similarity measure. The assertion after it makes
  // sure the example really lies below the threshold.
  const double nearest = *ClientModel(history, ModelPolicy{}).nearest("LUMBAGO CLINIC", std::nullopt);
  ASSERT_LT(nearest, 0.45);
  EXPECT_EQ(far.why, "the closest confirmed description is " + two_places(nearest) + " similar, below the 0.45 needed to suggest");
  // Both history rows name Supplies, so disagreement is not the cause: too few of them are near
  // enough to meet the minimum of two.
  const Suggestion close = suggester.suggest("NORTH HARDWARES", std::nullopt, kAmount);
  EXPECT_EQ(close.why, "similar confirmed descriptions do not agree on one account, or fewer than 2 are 0.45 similar");
  // The numbers in the sentence come from the policy in use, with the similarity always shown to
  // two places: 0.5 prints as 0.50.
  const Suggester strict(history, {}, std::nullopt, Policy{.model = {.min_similarity = 0.5, .min_points = 3}});
  EXPECT_EQ(strict.suggest("NORTH HARDWARES", std::nullopt, kAmount).why,
            "similar confirmed descriptions do not agree on one account, or fewer than 3 are 0.50 similar");
  const std::string below = strict.suggest("LUMBAGO CLINIC", std::nullopt, kAmount).why;
  EXPECT_TRUE(below.ends_with("below the 0.50 needed to suggest")) << below;
}

TEST(SuggesterTest, AmountsOnlyChooseRules) {
  // The rule starts at 100, so 150 is answered by it with Meals. At 12 it does not apply and the
  // confirmed history answers instead.
  const Suggester suggester({coded("SHELL", "Fuel")},
                            {Rule({.id = "r", .pattern = "shell", .match = "contains", .account = "Meals",
                                   .min_amount = Decimal::from_int(100)})});
  EXPECT_EQ(suggester.suggest("SHELL", std::nullopt, Decimal::from_int(150)).source, Source::kRule);
  EXPECT_EQ(suggester.suggest("SHELL", std::nullopt, kAmount).source, Source::kExact);
  // Money out is answered by confirmations of unknown side, not by money in.
  const Suggester sided({coded("SHELL", "Fuel", "confirmed", Direction::kIn)});
  EXPECT_EQ(sided.suggest("SHELL", Direction::kOut, kAmount).source, Source::kNone);
  EXPECT_EQ(sided.suggest("SHELL", Direction::kOut, kAmount).why, "nothing similar confirmed for this client");
}

// Answers every request with the same head and records whether a chart was passed. The flag is
// mutable because suggest is a const method.
class FixedGeneral : public GeneralModel {
 public:
  std::optional<Suggestion> suggest(std::string_view, std::optional<Direction>, const Chart* chart) const override {
    saw_chart = chart != nullptr;
    return Suggestion{"Fuel", std::nullopt, Source::kGeneral, "general model"};
  }
  mutable bool saw_chart = false;
};

TEST(SuggesterTest, GeneralModelLastAndThroughTheChart) {
  // The test keeps its own pointer to the model so that it can read the flag after the suggester
  // has used it.
  auto general = std::make_shared<FixedGeneral>();
  const Suggester suggester({}, {}, kChart, DEFAULT_POLICY, general);
  // With no rules and no history the request reaches the general model, and its bare "Fuel" is
  // rewritten by the chart like the answer of any other layer.
  EXPECT_EQ(suggester.suggest("ANY", std::nullopt, kAmount).account, "6060 \u00b7 Fuel");
  EXPECT_TRUE(general->saw_chart);
}

}  // namespace
}  // namespace cw::categorise
