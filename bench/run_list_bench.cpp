// The Runs list over 300 finished runs, through `cobblewhistle serve` as a whole
// process: all of them one-page runs, or a few of them (5) 150 pages long. The
// results are real ones: a generated dense TD Visa file of 1 and of 150 pages is read
// once by the service, and its stored result is copied into every run. The runs are
// written as a store of an earlier version left them, without a kept summary, so the
// first list makes one for each; the lists after it read only those. Reported: the
// first list, the median of five lists after it, the list's bytes, and what the
// interface used to fetch besides (the list and every finished run's result).
// Goal: the list's time and bytes flat in the size of the runs, its bytes growing
// with their number only.
// Measured on a shared machine (load about 4-8 on 16 cores), 300 runs, three runs of
// the bench:
//   all one page: later lists 19-24 ms, 110 KB; the first list 0.7-1.1 s (every result
//     read once, as every list did before); the interface's old road besides the list,
//     300 results one after another, 29.4 MB;
//   5 of 150 pages: later lists 26-28 ms, 110 KB; the first list 1.9-2.1 s; the old
//     road 108 MB.
// CW_BENCH_PROGRAM names another build of the program and CW_BENCH_DATA a folder the
// data is made in once and kept, so two builds are compared over the same data (its
// summaries are then made by the first bench over it).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "app/store/run_store.h"
#include "bench/long_statements.h"
#include "bench/service_process.h"
#include "engine/core/atomic_file.h"
#include "engine/core/json.h"
#include "tests/support/fixture_emitters.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each service started takes the next port: one just stopped may still hold its own.
constexpr int kFirstPort = 18951;
int port = kFirstPort;
constexpr int kRuns = 300;
constexpr int kLongPages = 150;
constexpr int kLaterLists = 5;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

httplib::Client client_of() { return cw::bench::client_at(port); }

pid_t serve(const fs::path& data) { return cw::bench::serve_next(data, port); }

using cw::bench::stop;

using cw::bench::bytes_of;

// The stored result of a statement of `pages` pages read by the service over `scratch`;
// empty when the run did not finish.
std::string result_read(const fs::path& scratch, int pages) {
  return cw::bench::result_read(scratch, port, cw::bench::statement_pdf(pages));
}

fs::path parent_folder() {
  const char* kept = std::getenv("CW_BENCH_DATA");
  return kept != nullptr ? fs::path(kept) : fs::temp_directory_path() / ("cw-run-list-bench-" + std::to_string(::getpid()));
}

// The data folder of 300 finished runs, `long_runs` of them spread among the rest 150
// pages long; made once per process, or once when CW_BENCH_DATA keeps it.
fs::path data_folder(int long_runs) {
  const fs::path parent = parent_folder();
  const fs::path data = parent / ("long-" + std::to_string(long_runs));
  if (fs::exists(data / "made")) return data;
  fs::remove_all(data);
  const fs::path short_result = parent / "result-1.json";
  const fs::path long_result = parent / ("result-" + std::to_string(kLongPages) + ".json");
  for (const auto& [path, pages] : {std::pair{short_result, 1}, std::pair{long_result, kLongPages}}) {
    if (fs::exists(path)) continue;
    const std::string text = result_read(parent / ("scratch-" + std::to_string(pages)), pages);
    if (text.empty()) return {};
    cw::write_file_atomic(path, text);
  }
  const std::string one_page = cw::read_file(short_result);
  const std::string long_one = cw::read_file(long_result);
  const std::string pdf = "%PDF-1.4\n" + std::string(400, 'p');
  cw::LocalRunStore runs(data / "runs");
  for (int index = 0; index < kRuns; ++index) {
    cw::Upload upload{.name = "statement-" + std::to_string(index) + ".pdf", .stream = bytes_of(pdf), .extension = ".pdf"};
    cw::RunMeta meta = runs.create("local", std::span<const cw::Upload>(&upload, 1), 1 << 20, 1 << 20);
    const bool is_long = long_runs > 0 && index % (kRuns / long_runs) == 0;
    runs.save_result(meta, is_long ? long_one : one_page);
    meta.status = std::string(cw::STATUS_DONE);
    runs.update(meta);
  }
  cw::write_file_atomic(data / "made", "");
  return data;
}

// One list: its time and body.
std::pair<double, std::string> list_once(httplib::Client& client) {
  const auto start = Clock::now();
  const auto reply = client.Get("/api/runs");
  const double seconds = seconds_since(start);
  if (!reply || reply->status != 200) return {seconds, {}};
  return {seconds, reply->body};
}

void BM_RunListOfThreeHundred(benchmark::State& state) {
  const int long_runs = static_cast<int>(state.range(0));
  // A folder of this process's own goes when it ends; a kept one stays.
  static const bool cleaned = std::getenv("CW_BENCH_DATA") != nullptr ||
                              std::atexit([] { fs::remove_all(parent_folder()); }) == 0;
  (void)cleaned;
  const fs::path data = data_folder(long_runs);
  if (data.empty()) {
    state.SkipWithError("the service did not read the files");
    return;
  }
  const pid_t pid = serve(data);
  httplib::Client client = client_of();
  const bool up = pid > 0 && cw::bench::answers(client);
  if (!up) state.SkipWithError("the service did not start");
  for (auto _ : state) {
    if (!up) break;
    const auto [first_seconds, first_body] = list_once(client);
    std::vector<double> times;
    std::string body;
    for (int round = 0; round < kLaterLists; ++round) {
      auto [seconds, text] = list_once(client);
      times.push_back(seconds);
      body = std::move(text);
    }
    if (first_body.empty() || body.empty()) {
      state.SkipWithError("the list was not answered");
      break;
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2]);
    const cw::Json listed = cw::parse_json(body);
    // What the interface fetched before it named accounts from the list: every
    // finished run's result, one after another.
    const auto road = Clock::now();
    double road_bytes = static_cast<double>(body.size());
    for (const cw::Json& run : listed["runs"]) {
      const auto result = client.Get(("/api/runs/" + run["run_id"].get<std::string>()).c_str());
      if (result && result->status == 200) road_bytes += static_cast<double>(result->body.size());
    }
    state.counters["runs"] = static_cast<double>(listed["runs"].size());
    state.counters["first_list_ms"] = first_seconds * 1e3;
    state.counters["list_KB"] = static_cast<double>(body.size()) / 1e3;
    state.counters["old_road_MB"] = road_bytes / 1e6;
    state.counters["old_road_s"] = seconds_since(road) + times[times.size() / 2];
  }
  stop(pid);
}
BENCHMARK(BM_RunListOfThreeHundred)
    ->ArgName("long_runs")
    ->Arg(0)
    ->Arg(5)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
