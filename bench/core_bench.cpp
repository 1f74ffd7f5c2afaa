// The JSON reader on one object of 200,000 members, the shape of a client's full
// history inside an uploaded client profile file. Goal: linear in the members (about
// 3 s here on a loaded machine; the ordered map's own insert took 10 s for 40,000).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/json.h"

namespace {

void BM_ParseLargeObject(benchmark::State& state) {
  std::string text = "{";
  for (int i = 0; i < state.range(0); ++i) {
    if (i > 0) text += ", ";
    text += "\"seed|imp_0123456789ab|" + std::to_string(i) +
            R"(": {"description": "SHELL 1234 TORONTO ON", "account": "6100 \u00b7 Fuel", "tax_code": "G", )"
            R"("direction": "out", "when": "2024-01-05", "source": "seeded"})";
  }
  text += "}";
  for (auto _ : state) benchmark::DoNotOptimize(cw::parse_json(text));
}
BENCHMARK(BM_ParseLargeObject)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
