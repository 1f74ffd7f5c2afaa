// Characters to words for a generated 200-page statement: every page interpreted,
// attributed, grouped and assessed. Goal: at least 150 pages per second, one thread.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/textlayer/extract.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace {

// The 48 rows step down 14 points each, from y 750 to y 92. Page 2, row 3 reads 03/04, merchant
// 0099, 3,021.03 and 2,026.03, at y 708.
std::string statement_page(int page) {
  std::string content = "BT /F1 9 Tf\n";
  for (int row = 0; row < 48; ++row) {
    char line[256];
    // Tm sets an absolute position, so the four cells of a row share one baseline, at x 40, 90,
    // 380 and 480.
    std::snprintf(line, sizeof line,
                  "1 0 0 1 40 %d Tm (%02d/%02d) Tj 1 0 0 1 90 %d Tm (CARD PURCHASE MERCHANT %04d) Tj "
                  "1 0 0 1 380 %d Tm (%d,%03d.%02d) Tj 1 0 0 1 480 %d Tm (%d,%03d.%02d) Tj\n",
                  750 - row * 14, 1 + page % 12, 1 + row % 28, 750 - row * 14, page * 48 + row, 750 - row * 14,
                  row % 9, row * 7 % 1000, row % 100, 750 - row * 14, page % 9, page * 13 % 1000, row % 100);
    content += line;
  }
  return content + "ET\n";
}

void BM_ExtractStatement(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  cw::testing::PdfBuilder builder;
  // Added before the pages, because each page's resources name this object number.
  int font = builder.add(cw::testing::helvetica_dictionary());
  std::vector<cw::testing::PageSpec> specs;
  for (int page = 0; page < pages; ++page) {
    specs.push_back({.content = statement_page(page), .resources = "<< /Font << /F1 " + std::to_string(font) + " 0 R >> >>"});
  }
  // Built outside the timed loop, so only the extraction is measured.
  cw::testing::TempFile file(cw::testing::pdf_of_pages(builder, specs));
  for (auto _ : state) benchmark::DoNotOptimize(cw::extract_input(file.path(), "document_1"));
  // Iterations times pages, divided by the measured time: 5 iterations of 200 pages in 4 seconds
  // give 250.
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExtractStatement)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
