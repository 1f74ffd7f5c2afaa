// `cobblewhistle run` end to end over 50 generated TD Visa text-layer statements
// (150 pages): reading, reconciling and writing the workbook and the CSV, reported
// in pages per second. Goal: at least 100 pages/s on the development machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cli/cli.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStatements = 50;
// Must match the page count of the fixture statement: the rate is worked out from this constant
// and nothing counts the pages.
constexpr int kPagesPerStatement = 3;

void BM_CommandLineRun(benchmark::State& state) {
  // The process id keeps concurrent runs apart, and remove_all clears what an earlier process with
  // the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("cw-cli-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "in");
  ::setenv("QZ_DATA_DIR", (root / "data").c_str(), 1);
  // Rendered once; all 50 input files hold these same bytes.
  const std::string pdf = cw::fixture::to_pdf(cw::fixture::td_visa_statement(cw::fixture::default_td_visa_ledger()));
  std::vector<std::string> args = {"run"};
  for (int index = 1; index <= kStatements; ++index) {
    const fs::path path = root / "in" / ("statement-" + std::to_string(index) + ".pdf");
    cw::fixture::write_bytes(path, pdf);
    args.push_back(path.string());
  }
  for (const char* option : {"--out", "", "--format", "xlsx,csv", "--currency", "CAD"}) args.emplace_back(option);
  // Six entries were just appended, so size() - 5 is the second of them, the value of --out.
  // Adding an option above moves that slot.
  args[args.size() - 5] = (root / "out").string();

  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = cw::cli_main(args, out, err);
    if (code != 0) state.SkipWithError("the run did not pass");
    benchmark::DoNotOptimize(code);
  }
  // kIsRate divides by the elapsed time: 10 iterations are 10 * 50 * 3 = 1,500 pages, and over 15
  // s that is 100 pages/s.
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStatements * kPagesPerStatement,
                         benchmark::Counter::kIsRate);
  fs::remove_all(root);
}
// UseRealTime makes the rate count wall-clock time, including waits on the disk and work on other
// threads.
BENCHMARK(BM_CommandLineRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
