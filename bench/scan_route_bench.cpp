// The scan route by stage on a generated ten-page TD Visa scan (eight dense
// transaction pages, the first page's panel and the terms page, printed size and
// spacing) scanned as an office scanner scans: 200 dpi grey, a turn of 0.3 degrees,
// the blur of a 3-pixel Gaussian, noise, JPEG at quality 85. Per page: the render,
// the orientation decision, the first engine's detector and recogniser, the second
// engine, the confirmation, each with its CPU time and peak memory; both passes
// through the OCR entry point as the run makes them; and the whole run (both engines
// and the confirmation). Goal: at most 1.5 s a page at 4 OCR threads, and under
// 500 MB peak for the whole run.
//
//   scan_route_bench [stages|passes|run]... [pages=N]   (all three when none is named;
//                                                      N table pages, 8 when not given)
//   scan_route_bench bands [rows=N] [overlap=N]   (the detector whole and in bands of N
//                                              rows, 1024 and 96 when not given)
//   scan_route_bench close [pages=N]          (the second reading alone, after the first pass:
//                                              the second engine's page pass, then the
//                                              close reads of the words it left unconfirmed)
//   scan_route_bench models                   (alone: what the process holds as each model is
//                                              built, then as each reads the first page)
//   scan_route_bench orientation [pages=N]    (alone: each page's orientation answer, angle and
//                                              confidence, and the turn decided from it)
//   scan_route_bench masthead                 (alone: a text-layer statement's masthead by OCR)
//   scan_route_bench masthead file            (writes that statement to CW_BENCH_FILES and stops)
//   scan_route_bench file [pages=N]           (writes the scan to CW_BENCH_FILES and stops, so
//                                              whole `cobblewhistle run` processes of two builds
//                                              are timed on the same file)
//
// The page cache is off for every measurement. Peak memory is the process's, so
// measure it with `run` alone (e.g. under /usr/bin/time -v).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/confirm/second_read.h"
#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/ocr/engine_settings.h"
#include "engine/ocr/internal/onnx_model.h"
#include "engine/ocr/internal/text_detector.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/page_reuse.h"
#include "engine/ocr/page_rotation.h"
#include "engine/ocr/rapid_ocr.h"
#include "engine/ocr/recognise.h"
#include "engine/ocr/thread_bound.h"
#include "engine/ocr/word_engine.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_roads.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Table pages; "pages=N" sets another number.
int table_pages = 8;
// The detector's bands for "bands": "rows=N" and "overlap=N" set others.
int band_rows = 1024;
int band_overlap = 96;
constexpr int kRowsPerPage = 36;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Pages of charges, a payment now and then, each page full.
cw::fixture::CardLedger dense_ledger() {
  cw::fixture::CardLedger ledger = cw::fixture::default_td_visa_ledger();
  ledger.transactions.clear();
  const char* places[] = {"OFFICE DEPOT #123 TORONTO ON", "AIR CANADA 0142 MONTREAL QC", "STAPLES 4411 OTTAWA ON",
                          "ROGERS WIRELESS", "UBER CANADA TORONTO ON", "SHELL C09876 CALGARY AB",
                          "AMAZON.CA MARKETPLACE", "TIM HORTONS #2231 OTTAWA ON"};
  for (int row = 0; row < table_pages * kRowsPerPage; ++row) {
    const unsigned day = 15 + row * 30 / (table_pages * kRowsPerPage);
    const cw::Date transacted = day <= 31 ? *cw::make_date(2024, 1, day) : *cw::make_date(2024, 2, day - 31);
    const bool payment = row % 17 == 5;
    ledger.transactions.push_back(cw::fixture::CardTransaction{
        .transacted = transacted,
        .posted = transacted,
        .description = {payment ? "PAYMENT - THANK YOU" : places[row % 8]},
        .amount = cw::Decimal::from_text(std::to_string(3 + (row * 37) % 900) + "." +
                                         std::to_string(10 + (row * 13) % 90)),
        .payment = payment,
        .page_break_before = row > 0 && row % kRowsPerPage == 0});
  }
  return ledger;
}

struct Scan {
  fs::path path;
  std::string bytes;
  int pages;
};

Scan make_scan() {
  const cw::fixture::Document document = cw::fixture::td_visa_statement(dense_ledger());
  Scan scan{.path = fs::temp_directory_path() / ("scan_route_bench_" + std::to_string(::getpid()) + ".pdf"),
            .bytes = cw::fixture::to_scan_pdf(cw::fixture::to_pdf(document),
                                              {.dpi = 200, .skew_degrees = 0.3, .noise_sigma = 6, .blur_kernel = 3, .jpeg_quality = 85}),
            .pages = static_cast<int>(document.pages.size())};
  cw::fixture::write_bytes(scan.path, scan.bytes);
  return scan;
}

double peak_mb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Every model built before anything is timed.
void warm_up(const cw::PdfDocument& document) {
  const cw::Render warm = cw::render_page(document, 0, cw::DEFAULT_DPI, std::nullopt);
  (void)cw::page_rotation(warm.image);
  (void)cw::recognised(warm.image, cw::ENGINE_RAPIDOCR);
  (void)cw::recognised(warm.image, cw::ENGINE_ONNXTR);
}

double cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Peak memory of one stage: the process's high-water mark is set back to what it
// holds now before the stage, and read after it.
void reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double status_mb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}

// One stage's totals over the pages: wall and CPU seconds, and the most it raised
// the process's resident memory above what the process held before it.
struct Stage {
  const char* name;
  double wall = 0;
  double cpu = 0;
  double peak_above = 0;
  // What the process holds after the stage above what it held before, over the pages.
  double kept = 0;
};

template <typename Work>
auto measured(Stage& stage, Work&& work) {
  reset_peak();
  const double held = status_mb("VmRSS");
  const double cpu = cpu_seconds();
  const auto start = Clock::now();
  auto result = work();
  stage.wall += since(start);
  stage.cpu += cpu_seconds() - cpu;
  stage.peak_above = std::max(stage.peak_above, status_mb("VmHWM") - held);
  stage.kept += status_mb("VmRSS") - held;
  return result;
}

// Each stage alone, one after the other, page by page: the render, the orientation
// decision, the first engine's detector and then its recogniser, the second engine,
// and the confirmation of the first engine's words by the second's. "cores" is CPU
// seconds over wall seconds; "peak MB" is the most one page's stage raised the
// process's resident memory.
void stages(const Scan& scan) {
  const auto document = cw::PdfDocument::open(std::string(scan.bytes));
  warm_up(*document);
  const double models_held = status_mb("VmRSS");
  const std::shared_ptr<const cw::RapidOcr> first = cw::first_engine();
  Stage render{.name = "render"};
  Stage orientation{.name = "orientation"};
  Stage detector{.name = "first engine: detector"};
  Stage recogniser{.name = "first engine: recogniser"};
  Stage second{.name = "second engine"};
  Stage confirmation{.name = "confirmation"};
  std::vector<cw::OcrPage> first_pages;
  std::vector<cw::OcrPage> second_pages;
  std::size_t lines = 0;
  std::size_t words = 0;
  for (int index = 0; index < scan.pages; ++index) {
    const cw::Render page = measured(render, [&] { return cw::render_page(*document, index, cw::DEFAULT_DPI, std::nullopt); });
    (void)measured(orientation, [&] { return cw::page_rotation(page.image); });
    const cw::DetectedLines found = measured(detector, [&] { return first->detect(page.image); });
    const std::vector<cw::PixelBox> read = measured(recogniser, [&] { return first->read_detected(found); });
    const std::vector<cw::PixelBox> worded = measured(second, [&] { return cw::recognised(page.image, cw::ENGINE_ONNXTR); });
    lines += read.size();
    words += worded.size();
    const cw::PageSize size = document->page_size(index);
    const auto page_of = [&](const std::vector<cw::PixelBox>& boxes) {
      return cw::OcrPage{.number = index + 1,
                         .width = size.width,
                         .height = size.height,
                         .boxes = cw::to_pdf_boxes(boxes, page.scale, page.x_offset, page.y_top),
                         .dpi = static_cast<double>(cw::DEFAULT_DPI)};
    };
    first_pages.push_back(page_of(read));
    second_pages.push_back(page_of(worded));
  }
  const cw::WordDocument first_words = cw::from_ocr("bench", "bench", first_pages);
  (void)measured(confirmation, [&] { return cw::confirm_by_second_pass(first_words, second_pages); });
  const double n = scan.pages;
  std::printf("\nStages alone, one after the other (%d pages, %zu lines, %zu words)\n\n", scan.pages, lines, words);
  std::printf("Held after the models are built and one page read: %.0f MB; after the last stage: %.0f MB\n\n",
              models_held, status_mb("VmRSS"));
  std::printf("| stage | s a page | CPU s a page | cores | peak MB above held | MB kept over the pages |\n");
  std::printf("|---|---|---|---|---|---|\n");
  double wall = 0;
  double cpu = 0;
  for (const Stage* stage : {&render, &orientation, &detector, &recogniser, &second, &confirmation}) {
    std::printf("| %s | %.3f | %.3f | %.1f | %.0f | %.0f |\n", stage->name, stage->wall / n, stage->cpu / n,
                stage->wall > 0 ? stage->cpu / stage->wall : 0.0, stage->peak_above, stage->kept);
    wall += stage->wall;
    cpu += stage->cpu;
  }
  std::printf("| sum | %.3f | %.3f | %.1f | |\n", wall / n, cpu / n, cpu / wall);
  std::fflush(stdout);
}

// The second reading after the first pass, as the run makes it but without the first
// pass's reading ahead: the second engine's page pass alone, then the whole second
// reading (that pass again and the close reads), so the close reads' share shows.
void close_reads(const Scan& scan) {
  std::vector<int> numbers;
  for (int number = 1; number <= scan.pages; ++number) numbers.push_back(number);
  warm_up(*cw::PdfDocument::open(std::string(scan.bytes)));
  const std::vector<cw::OcrPage> first =
      cw::ocr_pages(scan.path, {.pages = numbers, .engine = std::string(cw::ENGINE_RAPIDOCR), .upright = true});
  const cw::WordDocument words = cw::from_ocr("bench", "bench", first);
  double cpu = cpu_seconds();
  auto start = Clock::now();
  (void)cw::ocr_pages(scan.path, {.pages = numbers, .engine = std::string(cw::ENGINE_ONNXTR), .upright = true});
  const double page_pass = since(start);
  const double page_pass_cpu = cpu_seconds() - cpu;
  cpu = cpu_seconds();
  start = Clock::now();
  const cw::WordDocument read = cw::second_pass(words, scan.path);
  const double whole = since(start);
  const double whole_cpu = cpu_seconds() - cpu;
  std::size_t unconfirmed = 0;
  for (const cw::PageWords& page : read.pages) {
    for (const cw::Word& word : page.words) unconfirmed += word.confirmed ? 0 : 1;
  }
  std::printf("\nThe second reading alone (%d pages), seconds\n\n", scan.pages);
  std::printf("| part | wall s | CPU s |\n|---|---|---|\n");
  std::printf("| second engine's page pass | %.2f | %.2f |\n", page_pass, page_pass_cpu);
  std::printf("| whole second reading | %.2f | %.2f |\n", whole, whole_cpu);
  std::printf("| close reads (the difference) | %.2f | %.2f |\n", whole - page_pass, whole_cpu - page_pass_cpu);
  std::printf("\nWords left unconfirmed: %zu\n", unconfirmed);
  // The bench's statement is generated, so its words can be shown: which ones the
  // engines still disagree on.
  if (unconfirmed > 0) std::printf("\n| page | x0 | y0 | first engine's word |\n|---|---|---|---|\n");
  for (const cw::PageWords& page : read.pages) {
    for (const cw::Word& word : page.words) {
      if (!word.confirmed) std::printf("| %d | %.1f | %.1f | %s |\n", page.number, word.x0, word.y0, word.text.c_str());
    }
  }
  std::fflush(stdout);
}

// What the process holds (resident) as each model is built and then as each reads
// one page, and the high-water mark at each step: where the held memory comes from.
void models(const Scan& scan) {
  const auto document = cw::PdfDocument::open(std::string(scan.bytes));
  const cw::Render page = cw::render_page(*document, 1, cw::DEFAULT_DPI, std::nullopt);
  std::printf("\nWhat the process holds as the models are built and read with\n\n| step | held MB | peak MB |\n|---|---|---|\n");
  const auto step = [](const char* name) {
    std::printf("| %s | %.0f | %.0f |\n", name, status_mb("VmRSS"), status_mb("VmHWM"));
    std::fflush(stdout);
  };
  step("page 2 rendered");
  (void)cw::orientation_model();
  step("orientation model built");
  (void)cw::second_engine();
  step("second engine built");
  (void)cw::first_engine();
  step("first engine built");
  (void)cw::page_rotation(page.image);
  step("orientation decided");
  (void)cw::recognised(page.image, cw::ENGINE_ONNXTR);
  step("second engine read the page");
  const cw::DetectedLines found = cw::first_engine()->detect(page.image);
  step("first engine's detector ran");
  (void)cw::first_engine()->read_detected(found);
  step("first engine's recogniser ran");
}

// The detector on each page whole and then in bands of at most `rows` rows (each
// with `overlap` rows of its neighbours): the boxes found both ways, how many of the
// banded boxes have every corner within a pixel of a whole-page box's, the farthest
// corner of the others, and each way's time and peak memory.
void bands(const Scan& scan, int rows, int overlap) {
  const auto document = cw::PdfDocument::open(std::string(scan.bytes));
  warm_up(*document);
  const cw::ocr_internal::OnnxModel model(cw::models_dir() / cw::kDetectionModel, cw::ocr_threads(),
                                          cw::ocr_internal::RunBuffers::given_back);
  Stage whole{.name = "whole page"};
  Stage banded{.name = "bands"};
  std::size_t whole_boxes = 0;
  std::size_t banded_boxes = 0;
  std::size_t within_a_pixel = 0;
  double farthest = 0;
  for (int index = 0; index < scan.pages; ++index) {
    const cw::Render page = cw::render_page(*document, index, cw::DEFAULT_DPI, std::nullopt);
    const cv::Mat prepared = cw::first_engine()->detect(page.image).prepared;
    const auto one = measured(whole, [&] { return cw::ocr_internal::detect_text(model, prepared); });
    const auto other = measured(banded, [&] {
      return cw::ocr_internal::detect_text(model, prepared, {.band_rows = rows, .band_overlap = overlap});
    });
    whole_boxes += one.size();
    banded_boxes += other.size();
    for (const cw::ocr_internal::Quad& box : other) {
      double nearest = 1e9;
      for (const cw::ocr_internal::Quad& candidate : one) {
        double worst = 0;
        for (int corner = 0; corner < 4; ++corner) {
          worst = std::max({worst, static_cast<double>(std::abs(box[corner].x - candidate[corner].x)),
                            static_cast<double>(std::abs(box[corner].y - candidate[corner].y))});
        }
        nearest = std::min(nearest, worst);
      }
      if (nearest <= 1.0) ++within_a_pixel;
      else farthest = std::max(farthest, nearest);
    }
  }
  const double n = scan.pages;
  std::printf("\nThe detector whole and in bands of %d rows overlapping by %d (%d pages)\n\n", rows, overlap, scan.pages);
  std::printf("| way | boxes | s a page | CPU s a page | peak MB above held |\n|---|---|---|---|---|\n");
  std::printf("| %s | %zu | %.3f | %.3f | %.0f |\n", whole.name, whole_boxes, whole.wall / n, whole.cpu / n, whole.peak_above);
  std::printf("| %s | %zu | %.3f | %.3f | %.0f |\n", banded.name, banded_boxes, banded.wall / n, banded.cpu / n,
              banded.peak_above);
  std::printf("\nBanded boxes within a pixel of a whole-page box: %zu of %zu; farthest of the others: %.0f px\n",
              within_a_pixel, banded_boxes, farthest);
  std::fflush(stdout);
}

// The two passes the scan route makes, in its order: the first engine over every
// page upright, then the second engine over the same pages upright; apart, then
// inside one reuse scope as the run makes them (the page rendered and turned once,
// the second engine reading beside the first).
void passes(const Scan& scan) {
  std::vector<int> numbers;
  for (int number = 1; number <= scan.pages; ++number) numbers.push_back(number);
  warm_up(*cw::PdfDocument::open(std::string(scan.bytes)));
  std::printf("\nBoth passes through the OCR entry point, seconds a page\n\n");
  std::printf("| pages | first pass | second pass | both | CPU s a page |\n|---|---|---|---|---|\n");
  for (const bool reused : {false, true}) {
    std::optional<cw::PageReuse> reuse;
    if (reused) reuse.emplace(std::string(cw::ENGINE_ONNXTR));
    const double cpu = cpu_seconds();
    const auto start = Clock::now();
    (void)cw::ocr_pages(scan.path, {.pages = numbers, .engine = std::string(cw::ENGINE_RAPIDOCR), .upright = true});
    const double first = since(start);
    const auto second_start = Clock::now();
    (void)cw::ocr_pages(scan.path, {.pages = numbers, .engine = std::string(cw::ENGINE_ONNXTR), .upright = true});
    const double second = since(second_start);
    const double n = scan.pages;
    std::printf("| %s | %.3f | %.3f | %.3f | %.3f |\n", reused ? "reused" : "apart", first / n, second / n,
                (first + second) / n, (cpu_seconds() - cpu) / n);
    std::fflush(stdout);
  }
}

void whole_run(const Scan& scan) {
  const double cpu = cpu_seconds();
  const auto start = Clock::now();
  const cw::RunResult result =
      cw::run::parse_run_with({cw::InputDocument::make({.path = scan.path, .currency_assertion = "CAD"})},
                              cw::testing::scan_road_services(scan.pages));
  const double seconds = since(start);
  const double cores = (cpu_seconds() - cpu) / seconds;
  std::string disposition = result.statements.empty() ? "no statement" : result.statements.front().disposition;
  for (const cw::StatementResult& statement : result.statements) {
    for (const cw::Finding& finding : statement.findings) disposition += " " + finding.as_text();
  }
  std::printf("\nThe whole scan route (models built inside), %d pages\n\n", scan.pages);
  std::printf("| s/page | total s | cores | peak MB | statement |\n|---|---|---|---|---|\n");
  std::printf("| %.3f | %.2f | %.1f | %.0f | %s |\n", seconds / scan.pages, seconds, cores, peak_mb(),
              disposition.c_str());
  std::fflush(stdout);
}

// A TD Business text-layer statement, whose reader reads the masthead band by OCR.
std::string masthead_statement() {
  cw::fixture::TdBusinessLedger ledger = cw::fixture::td_business_ledger();
  ledger.logo_text = true;
  return cw::fixture::to_pdf(cw::fixture::td_business_statement(ledger));
}

// That statement's whole run, the band's models built inside. Alone in its process for its peak.
void masthead() {
  const fs::path path = fs::temp_directory_path() / ("scan_route_bench_td_" + std::to_string(::getpid()) + ".pdf");
  cw::fixture::write_bytes(path, masthead_statement());
  const auto start = Clock::now();
  const cw::RunResult result = cw::run::parse_run_with(
      {cw::InputDocument::make({.path = path, .currency_assertion = "CAD"})}, cw::testing::text_layer_services());
  const double seconds = since(start);
  fs::remove(path);
  const std::string disposition = result.statements.empty() ? "no statement" : result.statements.front().disposition;
  std::printf("\nA TD Business text-layer statement with its masthead read by OCR\n\n");
  std::printf("| total s | peak MB | statement |\n|---|---|---|\n");
  std::printf("| %.2f | %.0f | %s |\n", seconds, peak_mb(), disposition.c_str());
  std::fflush(stdout);
}

// The orientation classifier's answer page by page, as the run asks it: the whole
// page at the recognition resolution, not turned.
void orientation(const Scan& scan) {
  const auto document = cw::PdfDocument::open(std::string(scan.bytes));
  std::printf("\nOrientation, page by page\n\n| page | angle | confidence | turn |\n|---|---|---|---|\n");
  for (int index = 0; index < scan.pages; ++index) {
    const cw::Render page = cw::render_page(*document, index, cw::DEFAULT_DPI, std::nullopt);
    const cw::Orientation answer = cw::orientation_model()->classify(page.image);
    std::printf("| %d | %.0f | %.3f | %d |\n", index + 1, answer.angle, answer.confidence,
                cw::rotation_from_classifier(answer.angle, answer.confidence));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string> parts;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("pages=", 0) == 0) table_pages = std::stoi(argument.substr(6));
    else if (argument.rfind("rows=", 0) == 0) band_rows = std::stoi(argument.substr(5));
    else if (argument.rfind("overlap=", 0) == 0) band_overlap = std::stoi(argument.substr(8));
    else parts.insert(argument);
  }
  if (parts.empty()) parts = {"stages", "passes", "run"};
  ::setenv("COBBLEWHISTLE_OCR_CACHE", "off", 1);
  const char* keep = std::getenv("CW_BENCH_FILES");
  const fs::path files = keep != nullptr ? keep : ".";
  if (parts.contains("masthead")) {
    if (parts.contains("file")) {
      const fs::path kept = files / "td-business-masthead.pdf";
      cw::fixture::write_bytes(kept, masthead_statement());
      std::printf("%s\n", kept.c_str());
    } else {
      masthead();
    }
    return 0;
  }
  const Scan scan = make_scan();
  if (parts.contains("file")) {
    const fs::path kept = files / ("scan-" + std::to_string(scan.pages) + ".pdf");
    fs::copy_file(scan.path, kept, fs::copy_options::overwrite_existing);
    fs::remove(scan.path);
    std::printf("%s\n", kept.c_str());
    return 0;
  }
  std::printf("OCR threads: %d\n", cw::ocr_threads());
  if (parts.contains("run")) whole_run(scan);
  if (parts.contains("passes")) passes(scan);
  if (parts.contains("stages")) stages(scan);
  if (parts.contains("bands")) bands(scan, band_rows, band_overlap);
  if (parts.contains("models")) models(scan);
  if (parts.contains("close")) close_reads(scan);
  if (parts.contains("orientation")) orientation(scan);
  fs::remove(scan.path);
  return 0;
}
