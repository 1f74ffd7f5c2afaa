// Line grouping over a dense page: the readers call it for every page they read.
#include <benchmark/benchmark.h>

#include "engine/model/words.h"

namespace {

std::vector<cw::Word> dense_page(int lines, int words_per_line) {
  std::vector<cw::Word> words;
  for (int line = 0; line < lines; ++line) {
    for (int column = 0; column < words_per_line; ++column) {
      // Baselines within a line differ by up to 0.4 times 2, or 0.8, while neighbouring lines stay
      // at least 10.2 apart, so the grouping has to absorb small offsets without merging lines.
      const double y = 760 - line * 11.0 + (column % 3) * 0.4;
      words.push_back(cw::Word{.word_id = std::to_string(line) + "." + std::to_string(column), .text = "12.50",
                               .page = 1, .source = cw::WordSource::kText, .x0 = column * 60.0, .y0 = y, .x1 = column * 60.0 + 40,
                               .y1 = y + 8, .confidence = 1.0});
    }
  }
  return words;
}

void BM_RowsByY(benchmark::State& state) {
  const auto words = dense_page(static_cast<int>(state.range(0)), 8);
  for (auto _ : state) benchmark::DoNotOptimize(cw::rows_by_y(words));
}
// With 8 words a line, 480 words against 4800: the two times show how the cost grows.
BENCHMARK(BM_RowsByY)->Arg(60)->Arg(600);

}  // namespace
