/*
 * Supplies both sides of an OCR test: token_document and blocking_assessment build what PDF
 * extraction would report, while ScriptedOcr stands in for the recogniser. A claiming_reader then
 * turns whatever words reach it into a statement, so a test can follow the choice of road without
 * real recognition or parsing. Token counts and assessment reasons are the levers that steer that
 * choice.
 */
#pragma once
// A scripted OCR backend and PDF text layer for the OCR roads: pages answer with
// one box each, chosen pages come back turned, and every request is recorded.
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ocr/ocr_constants.h"
#include "engine/run/services.h"
#include "tests/engine/run/fake_checker.h"
#include "tests/engine/run/test_readers.h"

namespace cw::testing {

// Plain settings that a test changes between calls; recognise consults them afresh each time. The
// request log keeps growing until the test clears it.
struct ScriptedOcr {
  int file_pages = 3;
  // Takes effect only when the request asks for upright pages; otherwise the page reports a
  // rotation of 0.
  std::set<int> upside_down = {};
  // Thrown by every request when set.
  std::function<void()> fail = nullptr;
  // Pages the recogniser returns instead of those asked for, when set.
  std::optional<std::vector<int>> answer_pages = std::nullopt;
  std::vector<run::PageRequest> requests = {};

  OcrPage page(int number, bool upright) const {
    return OcrPage{.number = number,
                   .width = 600,
                   .height = 1000,
                   .boxes = {OcrBox{.x0 = 10, .y0 = 500, .x1 = 60, .y1 = 510, .text = "42.00", .raw_text = "42.00",
                                    .confidence = 0.9}},
                   .dpi = 200,
                   .rotation = upright && upside_down.contains(number) ? 180 : 0};
  }
  // Logs the request first, so one that then throws is still visible to the test. The page list
  // comes from answer_pages if set, then from the request, and otherwise runs from 1 to
  // file_pages, which stands for a whole-file request.
  std::vector<OcrPage> recognise(const run::PageRequest& request) {
    requests.push_back(request);
    if (fail) fail();
    std::vector<int> numbers;
    if (answer_pages) {
      // Ignores what was asked for, which lets a test provoke a page mismatch.
      numbers = *answer_pages;
    } else if (request.pages) {
      numbers = *request.pages;
    } else {
      for (int number = 1; number <= file_pages; ++number) numbers.push_back(number);
    }
    std::vector<OcrPage> pages;
    for (int number : numbers) pages.push_back(page(number, request.upright));
    return pages;
  }
};

// Token ids join page and index, so the first token of page 1 is "t1.0". Boxes step 10 units to
// the right and are 8 wide: index 3 spans 30 to 38. Zero tokens per page gives pages with an empty
// text layer.
inline TokenDocument token_document(int pages, int tokens_per_page) {
  TokenDocument document{.document_ref = "document_1", .content_digest = "pdfdigest", .pages = {},
                         .extraction_path = "text_layer", .extractor = "test"};
  for (int number = 1; number <= pages; ++number) {
    TokenPage page{.number = number, .width = 600, .height = 1000, .tokens = {}};
    for (int index = 0; index < tokens_per_page; ++index) {
      page.tokens.push_back(PrimitiveToken{.token_id = "t" + std::to_string(number) + "." + std::to_string(index),
                                           .text = "9.00",
                                           .box = {10.0 * index, 100, 10.0 * index + 8, 110},
                                           .page_number = number,
                                           .font_name = "F",
                                           .font_size = 10,
                                           .document_ref = "document_1"});
    }
    document.pages.push_back(page);
  }
  return document;
}

// Keeps the reasons in the order given, all blocking and all tied to the same font, so expected
// findings can be written out in that order.
inline ExtractionAssessment blocking_assessment(std::vector<std::string> reasons) {
  ExtractionAssessment assessment{.document_ref = "document_1"};
  for (const std::string& reason : reasons) {
    assessment.findings.push_back(ExtractionFinding{.category = "font_mapping",
                                                    .reason = reason,
                                                    .blocking = true,
                                                    .resource_ref = "font_1",
                                                    .page_number = std::nullopt,
                                                    .detail = std::nullopt});
  }
  return assessment;
}

// A reader of the given route that detects always and claims every page it is given.
inline Reader claiming_reader(std::string id, std::set<Acquisition> acquisitions, double score = 0.9) {
  Reader reader = fixed_reader(std::move(id), score, std::move(acquisitions));
  // Replaces the read of fixed_reader. The statement has no rows or controls and lists just the
  // page numbers it was handed, which is enough to claim them.
  reader.read = [](const WordDocument& words) {
    ParsedStatement statement{.identity = {}, .pages = {}, .transaction_pages = {}, .rows = {}, .controls = {}};
    for (const PageWords& page : words.pages) statement.pages.push_back(page.number);
    return std::vector{statement};
  };
  return reader;
}

}  // namespace cw::testing
