// A practice's year through `cobblewhistle serve` as a whole process: finished runs
// given to 10 clients, one in 48 of them a 150-page statement. The results are real
// ones (a generated TD Visa file of 1 and of 150 pages read once by the service); the
// runs are made with the run store's own writes, their summaries kept as a finished
// run keeps its own, and given to their clients through the service's route, which
// then files their records. Reported, after a restart: the start (until the health
// route answers), the first Runs list, one client's month (the first time and the
// median of three), the practice grid over that month, and, after the data folder is
// copied with `cp -a` (file times kept, new inodes), the start and the first list
// over the copy.
// Goal: each figure linear in the runs; at 1,000 runs the month under 0.3 s and the
// start under 0.5 s.
// Measured on a shared machine (load under 1), 100 / 1,000 / 3,000 runs:
//   when every run's harvest read the firm's index and its client's records: start
//     0.10 / 2.0 / 12.9 s; month 28 ms / 1.57 s / 18.6 s; grid 45 ms / 1.85 s / 16.9 s;
//     over the copy, the start 0.08 / 1.7 / 16.4 s and the first list 1.0 / 5.7 / 19.6 s
//     (every result read again);
//   read once per harvest and per answer, summaries judged by the result's size and
//     time: start 0.05 / 0.19 / 0.50 s; month 8 / 88 / 243 ms; grid 11 / 97 / 348 ms;
//     over the copy, the start 0.03 / 0.16 / 0.41 s and the first list 6 / 64 / 246 ms.
//   The first list 8 / 80-84 / 191-285 ms, both ways.
// CW_BENCH_PROGRAM names another build of the program and CW_BENCH_DATA a folder the
// data is made in once and kept, so two builds are compared over the same data.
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
#include <thread>
#include <vector>

#include <httplib.h>

#include "app/store/result_summary.h"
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
constexpr int kFirstPort = 19351;
int port = kFirstPort;
constexpr int kClients = 10;
constexpr int kLongEvery = 48;
constexpr int kLongPages = 150;
constexpr int kLaterMonths = 3;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

httplib::Client client_of() { return cw::bench::client_at(port); }

pid_t serve(const fs::path& data) { return cw::bench::serve_next(data, port); }

using cw::bench::stop;

// Seconds from the spawn until the health route answers, polled finely; none when it
// did not within a minute.
std::optional<double> started(pid_t pid, Clock::time_point spawned) {
  if (pid <= 0) return std::nullopt;
  httplib::Client client = client_of();
  client.set_connection_timeout(1);
  const auto deadline = spawned + std::chrono::seconds(60);
  while (Clock::now() < deadline) {
    const auto health = client.Get("/api/health");
    if (health && health->status == 200) return seconds_since(spawned);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

using cw::bench::bytes_of;

// The stored result of a statement of `pages` pages read by the service over `scratch`;
// empty when the run did not finish.
std::string result_read(const fs::path& scratch, int pages) {
  return cw::bench::result_read(scratch, port, cw::bench::statement_pdf(pages));
}

fs::path parent_folder() {
  const char* kept = std::getenv("CW_BENCH_DATA");
  return kept != nullptr ? fs::path(kept) : fs::temp_directory_path() / ("cw-month-end-bench-" + std::to_string(::getpid()));
}

// The month the records of the first periods file found under `data` count in, or
// empty.
std::string month_of_records(const fs::path& data) {
  std::error_code error;
  for (fs::recursive_directory_iterator entry(data / "clients", error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename() != "periods.json") continue;
    const cw::Json periods = cw::parse_json(cw::read_file(entry->path()));
    for (const auto& [id, record] : periods["statements"].items()) {
      if (record.contains("period_end") && record["period_end"].is_string())
        return record["period_end"].get<std::string>().substr(0, 7);
    }
  }
  return {};
}

struct Made {
  fs::path data;
  std::string client_id;
  std::string month;
};

// The data folder of `count` finished runs spread over 10 clients, their records filed;
// made once per process, or once when CW_BENCH_DATA keeps it.
std::optional<Made> data_folder(int count) {
  const fs::path parent = parent_folder();
  const fs::path data = parent / ("runs-" + std::to_string(count));
  if (!fs::exists(data / "made")) {
    fs::remove_all(data);
    const fs::path short_result = parent / "result-1.json";
    const fs::path long_result = parent / ("result-" + std::to_string(kLongPages) + ".json");
    for (const auto& [path, pages] : {std::pair{short_result, 1}, std::pair{long_result, kLongPages}}) {
      if (fs::exists(path)) continue;
      const std::string text = result_read(parent / ("scratch-" + std::to_string(pages)), pages);
      if (text.empty()) return std::nullopt;
      cw::write_file_atomic(path, text);
    }
    const std::string one_page = cw::read_file(short_result);
    const std::string long_one = cw::read_file(long_result);
    const cw::ResultSummary one_page_summary = cw::summarise_result(cw::parse_json(one_page));
    const cw::ResultSummary long_summary = cw::summarise_result(cw::parse_json(long_one));
    const std::string pdf = "%PDF-1.4\n" + std::string(400, 'p');
    std::vector<std::string> run_ids;
    {
      cw::LocalRunStore runs(data / "runs");
      for (int index = 0; index < count; ++index) {
        cw::Upload upload{
            .name = "statement-" + std::to_string(index) + ".pdf", .stream = bytes_of(pdf), .extension = ".pdf"};
        cw::RunMeta meta = runs.create("local", std::span<const cw::Upload>(&upload, 1), 1 << 20, 1 << 20);
        const bool is_long = index % kLongEvery == 0;
        runs.save_result(meta, is_long ? long_one : one_page);
        runs.keep_summary(meta, is_long ? long_summary : one_page_summary);
        meta.status = std::string(cw::STATUS_DONE);
        runs.update(meta);
        run_ids.push_back(meta.run_id);
      }
    }
    const pid_t pid = serve(data);
    httplib::Client client = client_of();
    bool filed = pid > 0 && cw::bench::answers(client);
    std::vector<std::string> client_ids;
    for (int index = 0; filed && index < kClients; ++index) {
      const auto made = client.Post("/api/clients", cw::dumps(cw::Json{{"name", "Client " + std::to_string(index)}}),
                                    "application/json");
      filed = made && made->status == 200;
      if (filed) client_ids.push_back(cw::parse_json(made->body)["id"].get<std::string>());
    }
    for (std::size_t index = 0; filed && index < run_ids.size(); ++index) {
      const cw::Json body{{"client_id", client_ids[index % client_ids.size()]}};
      const auto given = client.Put(("/api/runs/" + run_ids[index] + "/client").c_str(), cw::dumps(body),
                                    "application/json");
      filed = given && given->status == 200;
    }
    // The grid files every run's records under its client.
    if (filed) {
      const auto grid = client.Get("/api/workspace");
      filed = grid && grid->status == 200;
    }
    stop(pid);
    if (!filed) return std::nullopt;
    cw::write_file_atomic(data / "made", cw::dumps(cw::Json{{"client_id", client_ids.front()}}));
  }
  const cw::Json made = cw::parse_json(cw::read_file(data / "made"));
  return Made{.data = data, .client_id = made["client_id"].get<std::string>(), .month = month_of_records(data)};
}

// One request: its time, or none when it was not answered 200.
std::optional<double> timed_get(httplib::Client& client, const std::string& path) {
  const auto start = Clock::now();
  const auto reply = client.Get(path.c_str());
  const double seconds = seconds_since(start);
  if (!reply || reply->status != 200) return std::nullopt;
  return seconds;
}

void BM_MonthEndOfAYear(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // A folder of this process's own goes when it ends; a kept one stays.
  static const bool cleaned = std::getenv("CW_BENCH_DATA") != nullptr ||
                              std::atexit([] { fs::remove_all(parent_folder()); }) == 0;
  (void)cleaned;
  const std::optional<Made> made = data_folder(count);
  if (!made || made->month.empty()) {
    state.SkipWithError("the runs were not made and filed");
    return;
  }
  const std::string month_path = "/api/workspace/clients/" + made->client_id + "/months/" + made->month;
  const std::string grid_path = "/api/workspace?from=" + made->month + "&to=" + made->month;
  for (auto _ : state) {
    const auto spawned = Clock::now();
    const pid_t pid = serve(made->data);
    const std::optional<double> start = started(pid, spawned);
    httplib::Client client = client_of();
    const std::optional<double> first_list = start ? timed_get(client, "/api/runs") : std::nullopt;
    const std::optional<double> first_month = first_list ? timed_get(client, month_path) : std::nullopt;
    std::vector<double> months;
    for (int round = 0; first_month && round < kLaterMonths; ++round) {
      if (const auto seconds = timed_get(client, month_path)) months.push_back(*seconds);
    }
    const std::optional<double> grid = first_month ? timed_get(client, grid_path) : std::nullopt;
    stop(pid);
    if (!grid || months.size() != kLaterMonths) {
      state.SkipWithError("the service did not answer");
      break;
    }
    std::sort(months.begin(), months.end());
    state.SetIterationTime(months[months.size() / 2]);
    state.counters["start_s"] = *start;
    state.counters["first_list_ms"] = *first_list * 1e3;
    state.counters["first_month_ms"] = *first_month * 1e3;
    state.counters["month_ms"] = months[months.size() / 2] * 1e3;
    state.counters["grid_ms"] = *grid * 1e3;

    // The copy keeps every file's times; its files have new inodes. A disk too full for
    // it leaves the figures above standing.
    const fs::path copy = made->data.string() + "-copy";
    fs::remove_all(copy);
    const std::string command = "cp -a '" + made->data.string() + "' '" + copy.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
      fs::remove_all(copy);
      state.counters["copy_failed"] = 1;
      continue;
    }
    const auto copy_spawned = Clock::now();
    const pid_t copy_pid = serve(copy);
    const std::optional<double> copy_start = started(copy_pid, copy_spawned);
    httplib::Client copy_client = client_of();
    const std::optional<double> copy_list = copy_start ? timed_get(copy_client, "/api/runs") : std::nullopt;
    stop(copy_pid);
    fs::remove_all(copy);
    if (!copy_list) {
      state.counters["copy_failed"] = 1;
      continue;
    }
    state.counters["copy_start_s"] = *copy_start;
    state.counters["copy_first_list_ms"] = *copy_list * 1e3;
  }
}
BENCHMARK(BM_MonthEndOfAYear)
    ->ArgName("runs")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
