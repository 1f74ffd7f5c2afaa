// The suggestion layers at a large client's size: building a Suggester from
// 200,000 confirmations (goal under 10 s) and suggesting 1,000 rows (goal under 1 s).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/categorise/suggest.h"

namespace {

using namespace cw::categorise;

// Description draws two or three of these 24 words, so there are 576 pairs and 13,824 triples at
// most. Over 200,000 rows the words recur constantly while the trailing number mostly differs.
const std::vector<std::string> kWords = {"NORTH", "SOUTH", "HARDWARE", "FUEL", "STATION", "CAFE", "LUMBER", "OFFICE",
                                         "SUPPLY", "CITY", "BAY", "MARKET", "GROCERY", "PHARMACY", "AUTO", "PARTS",
                                         "BAKERY", "DINER", "HOTEL", "AIRLINE", "TELECOM", "HYDRO", "WATER", "PARKING"};
const std::vector<std::string> kHeads = {"Fuel", "Meals", "Office Supplies", "Repairs", "Travel", "Utilities", "Rent",
                                         "Telephone", "Insurance", "Advertising"};

std::string description(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<int> number(1, 99999);
  std::string text = kWords[word(random)] + " " + kWords[word(random)];
  if (random() % 2) text += " " + kWords[word(random)];
  return text + " " + std::to_string(number(random)) + (random() % 3 == 0 ? " VANCOUVER BC" : " TORONTO ON");
}

// The fixed seed gives each run of one build the same history, so timings can be compared.
std::vector<Confirmation> history(std::size_t size) {
  std::mt19937 random(7);
  std::vector<Confirmation> out;
  out.reserve(size);
  for (std::size_t index = 0; index < size; ++index) {
    // Braced initialisers run in order, so the description's draws come before the account's. The
    // account is drawn without regard to the description, so the same words turn up under
    // different heads.
    out.push_back({.description = description(random),
                   .account = kHeads[random() % kHeads.size()],
                   .direction = random() % 2 ? std::optional(Direction::kOut) : std::nullopt});
  }
  return out;
}

void BM_BuildSuggester(benchmark::State& state) {
  const std::vector<Confirmation> confirmations = history(static_cast<std::size_t>(state.range(0)));
  // The history is made before the loop; the timing covers constructing the Suggester and
  // destroying it.
  for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<const Suggester>(confirmations));
}
BENCHMARK(BM_BuildSuggester)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SuggestRows(benchmark::State& state) {
  // Built once, outside the timing. The rows use another seed, so they share the history's words
  // but rarely a whole description.
  const Suggester suggester(history(200'000));
  std::mt19937 random(11);
  std::vector<std::string> rows;
  for (int index = 0; index < state.range(0); ++index) rows.push_back(description(random));
  const cw::Decimal amount = cw::Decimal::from_int(12);
  for (auto _ : state) {
    // One iteration is the whole batch: 1 s for 1,000 rows means 1 ms a row.
    for (const std::string& row : rows) benchmark::DoNotOptimize(suggester.suggest(row, Direction::kOut, amount));
  }
}
BENCHMARK(BM_SuggestRows)->Arg(1'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
