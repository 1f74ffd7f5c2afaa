#include <string>
#include <utility>

#include "engine/checks/check_statement.h"
#include "engine/confirm/confirmation.h"
#include "engine/confirm/second_read.h"
#include "engine/ocr/ocr_image.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/region_image.h"
#include "engine/readers/registry.h"
#include "engine/readers/tables.h"
#include "engine/ocr/visible_words.h"
#include "engine/textlayer/extract.h"
#include "engine/run/glyph_shapes.h"
#include "engine/run/parse_run.h"

namespace cw::run {
namespace {

std::vector<OcrPage> recognise_pages(const std::filesystem::path& path, const PageRequest& request) {
  return ocr_pages(path, OcrPagesOptions{.pages = request.pages,
                                         .crop = request.top_band ? top_band(*request.top_band) : Crop{},
                                         .region_key = request.region_key,
                                         .engine = request.engine,
                                         .upright = request.upright});
}

OcrPage recognise_image(std::string_view data, bool upright, std::string_view engine) {
  // The bytes are all the recogniser reads; the path only names the kind of file.
  return ocr_image("image", OcrImageOptions{.data = std::string(data), .upright = upright, .engine = std::string(engine)});
}

// Only the refusal of an unreadable PDF is an answer; every other failure is the
// input's engine error. A run reports the gate's verdict and findings, never the
// boundary geometry behind them, so it does not hold every page's boundaries.
// Each page becomes words as it is read, so the document's characters are never all
// held at once. A layer the gate stops is read again whole: its second route
// compares every character with what recognition reads.
std::optional<ExtractedPdf> extract_pdf(const std::filesystem::path& path, std::string_view document_ref) {
  try {
    std::vector<FigureFont> figures;
    std::size_t page_first = 0;
    const auto note_figures = [&](const TokenPage& page) {
      page_first = figures.size();
      figure_fonts(page, figures);
    };
    const auto name_by_words = [&](const PageWords& page) {
      take_word_ids(page, std::span<FigureFont>(figures).subspan(page_first));
    };
    ExtractedInput extracted = extract_input(path.string(), std::string(document_ref),
                                             {.keep_boundaries = false,
                                              .words_by_page = true,
                                              .on_page_tokens = note_figures,
                                              .on_page_words = name_by_words});
    if (extracted.assessment.blocked()) {
      extracted = extract_input(path.string(), std::string(document_ref), {.keep_boundaries = false});
      return ExtractedPdf{.document = std::move(extracted.document),
                          .assessment = std::move(extracted.assessment),
                          .glyph_sheets = std::move(extracted.glyph_sheets)};
    }
    return ExtractedPdf{.document = std::move(extracted.document),
                        .assessment = std::move(extracted.assessment),
                        .glyph_sheets = std::move(extracted.glyph_sheets),
                        .words = std::move(extracted.words),
                        .token_count = extracted.token_count,
                        .figure_fonts = std::move(figures)};
  } catch (const ExtractionError&) {
    return std::nullopt;
  }
}

WordDocument table(const std::filesystem::path& path, std::string_view document_ref) {
  return load_table(path, document_ref);
}

}  // namespace

RunServices engine_services() {
  return RunServices{
      .readers = READERS.list(),
      .load_table = table,
      .extract_pdf = extract_pdf,
      .check_statement = [](ParsedStatement&& parsed, const Reader& reader, const WordDocument& document,
                            const RunContext& context, const std::string& statement_ref,
                            const std::optional<std::string>& currency_assertion) {
        return check_statement(std::move(parsed), reader, document, context, statement_ref, currency_assertion);
      },
      .recognise_pages = recognise_pages,
      .recognise_image = recognise_image,
      .second_route =
          SecondRoute{
              .eligible = eligible,
              .confirm = [](const std::filesystem::path& path, const TokenDocument& document,
                            const ExtractionAssessment& assessment) { return confirm(path, document, assessment); },
              .second_pass = second_pass,
              .second_pass_image = [](const WordDocument& words, const std::filesystem::path& path,
                                      std::string_view data) { return second_pass_image(words, path, std::string(data)); },
          },
      .settle_sight = [](const std::filesystem::path& path, const std::vector<const Word*>& words) {
        return unseen_words(path, words);
      },
      .read_sheet = read_sheet_with_recogniser,
  };
}

}  // namespace cw::run
