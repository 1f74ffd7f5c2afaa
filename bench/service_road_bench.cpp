// The service beside the command line on the same generated dense TD Visa files
// (1, 150, 300 and 1,000 pages, each statement a PASS): `cobblewhistle serve` as a
// whole process takes the upload to PASS (the median of three runs, the largest peak
// above idle), then every export (the median of three, the
// largest peak above the size before it); `cobblewhistle run` reads the same file alone
// and then with each format (the median of three runs, the largest peak). Printed as a
// table per size.
// With CW_BENCH_INSTRUCTIONS=N, files of up to N pages are also read under valgrind's
// callgrind (valgrind must be installed): the instructions of the command line's run,
// and of the service's upload to PASS on a service that has read the file once
// already, all its threads counted. Unlike the clock and the CPU time, these do not
// swing with the machine's load.
// Goals: the service's upload to PASS within 1.15x of the command line's from 150
// pages on; its peak under 120 KB a page above idle; any export at 300 pages under
// 0.3 s and under +20 MB of peak; 8 clients reading a 150-page result at once add
// under 40 MB. A month of the run locked and reopened by a client of it is printed
// beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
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
using cw::bench::program;
using cw::bench::run_to_end;
using cw::bench::spawn;

constexpr int kPort = 18937;
constexpr std::string_view kFormats[] = {"xlsx", "csv", "qbo", "iif", "qbcsv", "xero_csv", "xero_ofx", "certificate"};
constexpr int kReaders = 8;
constexpr int kReaderPages = 150;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A value of /proc/<pid>/status in MB ("VmRSS", "VmHWM").
double status_mb(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(std::string(field) + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}

// The peak from here on is measured from the resident size now.
void reset_peak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

struct Finished {
  double seconds;
  double peak_mb;
  int code;
  // User and system time: on a shared machine, steadier than the clock.
  double cpu_seconds = 0;
};

// The process's user and system time so far, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int index = 1; index <= 13 && fields >> field; ++index) {
    if (index >= 12) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The command line over the file, alone (no format) or writing one. Its peak is read
// from its own /proc entry until it ends: the rusage of a spawned child counts the
// spawning process's size too.
Finished command_line_once(const fs::path& pdf, const fs::path& root, std::string_view fmt) {
  std::vector<std::string> args = {program(), "run", pdf.string(), "--out", (root / "out").string(), "--currency", "CAD"};
  if (!fmt.empty()) {
    args.emplace_back("--format");
    args.emplace_back(fmt);
  }
  const auto start = Clock::now();
  const pid_t pid = spawn(args, {"QZ_DATA_DIR=" + (root / "cli-data").string()});
  double peak = 0;
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    peak = std::max(peak, status_mb(pid, "VmHWM"));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto time_of = [](const timeval& spent) { return static_cast<double>(spent.tv_sec) + spent.tv_usec / 1e6; };
  return Finished{.seconds = seconds_since(start),
                  .peak_mb = peak,
                  .code = WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                  .cpu_seconds = time_of(usage.ru_utime) + time_of(usage.ru_stime)};
}

constexpr int kRepeats = 3;

// The median of three runs by time, with the largest peak seen.
Finished command_line(const fs::path& pdf, const fs::path& root, std::string_view fmt) {
  std::vector<Finished> runs;
  for (int repeat = 0; repeat < kRepeats; ++repeat) runs.push_back(command_line_once(pdf, root, fmt));
  std::sort(runs.begin(), runs.end(), [](const Finished& a, const Finished& b) { return a.seconds < b.seconds; });
  Finished median = runs[kRepeats / 2];
  for (const Finished& run : runs) median.peak_mb = std::max(median.peak_mb, run.peak_mb);
  for (const Finished& run : runs) median.code = std::max(median.code, run.code);
  return median;
}

constexpr const char* kValgrind = "/usr/bin/valgrind";
constexpr const char* kCallgrindControl = "/usr/bin/callgrind_control";

// The instructions a callgrind output file counts, or 0.
double callgrind_total(const fs::path& file) {
  std::ifstream text(file);
  std::string line;
  while (std::getline(text, line)) {
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) return std::stod(line.substr(line.find(':') + 1));
  }
  return 0;
}

void wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// The command line's run of the file under callgrind, in instructions.
double command_line_instructions(const fs::path& pdf, const fs::path& root) {
  const fs::path out = root / "callgrind.cli";
  const pid_t pid = spawn({kValgrind, "--tool=callgrind", "--callgrind-out-file=" + out.string(), program(), "run",
                           pdf.string(), "--out", (root / "out").string(), "--currency", "CAD"},
                          {"QZ_DATA_DIR=" + (root / "cli-data").string()});
  if (pid == 0) return 0;
  wait_for(pid);
  return callgrind_total(out);
}

httplib::Client service_client() {
  httplib::Client client("127.0.0.1", kPort);
  client.set_read_timeout(600);
  client.set_write_timeout(600);
  client.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(kPort)}});
  return client;
}

// The service's upload to PASS under callgrind, in instructions: the count is zeroed
// after a first upload of the file and dumped once the second is done.
double service_instructions(const std::string& pdf, const fs::path& root) {
  const pid_t pid = spawn({kValgrind, "--tool=callgrind", "--trace-children=yes",
                           "--callgrind-out-file=" + (root / "callgrind.serve.%p").string(), program(), "serve"},
                          {"QZ_PORT=" + std::to_string(kPort), "QZ_DATA_DIR=" + (root / "callgrind-data").string()});
  if (pid == 0) return 0;
  httplib::Client client = service_client();
  bool up = false;
  // Slow to start under valgrind.
  for (int wait = 0; wait < 10 && !up; ++wait) up = answers(client);
  double instructions = 0;
  // About as many progress requests as at full speed: the run takes some 50 times as long.
  const std::chrono::milliseconds poll(1000);
  if (up && !run_to_end(client, pdf, poll).empty()) {
    wait_for(spawn({kCallgrindControl, "-z", std::to_string(pid)}, {}));
    const bool done = !run_to_end(client, pdf, poll).empty();
    wait_for(spawn({kCallgrindControl, "-d", std::to_string(pid)}, {}));
    if (done) instructions = callgrind_total(root / ("callgrind.serve." + std::to_string(pid) + ".1"));
  }
  ::kill(pid, SIGTERM);
  wait_for(pid);
  return instructions;
}

std::string file_of(int pages) {
  // Below one statement's length, the generator's own statement of one period.
  if (pages < cw::bench::kStatementPages) {
    cw::fixture::CardLedger ledger = cw::bench::long_ledger(cw::bench::kFirstPageRows, cw::bench::kDenseRows);
    ledger.rate_chart_page = false;
    return cw::fixture::to_pdf(cw::fixture::td_visa_statement(ledger));
  }
  return cw::fixture::to_pdf(cw::bench::long_file(pages, true));
}

// The month the first statement of the result ends in ("2024-04"), or none.
std::string month_of(const cw::Json& result) {
  for (const cw::Json& statement : result.value("statements", cw::Json::array())) {
    const cw::Json identity = statement.value("identity", cw::Json::object());
    cw::Json end = identity.value("period_end", cw::Json(nullptr));
    if (end.is_object()) end = end.value("value", cw::Json(nullptr));
    if (end.is_string() && end.get<std::string>().size() >= 7) return end.get<std::string>().substr(0, 7);
  }
  return {};
}

// The run's month locked and reopened by a client of the run, as month-end does, the
// median of three each: every answer waits for the month's files to be on the disk.
std::pair<double, double> month_lock(httplib::Client& client, const std::string& run_id, const std::string& month) {
  const auto made = client.Post("/api/clients", R"({"name": "Bench Books"})", "application/json");
  if (!made || made->status != 200 || month.empty()) return {-1, -1};
  const std::string client_id = cw::parse_json(made->body).value("id", "");
  const auto linked = client.Put(("/api/runs/" + run_id + "/client").c_str(),
                                 R"({"client_id": ")" + client_id + R"("})", "application/json");
  if (!linked || linked->status != 200) return {-1, -1};
  const std::string path = "/api/workspace/clients/" + client_id + "/months/" + month;
  // The month is taken in from the run, and its statements exported, before it is locked.
  const auto month_seen = client.Get(path.c_str());
  const auto exported = client.Get(("/api/runs/" + run_id + "/export?fmt=csv&override=1").c_str());
  if (!month_seen || month_seen->status != 200 || !exported || exported->status != 200) return {-1, -1};
  std::vector<double> locks;
  std::vector<double> reopens;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    const auto asked = Clock::now();
    const auto locked = client.Post((path + "/lock").c_str(), "", "application/json");
    locks.push_back(locked && locked->status == 200 ? seconds_since(asked) : -1);
    if (locked && locked->status != 200) std::printf("  lock refused: %s\n", locked->body.c_str());
    const auto again = Clock::now();
    const auto reopened = client.Post((path + "/reopen").c_str(), R"({"reason": "bench"})", "application/json");
    reopens.push_back(reopened && reopened->status == 200 ? seconds_since(again) : -1);
  }
  std::sort(locks.begin(), locks.end());
  std::sort(reopens.begin(), reopens.end());
  // A refused one shows as the lowest: the median is of answered ones only when all were.
  return {locks.front() < 0 ? -1 : locks[kRepeats / 2], reopens.front() < 0 ? -1 : reopens[kRepeats / 2]};
}

void BM_ServiceBesideCommandLine(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const fs::path root = fs::temp_directory_path() / ("cw-service-road-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "in");
  const std::string pdf = file_of(pages);
  const fs::path pdf_path = root / "in" / "statement.pdf";
  cw::fixture::write_bytes(pdf_path, pdf);
  for (auto _ : state) {
    const Finished alone = command_line(pdf_path, root, "");
    if (alone.code != 0) state.SkipWithError("the command line's run did not pass");
    std::printf("\n%d pages\n%-12s %10s %10s | %10s %10s\n", pages, "", "cli s", "cli MB", "service s", "service MB");

    const pid_t pid = spawn({program(), "serve"},
                            {"QZ_PORT=" + std::to_string(kPort), "QZ_DATA_DIR=" + (root / "data").string()});
    httplib::Client client = service_client();
    if (pid == 0 || !answers(client)) {
      state.SkipWithError("the service did not start");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double idle = status_mb(pid, "VmRSS");
    // Three runs of the file, the median by time; the peak is the largest of the three.
    std::vector<std::pair<double, double>> uploads;
    double upload_peak = 0;
    std::string run_id;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      // Idle again: the worker has handed back what the run before freed.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      reset_peak(pid);
      const double cpu_before = cpu_seconds(pid);
      const auto start = Clock::now();
      run_id = run_to_end(client, pdf, std::chrono::milliseconds(20));
      uploads.emplace_back(seconds_since(start), cpu_seconds(pid) - cpu_before);
      upload_peak = std::max(upload_peak, status_mb(pid, "VmHWM") - idle);
      if (run_id.empty()) break;
    }
    for (const auto& [wall, cpu] : uploads) std::printf("  service run: %.3f s, %.3f cpu s\n", wall, cpu);
    std::sort(uploads.begin(), uploads.end());
    const double upload_seconds = uploads[uploads.size() / 2].first;
    const double upload_cpu = uploads[uploads.size() / 2].second;
    if (run_id.empty()) state.SkipWithError("the service's run did not finish");
    const auto stored = client.Get(("/api/runs/" + run_id).c_str());
    const cw::Json result = stored && stored->status == 200 ? cw::parse_json(stored->body) : cw::Json::object();
    for (const cw::Json& statement : result.value("statements", cw::Json::array())) {
      std::printf("  read: %s, %d pages, %zu rows, %s\n", statement.value("document_ref", "").c_str(),
                  statement.value("page_count", 0), statement["rows"].size(), statement.value("disposition", "").c_str());
    }
    std::printf("%-12s %10.3f %10.1f | %10.3f %10.1f  (ratio %.2fx; service peak %.0f KB a page above idle %.1f MB)\n",
                "to PASS", alone.seconds, alone.peak_mb, upload_seconds, upload_peak, upload_seconds / alone.seconds,
                upload_peak * 1024.0 / pages, idle);
    std::printf("%-12s %10.3f %10s | %10.3f %10s  (ratio %.2fx)\n", "  cpu s", alone.cpu_seconds, "",
                upload_cpu, "", upload_cpu / alone.cpu_seconds);
    state.counters["upload_ratio"] = upload_seconds / alone.seconds;
    state.counters["upload_cpu_ratio"] = upload_cpu / alone.cpu_seconds;
    state.counters["peak_kb_per_page"] = upload_peak * 1024.0 / pages;

    // Idle again: the worker has handed back what the run freed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const std::string_view fmt : kFormats) {
      const Finished cli = command_line(pdf_path, root, fmt);
      std::vector<double> times;
      double export_peak = 0;
      int status = 0;
      std::size_t bytes = 0;
      for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const double before = status_mb(pid, "VmRSS");
        reset_peak(pid);
        const auto asked = Clock::now();
        const auto exported = client.Get(("/api/runs/" + run_id + "/export?fmt=" + std::string(fmt)).c_str());
        times.push_back(seconds_since(asked));
        export_peak = std::max(export_peak, status_mb(pid, "VmHWM") - before);
        status = exported ? exported->status : 0;
        bytes = exported ? exported->body.size() : 0;
      }
      std::sort(times.begin(), times.end());
      const double export_seconds = times[kRepeats / 2];
      // A format the run cannot be written in (no account to post to) is refused with a
      // sentence, by both.
      if (status != 200 && status != 409) state.SkipWithError("an export failed");
      // The command line's run with the format, and the same less its run without.
      std::printf("%-12s %10.3f %10.1f | %10.3f %+10.1f  (cli %+.3f s over its run; service %d, %zu bytes)\n",
                  std::string(fmt).c_str(), cli.seconds, cli.peak_mb, export_seconds, export_peak,
                  cli.seconds - alone.seconds, status, bytes);
      state.counters["max_export_s"] = std::max<double>(state.counters["max_export_s"], export_seconds);
      state.counters["max_export_mb"] = std::max<double>(state.counters["max_export_mb"], export_peak);
    }

    // The result read by several clients at once, as several windows open it.
    const double before_readers = status_mb(pid, "VmRSS");
    reset_peak(pid);
    std::vector<std::thread> readers;
    std::vector<double> reader_seconds(kReaders);
    const auto together = Clock::now();
    for (int reader = 0; reader < kReaders; ++reader) {
      readers.emplace_back([&, reader] {
        httplib::Client own = service_client();
        const auto begun = Clock::now();
        const auto result = own.Get(("/api/runs/" + run_id).c_str());
        reader_seconds[reader] = result && result->status == 200 ? seconds_since(begun) : -1;
      });
    }
    for (std::thread& reader : readers) reader.join();
    std::sort(reader_seconds.begin(), reader_seconds.end());
    std::printf("%d readers of the result: all in %.3f s, median %.3f s, +%.1f MB of peak\n", kReaders,
                seconds_since(together), reader_seconds[kReaders / 2], status_mb(pid, "VmHWM") - before_readers);
    const auto [lock_seconds, reopen_seconds] = month_lock(client, run_id, month_of(result));
    if (lock_seconds < 0 || reopen_seconds < 0) state.SkipWithError("the month's lock or reopening was refused");
    std::printf("month %s over the run: lock %.3f s, reopen %.3f s\n", month_of(result).c_str(), lock_seconds,
                reopen_seconds);
    state.counters["month_lock_s"] = lock_seconds;
    std::fflush(stdout);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);

    const char* instructions_up_to = std::getenv("CW_BENCH_INSTRUCTIONS");
    if (instructions_up_to != nullptr && pages <= std::atoi(instructions_up_to)) {
      const double cli = command_line_instructions(pdf_path, root);
      const double service = service_instructions(pdf, root);
      if (cli <= 0 || service <= 0) state.SkipWithError("the run under callgrind did not finish");
      std::printf("%-12s %10.3f %10s | %10.3f %10s  (ratio %.3fx; instructions, G)\n", "  instr", cli / 1e9, "",
                  service / 1e9, "", service / cli);
      std::fflush(stdout);
      state.counters["upload_instruction_ratio"] = cli > 0 ? service / cli : 0;
    }
  }
  fs::remove_all(root);
}
BENCHMARK(BM_ServiceBesideCommandLine)
    ->ArgName("pages")
    ->Arg(1)
    ->Arg(kReaderPages)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
