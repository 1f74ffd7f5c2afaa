// The scan table: every reader instance of the OCR routes on its kit statement, scanned
// as an office scanner scans it, and on its one-cent twin, through the engine's own run.
// One line per instance and scan: the verdict of the clean statement with the checks
// and findings that stopped it, the twin's, and the seconds each took.
//
//   scan_table_bench [only=TEXT] [shard=I/N] [figures|misread|boxes]
//   scan_table_bench file=SCAN.pdf
//   (rows whose instance or scan name holds TEXT only; the I-th of N equal shares of the
//   rows, to run several at once; "figures" lists each statement's printed amounts by
//   page instead, to choose a twin's figure; "misread", per page of each clean scan, the
//   printed figures each engine did not read as printed and what it read instead;
//   "boxes" every box each engine reads there, with its pixel bounds; "file=" every box
//   each engine reads on each page of a scan kept from elsewhere, a variant table's say)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/regex.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"
#include "engine/ocr/rapid_ocr.h"
#include "engine/ocr/word_engine.h"
#include "engine/readers/registry.h"
#include "tests/support/ocr_table.h"
#include "tests/support/reader_fixtures.h"

namespace {

const cw::Reader* reader_named(const std::string& instance) {
  for (const cw::RegistryEntry& entry : cw::registry_entries()) {
    if (entry.name == instance) return entry.reader;
  }
  return nullptr;
}

void figures(const std::string& only) {
  const cw::Regex amount(R"([-(]?\$?[0-9][0-9,]*\.[0-9][0-9]\)?( ?CR)?-?)");
  for (const cw::RegistryEntry& entry : cw::registry_entries()) {
    const std::string name(entry.name);
    if (!name.ends_with("_OCR") && !name.ends_with("_ROUTE")) continue;
    if (name.find(only) == std::string::npos) continue;
    const cw::fixture::Document statement = cw::fixture::table_statement(entry.reader->id);
    std::printf("%s (%s)\n", name.c_str(), entry.reader->id.c_str());
    for (std::size_t page = 0; page < statement.pages.size(); ++page) {
      std::printf("  page %zu:", page);
      for (const auto& word : statement.pages[page].words) {
        if (amount.fullmatch(word.text)) std::printf(" %s", word.text.c_str());
      }
      std::printf("\n");
    }
  }
}

std::multiset<std::string> figure_tokens(const std::vector<std::string>& texts) {
  std::multiset<std::string> out;
  for (const std::string& text : texts) {
    std::istringstream stream(text);
    for (std::string token; stream >> token;) {
      if (std::any_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) out.insert(token);
    }
  }
  return out;
}

std::string minus(const std::multiset<std::string>& a, const std::multiset<std::string>& b) {
  std::multiset<std::string> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  std::string text;
  for (const std::string& token : out) text += (text.empty() ? "" : " ") + token;
  return text.empty() ? std::string("-") : text;
}

// One box: its page, the engine, its pixel bounds and its text.
void print_box(int page, const char* engine, const cw::PixelBox& box) {
  std::printf("  %d %s %6.0f %6.0f %6.0f %6.0f  %s\n", page, engine, *std::min_element(box.xs.begin(), box.xs.end()),
              *std::min_element(box.ys.begin(), box.ys.end()), *std::max_element(box.xs.begin(), box.xs.end()),
              *std::max_element(box.ys.begin(), box.ys.end()), box.text.c_str());
}

// What each engine reads on the pages of one clean scan, against what the page prints,
// at the resolution the run renders a page at.
void misread(const cw::Reader& reader, const cw::fixture::ScanVariant& variant, bool boxes_too) {
  const cw::fixture::Document statement = cw::fixture::table_statement(reader.id);
  const auto pdf = cw::PdfDocument::open(cw::fixture::table_scan_of(reader.id, statement, variant.options));
  for (std::size_t page = 0; page < statement.pages.size(); ++page) {
    std::vector<std::string> printed;
    for (const auto& word : statement.pages[page].words) printed.push_back(word.text);
    const cv::Mat image = cw::render_page(*pdf, static_cast<int>(page), cw::DEFAULT_DPI, std::nullopt).image;
    for (const auto& [engine, boxes] : {std::pair{"first", cw::first_engine()->read(image)},
                                        std::pair{"second", cw::second_engine()->read(image)}}) {
      std::vector<std::string> read;
      for (const cw::PixelBox& box : boxes) {
        read.push_back(box.text);
        if (!boxes_too) continue;
        print_box(static_cast<int>(page) + 1, engine, box);
      }
      std::printf("| %s | %zu | %s | %s | %s |\n", variant.name.c_str(), page + 1, engine,
                  minus(figure_tokens(printed), figure_tokens(read)).c_str(),
                  minus(figure_tokens(read), figure_tokens(printed)).c_str());
    }
  }
}

void boxes_of(const std::string& path) {
  const auto pdf = cw::PdfDocument::open_file(path);
  for (int page = 0; page < pdf->page_count(); ++page) {
    const cv::Mat image = cw::render_page(*pdf, page, cw::DEFAULT_DPI, std::nullopt).image;
    for (const auto& [engine, boxes] : {std::pair{"first", cw::first_engine()->read(image)},
                                        std::pair{"second", cw::second_engine()->read(image)}}) {
      for (const cw::PixelBox& box : boxes) print_box(page + 1, engine, box);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("COBBLEWHISTLE_OCR_CACHE", "off", 1);
  std::string only;
  int shard = 0;
  int shards = 1;
  bool list_figures = false;
  bool list_misreads = false;
  bool list_boxes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("file=", 0) == 0) {
      boxes_of(argument.substr(5));
      return 0;
    }
    if (argument.rfind("only=", 0) == 0) only = argument.substr(5);
    else if (argument.rfind("shard=", 0) == 0) std::sscanf(argument.c_str() + 6, "%d/%d", &shard, &shards);
    else if (argument == "figures") list_figures = true;
    else if (argument == "misread") list_misreads = true;
    else if (argument == "boxes") list_misreads = list_boxes = true;
  }
  if (list_figures) {
    figures(only);
    return 0;
  }
  if (!list_misreads) std::printf("| instance | scan | clean | s | one-cent twin | s |\n|---|---|---|---|---|---|\n");
  int index = 0;
  for (const cw::fixture::OcrTableRow& row : cw::fixture::ocr_table_rows()) {
    const cw::Reader* reader = reader_named(row.instance);
    for (const cw::fixture::ScanVariant& variant : cw::fixture::scan_variants()) {
      if ((row.instance + " " + variant.name).find(only) == std::string::npos) continue;
      if (index++ % shards != shard) continue;
      if (reader == nullptr) {
        std::printf("| %s | %s | not in the registry | | | |\n", row.instance.c_str(), variant.name.c_str());
        continue;
      }
      if (list_misreads) {
        std::printf("\n%s\n| scan | page | engine | printed, not read | read, not printed |\n|---|---|---|---|---|\n",
                    row.instance.c_str());
        misread(*reader, variant, list_boxes);
        continue;
      }
      const cw::fixture::Document clean = cw::fixture::table_statement(reader->id);
      const cw::fixture::Document twin = cw::fixture::table_twin(row, clean);
      std::string outcomes[2];
      double seconds[2];
      for (int which = 0; which < 2; ++which) {
        const auto start = std::chrono::steady_clock::now();
        const std::string pdf = cw::fixture::table_scan_of(reader->id, which == 0 ? clean : twin, variant.options);
        outcomes[which] = cw::fixture::table_outcome(cw::fixture::run_table_scan(pdf));
        // A statement printing its own currency is judged where nothing contradicts it.
        if (which == 0 && !row.own_currency.empty())
          outcomes[which] += " | no currency asserted: " +
                             cw::fixture::table_outcome(cw::fixture::run_table_scan(pdf, std::nullopt));
        seconds[which] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      std::printf("| %s | %s | %s | %.1f | %s | %.1f |\n", row.instance.c_str(), variant.name.c_str(),
                  outcomes[0].c_str(), seconds[0], outcomes[1].c_str(), seconds[1]);
      std::fflush(stdout);
    }
  }
  return 0;
}
