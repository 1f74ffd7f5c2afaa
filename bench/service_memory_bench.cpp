// A working day of one service: `cobblewhistle serve` as a whole process takes 30 runs
// of the same dense 150-page file one after another; after each, once the run is done
// and the service idle, its resident memory is read from /proc and printed.
// Goal: after any number of runs, the idle service within 50 MB of its size after the
// first run.
// Also the read of one stored 144-page result as the interface reads it: goal under 0.15 s.
// And the export of that result as a CSV, the run filed under a client; with arg 1 the
// run moves between two clients before each export, so the export is the first since
// a change and the period records are made again from the result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include "bench/long_statements.h"
#include "bench/service_process.h"
#include "engine/core/json.h"
#include "tests/support/fixture_emitters.h"

namespace {

namespace fs = std::filesystem;
using cw::bench::answers;

constexpr std::chrono::milliseconds kPoll{100};

std::string run_to_end(httplib::Client& client, const std::string& pdf) {
  return cw::bench::run_to_end(client, pdf, kPoll);
}

constexpr int kRuns = 30;
constexpr int kPages = 150;
constexpr int kPort = 18931;

double resident_mb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

pid_t start_service(const fs::path& data) {
  return cw::bench::spawn({cw::bench::program(), "serve"},
                          {"QZ_PORT=" + std::to_string(kPort), "QZ_DATA_DIR=" + data.string()});
}

httplib::Client service_client() {
  httplib::Client client("127.0.0.1", kPort);
  client.set_read_timeout(120);
  client.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(kPort)}});
  return client;
}

void BM_ServiceMemoryOverThirtyRuns(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("cw-service-memory-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string pdf = cw::fixture::to_pdf(cw::bench::long_file(kPages, true));
  const pid_t pid = start_service(root / "data");
  if (pid == 0) {
    state.SkipWithError("the service did not start");
    return;
  }
  httplib::Client client = service_client();
  const bool up = answers(client);
  std::vector<double> after_run;
  for (auto _ : state) {
    if (!up) {
      state.SkipWithError("the service did not answer");
      break;
    }
    std::printf("start: %.1f MB\n", resident_mb(pid));
    for (int run = 0; run < kRuns; ++run) {
      const std::string run_id = run_to_end(client, pdf);
      if (run_id.empty()) {
        state.SkipWithError("the upload was refused or its run failed");
        break;
      }
      // As the interface does: the run's result is read once it is done.
      const auto result = client.Get(("/api/runs/" + run_id).c_str());
      if (!result || result->status != 200) {
        state.SkipWithError("the run's result could not be read");
        break;
      }
      // Idle: the worker has handed back what the run freed.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      after_run.push_back(resident_mb(pid));
      std::printf("after run %2d: %.1f MB\n", run + 1, after_run.back());
      std::fflush(stdout);
    }
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  if (!after_run.empty()) {
    state.counters["first_mb"] = after_run.front();
    state.counters["last_mb"] = after_run.back();
    state.counters["max_mb"] = *std::max_element(after_run.begin(), after_run.end());
    state.counters["growth_mb"] = after_run.back() - after_run.front();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_ServiceMemoryOverThirtyRuns)->Unit(benchmark::kSecond)->Iterations(1);

// A service over a folder of its own holding one finished 144-page run, stopped and
// its folder removed when it goes. `run_id` is empty when the service or the run
// did not start.
struct StoredRun {
  explicit StoredRun(const std::string& name)
      : root(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root);
    pid = start_service(root / "data");
    if (pid == 0) return;
    const std::string pdf = cw::fixture::to_pdf(cw::bench::long_file(144, true));
    if (answers(client)) run_id = run_to_end(client, pdf);
  }
  ~StoredRun() {
    if (pid != 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(root);
  }
  StoredRun(const StoredRun&) = delete;
  StoredRun& operator=(const StoredRun&) = delete;

  fs::path root;
  pid_t pid = 0;
  httplib::Client client = service_client();
  std::string run_id;
};

void BM_ServiceReadsStoredResult(benchmark::State& state) {
  StoredRun stored("cw-service-result-bench");
  httplib::Client& client = stored.client;
  const std::string& run_id = stored.run_id;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (run_id.empty()) {
      state.SkipWithError("the service or its run did not start");
      break;
    }
    const auto result = client.Get(("/api/runs/" + run_id).c_str());
    if (!result || result->status != 200) {
      state.SkipWithError("the run's result could not be read");
      break;
    }
    bytes = result->body.size();
  }
  state.counters["reply_mb"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ServiceReadsStoredResult)->Unit(benchmark::kMillisecond)->Iterations(10);

// A new client's id, or empty when it was refused.
std::string new_client(httplib::Client& client, const std::string& name) {
  const auto made = client.Post("/api/clients", cw::dumps(cw::Json{{"name", name}, {"province", nullptr}}),
                                "application/json");
  if (!made || made->status != 200) return {};
  return cw::parse_json(made->body).value("id", "");
}

bool file_under(httplib::Client& client, const std::string& run_id, const std::string& client_id) {
  const auto put = client.Put(("/api/runs/" + run_id + "/client").c_str(),
                              cw::dumps(cw::Json{{"client_id", client_id}}), "application/json");
  return put && put->status == 200;
}

void BM_ServiceExportsStoredResult(benchmark::State& state) {
  const bool moved = state.range(0) == 1;
  StoredRun stored("cw-service-export-bench");
  httplib::Client& client = stored.client;
  const std::string& run_id = stored.run_id;
  const std::string first = run_id.empty() ? std::string() : new_client(client, "Bench Client One");
  const std::string second = first.empty() ? std::string() : new_client(client, "Bench Client Two");
  std::size_t bytes = 0;
  int turn = 0;
  for (auto _ : state) {
    if (second.empty() || (turn == 0 && !file_under(client, run_id, first))) {
      state.SkipWithError("the run could not be filed under a client");
      break;
    }
    if (moved && !file_under(client, run_id, turn % 2 == 0 ? first : second)) {
      state.SkipWithError("the run could not be moved");
      break;
    }
    ++turn;
    const auto start = std::chrono::steady_clock::now();
    const auto exported = client.Get(("/api/runs/" + run_id + "/export?fmt=csv").c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!exported || exported->status != 200) {
      state.SkipWithError("the export failed");
      break;
    }
    bytes = exported->body.size();
  }
  state.counters["reply_mb"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ServiceExportsStoredResult)
    ->ArgName("moved")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
