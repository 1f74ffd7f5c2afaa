/*
 * Builds the service sets with which end-to-end tests steer a run. Each set starts from the
 * engine's own services and has one callable replaced, either the PDF extraction or the page
 * recognition, so the rest of the run stays as the engine has it. The replacements hold what they
 * need by value and can outlive the call that made them.
 */
#include "tests/support/run_roads.h"

#include <filesystem>
#include <vector>

#include "engine/ocr/ocr_constants.h"
#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"

namespace cw::testing {

run::PdfExtractor text_layer_extractor() {
  return [](const std::filesystem::path& path, std::string_view document_ref) {
    ExtractedInput extracted = extract_input(path.string(), std::string(document_ref));
    return std::optional<run::ExtractedPdf>(
        run::ExtractedPdf{.document = std::move(extracted.document),
                          .assessment = std::move(extracted.assessment),
                          .glyph_sheets = std::move(extracted.glyph_sheets)});
  };
}

run::RunServices text_layer_services() {
  run::RunServices services = run::engine_services();
  services.extract_pdf = text_layer_extractor();
  return services;
}

run::RunServices scan_road_services(int page_count) {
  run::RunServices services = run::engine_services();
  // The file is never opened: the answer depends on the page count and the document reference
  // alone, so `page_count` has to agree with the PDF the test supplies.
  services.extract_pdf = [page_count](const std::filesystem::path&, std::string_view document_ref) {
    TokenDocument document{.document_ref = std::string(document_ref),
                           .content_digest = std::string(64, '0'),
                           .pages = {},
                           .extraction_path = "text_layer",
                           .extractor = "none"};
    // Pages count from 1 and measure 612 by 792 points, US Letter; a count of 0 gives a document
    // without pages.
    for (int number = 1; number <= page_count; ++number) {
      document.pages.push_back(TokenPage{.number = number, .width = 612, .height = 792, .tokens = {}});
    }
    return std::optional<run::ExtractedPdf>(
        run::ExtractedPdf{.document = document, .assessment = {.document_ref = std::string(document_ref)}});
  };
  return services;
}

run::RunServices masthead_only_services() {
  run::RunServices services = run::engine_services();
  services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest& request) {
    // Throwing, rather than returning no boxes, marks OCR as unavailable instead of the page as
    // blank.
    if (!request.top_band) throw OcrUnavailable("no page OCR in this test");
    return std::vector<OcrPage>{OcrPage{
        .number = 1,
        .width = 612,
        .height = 792,
        .boxes = {OcrBox{.x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
  };
  return services;
}

run::RunServices masthead_services(const fixture::Document& document) {
  run::RunServices services = run::engine_services();
  std::vector<OcrBox> boxes;
  for (const fixture::TextItem& item : document.masthead) {
    // The box is estimated, not measured: 0.6 of the type size for each byte of text, so "Bank" at
    // 14 points is 33.6 points wide. A letter of two UTF-8 bytes counts twice.
    boxes.push_back(OcrBox{.x0 = item.x,
                           .y0 = item.baseline,
                           .x1 = item.x + item.size * 0.6 * static_cast<double>(item.text.size()),
                           .y1 = item.baseline + item.size,
                           .text = item.text,
                           .raw_text = item.text,
                           .confidence = 0.99});
  }
  // The boxes are copied into the lambda, so `document` need not outlive the services.
  services.recognise_pages = [boxes](const std::filesystem::path&, const run::PageRequest& request) {
    if (!request.top_band) throw OcrUnavailable("no page OCR in this test");
    return std::vector<OcrPage>{OcrPage{.number = 1, .width = 612, .height = 792, .boxes = boxes}};
  };
  return services;
}

}  // namespace cw::testing
