// The text route side by side with `pdftotext -bbox`: generated TD Visa statements of
// 50 pages one after another in one file, dense (about 43 rows a page) or sparse (8 rows
// a page), 150 or 300 pages in all. Each iteration runs both as whole processes on the
// same file, one after the other: `cobblewhistle run <file> --format csv` end to end,
// then `pdftotext -bbox`. The dense files are also printed in an embedded font, whose
// figure glyphs the run reads with the first engine's recogniser (the model's load
// included) before it lets a figure drawn with them pass; the reading is kept in the
// engine's cache folder (a fresh one per case), so the first iteration reads the glyphs
// cold and the later ones find them kept, as a practice's next statement of one bank does.
// Reported: the program's pages per second (wall and CPU), the medians of the paired
// wall and CPU time ratios (and the first, cold iteration's), both processes' peak memory, and
// the program's peak above its start (its peak on a one-page statement of the same fonts) per
// page. Goals: at least 300 dense pages/s, no more than 2x `pdftotext -bbox`, under 200 MB for
// 300 dense pages, under 100 KB a dense page above start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "bench/long_statements.h"
#include "tests/support/fixture_emitters.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using cw::bench::long_file;

struct Measured {
  double seconds = 0;
  // User and system time: steadier than wall time on a shared machine.
  double cpu_seconds = 0;
  double peak_mb = 0;
  int code = -1;
};

// The peak GNU time writes (in KiB) for the process it ran, or none.
std::optional<double> peak_kib_written(const fs::path& report) {
  std::ifstream in(report);
  double kib = 0;
  if (!(in >> kib)) return std::nullopt;
  return kib;
}

// One whole process: wall time and its peak resident memory. The peak comes from GNU
// time, which forks the process from its own small image: a process spawned straight
// from this one reads no lower than this one's size (the kernel carries the
// high-water mark across exec), which hid every peak under about 50 MB.
Measured run_process(const std::vector<std::string>& command) {
  const fs::path report = fs::temp_directory_path() / ("cw-bench-peak-" + std::to_string(::getpid()));
  std::vector<std::string> args{"/usr/bin/time", "-f", "%M", "-o", report.string()};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Measured measured;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measured.peak_mb = peak_kib_written(report).value_or(static_cast<double>(usage.ru_maxrss)) / 1024.0;
    measured.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measured.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  fs::remove(report);
  return measured;
}

// The program measured: the build's own, or another build named by CW_BENCH_PROGRAM
// (so two builds are compared in one session on one machine).
std::string program_path() {
  const char* other = std::getenv("CW_BENCH_PROGRAM");
  return other != nullptr ? other : CW_PROGRAM_PATH;
}

// The fonts of the generated file: the standard font a viewer draws (0), or a font the
// file embeds (1), whose figure glyphs the run reads once with the recogniser.
cw::fixture::FontMode font_mode(std::int64_t embedded) {
  return embedded == 1 ? cw::fixture::FontMode::kEmbeddedAgreeing : cw::fixture::FontMode::kBase14;
}

// A fresh cache folder under the case's own, unless the cache is turned off for the
// session (COBBLEWHISTLE_OCR_CACHE=off: every process reads the glyphs cold).
void fresh_cache(const fs::path& root) {
  const char* set = std::getenv("COBBLEWHISTLE_OCR_CACHE");
  if (set != nullptr && std::string(set) == "off") return;
  ::setenv("COBBLEWHISTLE_OCR_CACHE", (root / "ocr-cache").c_str(), 1);
}

// A one-page statement of the given fonts, without the rate chart.
std::string one_page_pdf(cw::fixture::FontMode fonts) {
  cw::fixture::CardLedger ledger = cw::fixture::default_td_visa_ledger();
  ledger.rate_chart_page = false;
  for (cw::fixture::CardTransaction& row : ledger.transactions) row.page_break_before = false;
  return cw::fixture::to_pdf(cw::fixture::td_visa_statement(ledger), fonts);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TextRouteAgainstPdftotext(benchmark::State& state) {
  const bool dense = state.range(0) == 1;
  const int pages = static_cast<int>(state.range(1));
  const cw::fixture::FontMode fonts = font_mode(state.range(2));
  const fs::path root = fs::temp_directory_path() / ("cw-text-route-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  ::setenv("QZ_DATA_DIR", (root / "data").c_str(), 1);
  // The program's footprint at start: its peak on a one-page statement of the same
  // fonts (the recogniser's model loaded alike), so the long file's peak above it is
  // what its pages cost. Its glyph readings go to a cache of its own, so the long
  // file's first iteration still reads them cold.
  const fs::path one_page = root / "one-page.pdf";
  cw::fixture::write_bytes(one_page, one_page_pdf(fonts));
  fresh_cache(root / "start");
  const Measured start = run_process({program_path(), "run", one_page.string(), "--out", (root / "start").string(),
                                      "--format", "csv", "--currency", "CAD"});
  if (start.code != 0) state.SkipWithError("the one-page run did not pass");
  fresh_cache(root);
  const fs::path pdf = root / "statement.pdf";
  const cw::fixture::Document file = long_file(pages, dense);
  if (static_cast<int>(file.pages.size()) != pages) state.SkipWithError("the generated file has the wrong page count");
  cw::fixture::write_bytes(pdf, cw::fixture::to_pdf(file, fonts));
  // Kept for profiling the program on its own: CW_BENCH_FILES names a folder.
  if (const char* keep = std::getenv("CW_BENCH_FILES")) {
    fs::copy_file(pdf, fs::path(keep) / ((dense ? "dense-" : "sparse-") + std::to_string(pages) + ".pdf"),
                  fs::copy_options::overwrite_existing);
  }

  std::vector<double> ratios;
  std::vector<double> cpu_ratios;
  std::vector<double> anchor_seconds;
  std::vector<double> cpu_seconds;
  double peak_mb = 0;
  double anchor_peak_mb = 0;
  for (auto _ : state) {
    const Measured program = run_process({program_path(), "run", pdf.string(), "--out", (root / "out").string(),
                                          "--format", "csv", "--currency", "CAD"});
    const Measured anchor = run_process({"pdftotext", "-bbox", pdf.string(), (root / "bbox.html").string()});
    if (program.code != 0) state.SkipWithError("the run did not pass");
    if (anchor.code != 0) state.SkipWithError("pdftotext failed");
    state.SetIterationTime(program.seconds);
    ratios.push_back(program.seconds / anchor.seconds);
    cpu_ratios.push_back(program.cpu_seconds / anchor.cpu_seconds);
    anchor_seconds.push_back(anchor.seconds);
    cpu_seconds.push_back(program.cpu_seconds);
    peak_mb = std::max(peak_mb, program.peak_mb);
    anchor_peak_mb = std::max(anchor_peak_mb, anchor.peak_mb);
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * pages, benchmark::Counter::kIsRate);
  state.counters["ratio_median"] = median(ratios);
  state.counters["ratio_cold"] = ratios.empty() ? 0 : ratios.front();
  state.counters["cpu_ratio_median"] = median(cpu_ratios);
  state.counters["cpu_pages_per_s"] = pages / median(cpu_seconds);
  state.counters["pdftotext_ms"] = median(anchor_seconds) * 1000.0;
  state.counters["peak_mb"] = peak_mb;
  state.counters["start_peak_mb"] = start.peak_mb;
  state.counters["kb_per_page_above_start"] = std::max(0.0, peak_mb - start.peak_mb) * 1024.0 / pages;
  state.counters["pdftotext_peak_mb"] = anchor_peak_mb;
  fs::remove_all(root);
}
BENCHMARK(BM_TextRouteAgainstPdftotext)
    ->ArgNames({"dense", "pages", "embedded"})
    ->ArgsProduct({{1, 0}, {150, 300}, {0}})
    ->Args({1, 150, 1})
    ->Args({1, 300, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A one-page statement: the start-up cost, against `pdftotext -bbox` on the same file.
void BM_StartUpOnePage(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("cw-start-up-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  ::setenv("QZ_DATA_DIR", (root / "data").c_str(), 1);
  fresh_cache(root);
  const fs::path pdf = root / "statement.pdf";
  cw::fixture::write_bytes(pdf, one_page_pdf(font_mode(state.range(0))));
  if (const char* keep = std::getenv("CW_BENCH_FILES")) {
    fs::copy_file(pdf, fs::path(keep) / "one-page.pdf", fs::copy_options::overwrite_existing);
  }
  std::vector<double> ratios;
  for (auto _ : state) {
    const Measured program = run_process({program_path(), "run", pdf.string(), "--out", (root / "out").string(),
                                          "--format", "csv", "--currency", "CAD"});
    const Measured anchor = run_process({"pdftotext", "-bbox", pdf.string(), (root / "bbox.html").string()});
    if (program.code != 0) state.SkipWithError("the run did not pass");
    state.SetIterationTime(program.seconds);
    ratios.push_back(program.seconds / anchor.seconds);
  }
  state.counters["ratio_median"] = median(ratios);
  state.counters["ratio_cold"] = ratios.empty() ? 0 : ratios.front();
  fs::remove_all(root);
}
BENCHMARK(BM_StartUpOnePage)->ArgName("embedded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
