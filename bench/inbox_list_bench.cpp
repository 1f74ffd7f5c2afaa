// The inbox list after an upload of 10,000 files, through `cobblewhistle serve` as a
// whole process over a data folder laid out as the inbox leaves it: every item one
// arrival, each dispatched as a statement, some of them the same file twice. Two
// shapes: the run they went into still being read, and 200 finished runs of 50
// files each. Each case lists three times and reports the median time of one list,
// its bytes as sent, and its bytes when the client takes gzip.
// Goal: linear in the items and in the size of their runs' results, each run's result
// read once per list however many items went into it.
// Measured on a shared machine (load about 37 on 16 cores), median of three lists:
//   run still being read: 1,979 ms before, 1,005 ms after (server CPU about 1.5-2.1 s
//     before, 0.85-1.2 s after); 9.27 MB sent, 0.35 MB gzipped, the same bytes both;
//   200 finished runs: no answer from one list within 18 minutes before (each item
//     parsed its run's 621 KB result afresh), 8,342 ms after (200 results parsed once,
//     124 MB of JSON); 14.5 MB sent, 0.54 MB gzipped.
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

#include "app/intake/store.h"
#include "app/store/run_store.h"
#include "bench/service_process.h"
#include "engine/core/atomic_file.h"
#include "engine/core/json.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 18943;
constexpr int kItems = 10'000;
constexpr int kFilesPerRun = 50;

using cw::bench::bytes_of;

// A finished run's result: the golden result's first statement once per file, each of
// an account of its own (copies of one statement would all pair with each other).
std::string result_of(int files, int run) {
  cw::Json golden = cw::parse_json(cw::read_file(CW_WIRE_GOLDEN_DIR "/result.json"));
  cw::Json result = golden;
  result["inputs"] = cw::Json::array();
  result["statements"] = cw::Json::array();
  result["chains"] = cw::Json::array();
  result["findings"] = cw::Json::array();
  for (int file = 1; file <= files; ++file) {
    const std::string ref = "document_" + std::to_string(file);
    cw::Json input = golden["inputs"][0];
    input["document_ref"] = ref;
    result["inputs"].push_back(input);
    cw::Json statement = golden["statements"][0];
    statement["document_ref"] = ref;
    statement["identity"]["account_key_id"] = "ACCOUNT-" + std::to_string(run) + "-" + std::to_string(file);
    result["statements"].push_back(statement);
  }
  return cw::dumps(result);
}

// The data folder of one case, made once per process.
fs::path data_folder(bool finished) {
  const char* kept = std::getenv("CW_BENCH_DATA");
  const fs::path parent =
      kept != nullptr ? fs::path(kept) : fs::temp_directory_path() / ("cw-inbox-bench-" + std::to_string(::getpid()));
  const fs::path data = parent / (finished ? "finished" : "reading");
  if (fs::exists(data / "intake")) return data;
  cw::LocalRunStore runs(data / "runs");
  cw::intake::LocalIntakeStore items(data / "intake");
  const std::string pdf = "%PDF-1.4\n" + std::string(400, 'p');
  const std::string arrival = cw::intake::new_arrival_id();
  cw::RunMeta meta;
  for (int index = 0; index < kItems; ++index) {
    const int in_run = finished ? index % kFilesPerRun : index;
    if (in_run == 0 && (finished || index == 0)) {
      cw::Upload upload{.name = "a.pdf", .stream = bytes_of(pdf), .extension = ".pdf"};
      meta = runs.create("local", std::span<const cw::Upload>(&upload, 1), 1 << 20, 1 << 20);
      if (finished) runs.save_result(meta, result_of(kFilesPerRun, index / kFilesPerRun));
      meta.status = std::string(finished ? cw::STATUS_DONE : cw::STATUS_PROCESSING);
      runs.update(meta);
    }
    cw::intake::IntakeItem item =
        items.add(cw::intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = arrival},
                  cw::intake::Offered{.name = "statement-" + std::to_string(index) + ".pdf", .stream = bytes_of(pdf)},
                  cw::intake::DEFAULT_MAX_FILE, cw::intake::BASE_KINDS);
    item.state = "dispatched";
    // One file in a hundred came twice.
    item.content_key = "key-" + std::to_string(index % 100 == 1 ? index - 1 : index);
    item.decision = cw::Json{{"route", "statement"}, {"reason", "statement_matched"}, {"kind", nullptr},
                             {"detail", "td_visa"}, {"source", "engine"}, {"decided_at", item.received_at}};
    item.attempts = {cw::intake::Attempt{.n = 1,
                                         .route = "statement",
                                         .source = "engine",
                                         .at = item.received_at,
                                         .target = "runs",
                                         .run_id = meta.run_id,
                                         .file_id = "document_" + std::to_string(in_run + 1)}};
    items.update(item);
  }
  return data;
}

pid_t serve(const fs::path& data) {
  return cw::bench::spawn({cw::bench::program(), "serve"},
                          {"QZ_DATA_DIR=" + data.string(), "QZ_PORT=" + std::to_string(kPort)});
}

void BM_InboxListOfTenThousand(benchmark::State& state) {
  const bool finished = state.range(0) != 0;
  const fs::path data = data_folder(finished);
  const pid_t pid = serve(data);
  httplib::Client client("127.0.0.1", kPort);
  client.set_read_timeout(600);
  bool up = false;
  for (int wait = 0; wait < 400 && !up; ++wait) {
    const auto health = client.Get("/api/health");
    up = health && health->status == 200;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!up) state.SkipWithError("the service did not start");
  std::size_t plain = 0;
  std::size_t zipped = 0;
  std::size_t listed = 0;
  for (auto _ : state) {
    if (!up) break;
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
      const auto start = Clock::now();
      const auto reply = client.Get("/api/intake");
      times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (!reply || reply->status != 200) {
        state.SkipWithError("the list was not answered");
        break;
      }
      plain = reply->body.size();
      listed = cw::parse_json(reply->body)["items"].size();
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2]);
    httplib::Client gzip_client("127.0.0.1", kPort);
    gzip_client.set_read_timeout(600);
    gzip_client.set_decompress(false);
    if (const auto reply = gzip_client.Get("/api/intake", {{"Accept-Encoding", "gzip"}})) zipped = reply->body.size();
  }
  state.counters["items"] = static_cast<double>(listed);
  state.counters["MB_sent"] = static_cast<double>(plain) / 1e6;
  state.counters["MB_gzip"] = static_cast<double>(zipped) / 1e6;
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
}
BENCHMARK(BM_InboxListOfTenThousand)
    ->ArgName("finished")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
