#pragma once
// What a run calls beyond its own folder, as one record of interfaces: the readers,
// the table loader, the PDF text layer, the statement checks, OCR and the second
// route. `parse_run` fills it with the real ones; tests hand in their own.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/model/extraction.h"
#include "engine/model/inputs.h"
#include "engine/model/ocr_page.h"
#include "engine/model/results.h"
#include "engine/model/route_confirmation.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"
#include "engine/textlayer/glyph_sheet.h"

namespace cw::run {

// A PDF's text layer and the gate's verdict on it.
struct ExtractedPdf {
  TokenDocument document;
  ExtractionAssessment assessment;
  // The fonts the file draws itself, each a sheet of the glyphs it drew figures with.
  std::vector<GlyphSheet> glyph_sheets = {};
  // Where the words were made page by page: the words, how many tokens the pages had
  // and the fonts each token drew its figures with. The document then keeps its pages
  // without their tokens; where these are absent, it keeps every token.
  std::optional<WordDocument> words = std::nullopt;
  std::size_t token_count = 0;
  std::vector<FigureFont> figure_fonts = {};
};

// One recognition request over PDF pages.
struct PageRequest {
  // 1-based pages in ascending order; none reads every page of the file.
  std::optional<std::vector<int>> pages = std::nullopt;
  // Read only the top fraction of each page instead of the whole page.
  std::optional<double> top_band = std::nullopt;
  // Names the cache entry of a cropped region.
  std::string region_key = "";
  std::string engine = "rapidocr";
  // Turn a page the orientation classifier calls upside down before reading it.
  bool upright = false;
};

using TableLoader = std::function<WordDocument(const std::filesystem::path& path, std::string_view document_ref)>;
// None where the file is not a readable PDF (or has no pages); any other failure throws.
using PdfExtractor =
    std::function<std::optional<ExtractedPdf>(const std::filesystem::path& path, std::string_view document_ref)>;
// Takes the statement over: its rows may be given back as they are bound.
using StatementChecker = std::function<StatementResult(
    ParsedStatement&& parsed, const Reader& reader, const WordDocument& document, const RunContext& context,
    const std::string& statement_ref, const std::optional<std::string>& currency_assertion)>;
// Throws when OCR cannot be used or a page cannot be rendered or recognised.
using PageRecogniser = std::function<std::vector<OcrPage>(const std::filesystem::path& path, const PageRequest& request)>;
// Recognises one JPEG or PNG held in memory as page 1; throws ImageUnreadable where it
// does not decode.
using ImageRecogniser = std::function<OcrPage(std::string_view data, bool upright, std::string_view engine)>;

// Reads a glyph sheet's line and each of its cells; throws when OCR cannot be used.
using SheetReader = std::function<SheetReading(const GlyphSheet& sheet)>;

// The second route: confirming a doubtful text layer by OCR, and the second OCR
// reading of recognised words.
struct SecondRoute {
  // Whether a blocked text layer may be confirmed by OCR at all.
  std::function<bool(const ExtractionAssessment& assessment)> eligible;
  std::function<RouteConfirmation(const std::filesystem::path& path, const TokenDocument& document,
                                  const ExtractionAssessment& assessment)>
      confirm;
  // The words with every digit-bearing word the second engine reads otherwise unconfirmed.
  std::function<WordDocument(const WordDocument& words, const std::filesystem::path& path)> second_pass;
  std::function<WordDocument(const WordDocument& words, const std::filesystem::path& path, std::string_view data)>
      second_pass_image;
};

struct RunServices {
  // The candidate readers, in registry order.
  std::vector<const Reader*> readers;
  TableLoader load_table;
  PdfExtractor extract_pdf;
  StatementChecker check_statement;
  PageRecogniser recognise_pages;
  ImageRecogniser recognise_image;
  SecondRoute second_route;
  // Of the doubtful words handed in (each of a page of the PDF at `path`), the ids of
  // those a viewer does not see. None: no rendering, and doubtful words stay doubtful.
  std::function<std::set<std::string>(const std::filesystem::path& path, const std::vector<const Word*>& words)>
      settle_sight = nullptr;
  // None: the glyphs of fonts the file draws itself are not checked (tests of other roads).
  SheetReader read_sheet = nullptr;
};

}  // namespace cw::run
