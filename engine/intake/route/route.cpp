/*
 * Picks a road by file suffix, turns the file into words or lines, and runs two independent
 * matches on them: statement readers and document families. The PDF and image roads meet in
 * on_words, which takes both matches from the same words; the office road gets them from two
 * separate loads of the file. Every road that gets through its reading ends in decide, which alone
 * ranks the two results. Reader lists are narrowed to those declaring the acquisition label before
 * detection runs, so label and list must always change together.
 */
#include "engine/intake/route/route.h"

#include <algorithm>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/ocr_image.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "engine/readers/tables.h"
#include "engine/run/declaring.h"
#include "engine/run/vocabulary.h"
#include "engine/textlayer/extract.h"

namespace cw {
namespace {

constexpr const char* kIntakeLog = "cobblewhistle.intake";
constexpr std::string_view kDocumentOnly = ".docx";
// A file without geometry: its page 1 is its first 40 lines, its title band the first 8.
constexpr std::size_t kPageLines = 40;
constexpr std::size_t kTitleLines = 8;

RouteDecision not_identified(std::string_view reason) {
  return RouteDecision{.route = Route::not_identified, .reason = std::string(reason)};
}

// The suffix of the last component: from its last dot, when that dot is neither first nor last.
std::string suffix(const std::filesystem::path& path) {
  // "Scan.PDF" gives ".pdf"; ".pdf" and "scan." give an empty suffix, which decide_route answers
  // as file_unreadable.
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
  std::string out = name.substr(dot);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

template <std::size_t N>
bool among(const std::array<std::string_view, N>& set, std::string_view value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

// Expects readers already narrowed to the acquisition the words carry; it does no narrowing
// itself.
RouteDecision on_words(const WordDocument& words, const ReaderList& readers) {
  const auto [lines, title_lines] = route_internal::page_lines(words);
  const Detection detection = detect(words, readers);
  return route_internal::decide(detection, match_family(lines, title_lines));
}

// Reads only the leading pages that detection needs: with 10 pages and detect_pages at 2, pages 1
// and 2 are read. The label both narrows the readers and marks the words, so the two agree.
RouteDecision ocr_route(const std::filesystem::path& path, int page_count, const std::string& digest,
                        std::string_view label, const ReaderList& all) {
  const ReaderList readers = run::declaring(all, label);
  const int needed = std::min(page_count, detect_pages(readers));
  std::vector<int> pages;
  for (int page = 1; page <= needed; ++page) pages.push_back(page);
  const std::vector<OcrPage> read =
      ocr_pages(path, OcrPagesOptions{.pages = pages, .engine = std::string(ENGINE_RAPIDOCR), .upright = true});
  return on_words(from_ocr(ROUTE_REF, digest, read, label), readers);
}

// Three outcomes follow extraction: a blocked text layer is tried as it stands and then perhaps by
// OCR, a layer with too few tokens goes to OCR, and the rest is matched directly.
RouteDecision pdf_road(const std::filesystem::path& path, const RouteServices& services) {
  std::optional<ExtractedInput> input;
  try {
    input = extract_input(path.string(), std::string(ROUTE_REF));
  } catch (const ExtractionError&) {
    // Only extraction errors become file_unreadable; anything else thrown here reaches
    // decide_route and becomes detection_failed.
    return not_identified(FILE_UNREADABLE);
  }
  const TokenDocument& tokens = input->document;
  if (input->assessment.blocked()) {
    // Read first as the OCR-confirmed route would read it, with no confirmation run.
    const RouteDecision first = on_words(from_tokens(tokens, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED),
                                         run::declaring(services.readers, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED));
    // Any identification from the blocked layer, statement or document, spares the OCR.
    if (first.route != Route::not_identified) return first;
    // With no reader declaring the refused-text label, no page is read by OCR and the first
    // decision stands with its own reason.
    if (run::declaring(services.readers, ACQUISITION_OCR_TEXT_REFUSED).empty()) return first;
    return ocr_route(path, tokens.page_count(), tokens.content_digest, ACQUISITION_OCR_TEXT_REFUSED,
                     services.readers);
  }
  std::size_t count = 0;
  for (const TokenPage& page : tokens.pages) count += page.tokens.size();
  // The count runs over all pages, so one dense page can lift an otherwise scanned file over the
  // floor. A count equal to the floor keeps the text layer.
  if (count < static_cast<std::size_t>(SCAN_TOKEN_FLOOR)) {
    return ocr_route(path, tokens.page_count(), tokens.content_digest, ACQUISITION_OCR, services.readers);
  }
  return on_words(from_tokens(tokens), run::declaring(services.readers, ACQUISITION_TEXT_LAYER));
}

RouteDecision image_road(const std::filesystem::path& path, const RouteServices& services) {
  // Read once, so the OCR and the content key are given the same bytes even if the file changes
  // meanwhile.
  const std::string bytes = read_file(path);
  const OcrPage page = ocr_image(path, OcrImageOptions{.data = bytes,
                                                       .max_side = MAX_IMAGE_SIDE_PX,
                                                       .upright = true,
                                                       .engine = std::string(ENGINE_RAPIDOCR)});
  return on_words(from_ocr(ROUTE_REF, content_key(bytes), {page}, ACQUISITION_OCR),
                  run::declaring(services.readers, ACQUISITION_OCR));
}

// Table detection and the family match fail differently: a table that cannot be loaded merely
// leaves detection empty, while lines that cannot be acquired end the road.
RouteDecision office_road(const std::filesystem::path& path, const std::string& suffix,
                          const RouteServices& services) {
  std::optional<Detection> detection;
  if (among(TABLE_SUFFIXES, suffix)) {
    try {
      const WordDocument words = load_table(path, ROUTE_REF);
      // Narrowed by the label the loaded table itself carries, not by one fixed here.
      detection = detect(words, run::declaring(services.readers, words.acquisition));
    } catch (const TableError&) {
    } catch (const IoError&) {
    }
  }
  FamilyMatch family;
  // A .csv file gets no family match, so its family stays empty and only a statement reader can
  // identify it.
  if (suffix != ".csv" && services.acquire_lines) {
    std::optional<std::vector<std::string>> lines;
    try {
      lines = services.acquire_lines(path);
    } catch (const std::exception&) {
      // Returned even when a table detection above has already succeeded.
      return not_identified(FILE_UNREADABLE);
    }
    if (lines) {
      // 100 lines are cut to 40 with a title of 8; a file of 5 lines keeps all 5 in both. The min
      // keeps the title's end iterator inside the vector.
      if (lines->size() > kPageLines) lines->resize(kPageLines);
      const std::vector<std::string> title(lines->begin(),
                                           lines->begin() + static_cast<std::ptrdiff_t>(std::min(kTitleLines, lines->size())));
      family = match_family(*lines, title);
    }
  }
  return route_internal::decide(detection, family);
}

}  // namespace

namespace route_internal {

// A matched reader takes precedence over a recognised institution; with neither there is no
// detail.
std::optional<std::string> detail_of(const std::optional<Detection>& detection) {
  if (!detection) return std::nullopt;
  if (detection->reader != nullptr) return "reader=" + detection->reader->id;
  if (detection->institution) return detection->description();
  return std::nullopt;
}

// The order of the tests is the precedence. A reader and a family together identify nothing, and
// either one alone wins. With neither, the family match's own reason comes before a statement
// ambiguity.
RouteDecision decide(const std::optional<Detection>& detection, const FamilyMatch& family) {
  const bool statement = detection && detection->reader != nullptr;
  const auto kind = family.kind ? std::optional<std::string>(document_family_name(*family.kind)) : std::nullopt;
  if (statement && kind) {
    return RouteDecision{
        .route = Route::not_identified, .reason = std::string(BOTH_MATCHED), .kind = kind, .detail = detail_of(detection)};
  }
  if (statement) {
    return RouteDecision{
        .route = Route::statement, .reason = std::string(STATEMENT_DETECTED), .detail = detail_of(detection)};
  }
  if (kind) return RouteDecision{.route = Route::document, .reason = std::string(FAMILY_DETECTED), .kind = kind};
  if (family.reason) return not_identified(*family.reason);
  // READER_NOT_AVAILABLE is not an ambiguity: it falls through to nothing_matched, where detail
  // can still name the institution.
  if (detection && detection->reason && *detection->reason != READER_NOT_AVAILABLE) {
    RouteDecision out = not_identified(STATEMENT_AMBIGUOUS);
    out.detail = detail_of(detection);
    return out;
  }
  RouteDecision out = not_identified(NOTHING_MATCHED);
  out.detail = detail_of(detection);
  return out;
}

std::pair<std::vector<std::string>, std::vector<std::string>> page_lines(const WordDocument& words) {
  // A document without pages yields two empty lists rather than reading front() of an empty
  // vector.
  if (words.pages.empty()) return {};
  const PageWords& page = words.pages.front();
  std::vector<std::string> lines;
  for (const auto& line : rows_by_y(page.words)) lines.push_back(line_text(line));
  // y grows upwards, so the title band is the top share of the page: for a height of 800 and a
  // share of 0.25, words with y0 of 600 or more belong to it.
  const double band_bottom = page.height * (1.0 - TITLE_BAND);
  std::vector<Word> band;
  for (const Word& word : page.words) {
    if (word.y0 >= band_bottom) band.push_back(word);
  }
  std::vector<std::string> title;
  // Rows are rebuilt from the band's words alone, so a row straddling the boundary gives only its
  // words above it.
  for (const auto& line : rows_by_y(band)) title.push_back(line_text(line));
  return {std::move(lines), std::move(title)};
}

}  // namespace route_internal

std::optional<std::vector<std::string>> office_lines(const std::filesystem::path& path) {
  const documents::Acquired acquired = documents::acquire(path, std::string(ROUTE_REF));
  if (acquired.refusal) return std::nullopt;
  std::vector<std::string> lines;
  lines.reserve(acquired.lines.size());
  for (const documents::Line& line : acquired.lines) lines.push_back(line.text);
  return lines;
}

RouteDecision decide_route(const std::filesystem::path& path, const RouteServices& services) {
  const std::string lower = suffix(path);
  const bool pdf = lower == ".pdf";
  const bool image = among(IMAGE_SUFFIXES, lower);
  const bool office = among(TABLE_SUFFIXES, lower) || lower == kDocumentOnly;
  // Must come before the roads, since office_road takes whatever is neither PDF nor image.
  if (!pdf && !image && !office) return not_identified(FILE_UNREADABLE);
  try {
    if (pdf) return pdf_road(path, services);
    if (image) return image_road(path, services);
    return office_road(path, lower, services);
  } catch (const std::exception& error) {
    // Logs the exception's type name, not its message or the path.
    log_event(spdlog::level::warn, kIntakeLog, "route_detection_failed",
              {{"exception", LogId(exception_type_name(error))}});
    return not_identified(DETECTION_FAILED);
  }
}

}  // namespace cw
