// The client store at the largest history a client may hold (200,000 entries):
// recording one statement's codes into it (goal under 2 s: read, replace the
// scope, write the whole file) and reading it back for a client's suggestions. And
// what GET /api/clients reads of a firm of 300 clients: the list, then each client's
// chart, history, imports and rules.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/clients/store.h"
#include "engine/core/hashing.h"

namespace {

using namespace cw::clients;
using cw::categorise::Confirmation;
using cw::categorise::Direction;
namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, Confirmation>>;

// Each call advances the caller's generator, so a fixed seed gives a repeatable series of entries.
// Days stop at 28 so that the drawn day exists in whichever month is drawn.
Confirmation entry(std::mt19937& random, const char* source) {
  static const std::vector<std::string> words = {"NORTH", "HARDWARE", "FUEL", "STATION", "CAFE", "LUMBER",
                                                 "OFFICE", "SUPPLY", "MARKET", "PHARMACY", "HOTEL", "PARKING"};
  static const std::vector<std::string> heads = {"6100 \u00b7 Fuel", "6200 \u00b7 Meals", "6300 \u00b7 Office Supplies",
                                                 "6400 \u00b7 Repairs", "6500 \u00b7 Travel"};
  std::string text = words[random() % words.size()] + " " + words[random() % words.size()] + " " +
                     std::to_string(random() % 99999) + " TORONTO ON";
  return Confirmation{.description = std::move(text),
                      .account = heads[random() % heads.size()],
                      .tax_code = random() % 2 ? std::optional<std::string>("G") : std::nullopt,
                      .direction = Direction::kOut,
                      .when = cw::make_date(2023, 1 + random() % 12, 1 + random() % 28),
                      .source = source};
}

// A firm folder with one client whose history is full.
struct FullClient {
  // Members are initialised in the order declared: the store opens on dir, and id comes from a
  // client created in that store. Keep this order. The random suffix gives each FullClient a
  // folder of its own.
  fs::path dir = fs::temp_directory_path() / ("cw_clients_bench_" + cw::random_hex(6));
  ClientStore store{dir};
  std::string id = store.create("local", "Bench").id;

  // Fills the history exactly to MAX_HISTORY in two scopes: all but 40 entries as seeded, then 40
  // as one statement. At 200,000 that is 199,960 + 40.
  FullClient() {
    std::mt19937 random(5);
    Entries seeded;
    // Each key is the scope later passed to record, then a bar and the row's number.
    for (std::size_t i = 0; i < MAX_HISTORY - 40; ++i) seeded.emplace_back("seed|imp_0123456789ab|" + std::to_string(i), entry(random, "seeded"));
    store.record("local", id, "seed|imp_0123456789ab", seeded);
    store.record("local", id, "run|R|document_1", statement(random));
  }
  // The body runs before the members are destroyed, so the folder goes while the store object
  // still exists.
  ~FullClient() { fs::remove_all(dir); }

  // Forty rows, the number the constructor leaves room for. The keys don't depend on the
  // generator, so two calls give the same keys with different contents.
  static Entries statement(std::mt19937& random) {
    Entries rows;
    for (std::size_t i = 0; i < 40; ++i) rows.emplace_back("run|R|document_1|" + std::to_string(i), entry(random, "confirmed"));
    return rows;
  }
};

void BM_RecordIntoFullHistory(benchmark::State& state) {
  FullClient client;
  std::mt19937 random(9);
  // Same keys and scope as the statement already in the history, but drawn from another seed.
  // Recording them replaces 40 entries with 40 and the history stays at its limit; rows under a
  // new scope would go past it.
  const Entries rows = FullClient::statement(random);
  for (auto _ : state) client.store.record("local", client.id, "run|R|document_1", rows);
}
// Each iteration rewrites a full history, so the count is fixed at three instead of being left to
// the library to raise.
BENCHMARK(BM_RecordIntoFullHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadFullHistory(benchmark::State& state) {
  FullClient client;
  for (auto _ : state) benchmark::DoNotOptimize(client.store.history("local", client.id));
}
BENCHMARK(BM_ReadFullHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListThreeHundredClients(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("cw_clients_bench_" + cw::random_hex(6));
  {
    // This block ends the store's life before its folder is removed below.
    ClientStore store{dir};
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i) {
      // All 300 clients can use the same scope and keys, because record also takes the client's
      // id. In total 300 * 20 = 6,000 entries are written before the timing starts.
      const std::string id = store.create("local", "Client " + std::to_string(i), "ON").id;
      Entries rows;
      for (std::size_t row = 0; row < 20; ++row)
        rows.emplace_back("run|R|document_1|" + std::to_string(row), entry(random, "confirmed"));
      store.record("local", id, "run|R|document_1", rows);
    }
    // One iteration is one listing and four reads for each client: 1 + 300 * 4 = 1,201 store
    // calls.
    for (auto _ : state) {
      std::size_t read = 0;
      for (const ClientProfile& profile : store.list_clients("local")) {
        // The sum itself means nothing; it gives each read a used result. has_value() adds 0 or 1.
        read += store.chart("local", profile.id).has_value();
        read += store.history_counts("local", profile.id).confirmed;
        read += store.imports("local", profile.id).size();
        read += store.rules("local", profile.id).size();
      }
      benchmark::DoNotOptimize(read);
    }
  }
  fs::remove_all(dir);
}
// Repeats until about two seconds have been measured, as no iteration count is fixed here.
BENCHMARK(BM_ListThreeHundredClients)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
