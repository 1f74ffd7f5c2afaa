// Receipt placement over a client's year: single candidates come through the amount
// index, and every row without one scans the loose receipts for its split search.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/matching/receipts/placement.h"

namespace {

using cw::Decimal;
using cw::matching::BankRow;
using cw::matching::Direction;
using cw::matching::Receipt;

const cw::Date kFirst = *cw::make_date(2024, 1, 1);

// Row and receipt i share amount and date when `paired`; otherwise no receipt's total
// is any row's amount and the dates lie two days apart, so each row's window holds a
// handful of loose receipts to search for sets.
void client(int count, bool paired, std::vector<BankRow>& rows, std::vector<Receipt>& receipts) {
  for (int index = 0; index < count; ++index) {
    const cw::Date date = cw::add_days(kFirst, paired ? index % 365 : 2 * index);
    rows.push_back(BankRow{.key = "run/st/" + std::to_string(index),
                           .date = date,
                           .amount = Decimal::from_int(100 * index + 1000, 2),
                           .direction = Direction::kOut});
    receipts.push_back(Receipt{.key = "batch/" + std::to_string(index),
                               .date = date,
                               .amount = Decimal::from_int(paired ? 100 * index + 1000 : 100 * index + 1017, 2)});
  }
}

void BM_PlaceDistinctAmounts(benchmark::State& state) {
  std::vector<BankRow> rows;
  std::vector<Receipt> receipts;
  client(static_cast<int>(state.range(0)), true, rows, receipts);
  for (auto _ : state) benchmark::DoNotOptimize(cw::matching::place(rows, receipts, {}, {}));
}
BENCHMARK(BM_PlaceDistinctAmounts)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PlaceNoCandidate(benchmark::State& state) {
  std::vector<BankRow> rows;
  std::vector<Receipt> receipts;
  client(static_cast<int>(state.range(0)), false, rows, receipts);
  for (auto _ : state) benchmark::DoNotOptimize(cw::matching::place(rows, receipts, {}, {}));
}
BENCHMARK(BM_PlaceNoCandidate)->Arg(5000)->Unit(benchmark::kMillisecond);

// One row and twelve loose receipts in its window: every set of 2 to 4 (781 sums).
void BM_PlaceTwelveLoose(benchmark::State& state) {
  const std::vector<BankRow> rows = {
      BankRow{.key = "run/st/0", .date = kFirst, .amount = Decimal::from_int(100000, 2), .direction = Direction::kOut}};
  std::vector<Receipt> receipts;
  for (int index = 0; index < 12; ++index) {
    receipts.push_back(Receipt{
        .key = "batch/" + std::to_string(index), .date = kFirst, .amount = Decimal::from_int(1000 + 13 * index, 2)});
  }
  for (auto _ : state) benchmark::DoNotOptimize(cw::matching::place(rows, receipts, {}, {}));
}
BENCHMARK(BM_PlaceTwelveLoose)->Unit(benchmark::kMicrosecond);

}  // namespace
