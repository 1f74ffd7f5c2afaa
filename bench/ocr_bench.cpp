// First-engine OCR cost: model load, and one 200-dpi Letter statement page rendered
// and recognised at 1, 4 and 16 intra-op threads. Goal: at most 1.5 s per page at 4.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ocr/page_render.h"
#include "engine/ocr/rapid_ocr.h"
#include "engine/ocr/recognise.h"
#include "tests/engine/ocr/pdf_fixture.h"

namespace {

// Forty transaction rows of date, description and amount under a heading.
std::string statement_page() {
  std::vector<cw::testing::DrawnText> texts = {{72, 740, 16, "Statement of Account"}};
  for (int row = 0; row < 40; ++row) {
    const double baseline = 700 - row * 15.0;
    const std::string day = std::to_string(1 + row % 28);
    texts.push_back({54, baseline, 9, "03/" + std::string(day.size() == 1 ? "0" : "") + day + "/2024"});
    texts.push_back({130, baseline, 9, "CARD PURCHASE " + std::to_string(1000 + row * 37)});
    texts.push_back({450, baseline, 9, std::to_string(10 + row * 13) + "." + std::to_string(10 + row % 90)});
  }
  return cw::testing::make_pdf({{.width = 612, .height = 792, .texts = texts}});
}

void BM_ModelLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(cw::RapidOcr(cw::models_dir(), 4));
}
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PageAt200Dpi(benchmark::State& state) {
  const cw::RapidOcr engine(cw::models_dir(), static_cast<int>(state.range(0)));
  const auto document = cw::PdfDocument::open(statement_page());
  for (auto _ : state) {
    const cw::Render render = cw::render_page(*document, 0, 200, std::nullopt);
    benchmark::DoNotOptimize(
        cw::to_pdf_boxes(engine.read(render.image), render.scale, render.x_offset, render.y_top));
  }
}
BENCHMARK(BM_PageAt200Dpi)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

