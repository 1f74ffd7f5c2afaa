#include "engine/documents/reading/acquire_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/confirm/confirmation.h"
#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/documents/reading/form_words.h"
#include "engine/documents/reading/office.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/textlayer/extract.h"
#include "engine/textlayer/probes.h"

namespace cw::documents {
namespace {

constexpr std::string_view kLogger = "cobblewhistle.documents";

void warn(std::string_view event, const std::string& document_ref, const std::exception& error) {
  log_event(spdlog::level::warn, std::string(kLogger), event,
            {{"document_ref", LogId(document_ref)}, {"exception", LogId(exception_type_name(error))}});
}

Acquired refused(AcquireRefusal refusal, int page_count) {
  return Acquired{.lines = {}, .mode = std::nullopt, .page_count = page_count, .refusal = refusal};
}

Acquired read_lines(WordDocument words, AcquisitionMode mode, int page_count, std::vector<std::string> findings,
                    std::optional<WordDocument> second = std::nullopt) {
  std::vector<Line> lines = lines_of(words);
  return Acquired{.lines = std::move(lines),
                  .mode = mode,
                  .page_count = page_count,
                  .refusal = std::nullopt,
                  .findings = std::move(findings),
                  .words = std::move(words),
                  .second = std::move(second)};
}

// Both passes of a PDF read by OCR, from one read of its bytes. Nothing of a pass
// survives the other's failure.
Acquired scan(const std::filesystem::path& path, const std::string& document_ref, const TokenDocument& document,
              std::vector<std::string> findings, const AcquireEngines& engines) {
  const int page_count = document.page_count();
  WordDocument words;
  WordDocument second;
  try {
    const std::string data = read_file(path);
    OcrPagesOptions first_pass;
    first_pass.data = data;
    words = from_ocr(document_ref, document.content_digest, engines.ocr_pages(path, first_pass));
    OcrPagesOptions second_pass;
    second_pass.data = data;
    second_pass.dpi = SECOND_PASS_DPI;
    second = from_ocr(document_ref, document.content_digest, engines.ocr_pages(path, second_pass));
  } catch (const std::exception& error) {
    warn("ocr_failed", document_ref, error);
    return refused(AcquireRefusal::kOcrFailed, page_count);
  }
  return read_lines(std::move(words), AcquisitionMode::kOcr, page_count, std::move(findings), std::move(second));
}

// The words of the text layer: a string a program drew whole ("Lakeshore Plumbing &
// Heating Inc." in one show) holds a word for each of its blank-parted pieces, so a page
// drawn by lines or cells counts as one drawn word by word.
int word_count(const TokenDocument& document) {
  int count = 0;
  for (const TokenPage& page : document.pages) {
    for (const PrimitiveToken& token : page.tokens) count += static_cast<int>(split_whitespace(token.text).size());
  }
  return count;
}

// Whether the page prints its words, if any, on a stamp's few lines: a line is the words
// whose middles stand within half their height of each other.
bool stamp_at_most(const TokenPage& page) {
  std::vector<std::pair<double, double>> middles;  // (middle, half height) of each string
  for (const PrimitiveToken& token : page.tokens) {
    if (strip(token.text).empty()) continue;
    middles.emplace_back((token.box.y0 + token.box.y1) / 2.0, std::abs(token.box.y1 - token.box.y0) / 2.0);
  }
  std::sort(middles.begin(), middles.end());
  int lines = 0;
  std::optional<std::pair<double, double>> line;
  for (const auto& middle : middles) {
    if (!line || middle.first - line->first > std::max(line->second, middle.second)) {
      ++lines;
      line = middle;
    }
  }
  return lines <= STAMP_LINES;
}

bool stamped_only(const TokenDocument& document) {
  return std::all_of(document.pages.begin(), document.pages.end(), stamp_at_most);
}

// The pages that print a stamp's words at most under a picture over most of the page:
// scans joined to pages with a text layer. Where every page prints lines of its own, no
// page is drawn again to find its pictures.
std::vector<int> scanned_pages(const std::filesystem::path& path, const TokenDocument& document) {
  std::vector<const TokenPage*> bare;
  for (const TokenPage& page : document.pages) {
    if (stamp_at_most(page)) bare.push_back(&page);
  }
  if (bare.empty()) return {};
  std::map<int, const TokenPage*> by_number;
  for (const TokenPage* page : bare) by_number.emplace(page->number, page);
  std::set<int> covered;
  for (const ImageBox& box : image_boxes(path.string())) {
    const auto found = by_number.find(box.page);
    if (found == by_number.end()) continue;
    const TokenPage& page = *found->second;
    const double width = std::min(box.x1, page.width) - std::max(box.x0, 0.0);
    const double height = std::min(box.y1, page.height) - std::max(box.y0, 0.0);
    if (width > 0 && height > 0 && width * height >= SCANNED_PAGE_SHARE * page.width * page.height) {
      covered.insert(page.number);
    }
  }
  return {covered.begin(), covered.end()};
}

Acquired text_layer(const std::filesystem::path& path, const std::string& document_ref, const WordDocument& layer,
                    AcquisitionMode mode, const TokenDocument& document) {
  FormWords form = with_form_fields([&] { return form_field_values(path.string()); }, layer, document_ref);
  Acquired acquired = read_lines(std::move(form.words), mode, document.page_count(), std::move(form.findings));
  acquired.scanned_pages = scanned_pages(path, document);
  return acquired;
}

Acquired pdf(const std::filesystem::path& path, const std::string& document_ref, const AcquireEngines& engines) {
  ExtractedInput extracted;
  try {
    extracted = extract_input(path.string(), document_ref);
  } catch (const ExtractionError&) {
    return refused(AcquireRefusal::kFileUnreadable, 0);
  }
  const TokenDocument& document = extracted.document;
  const ExtractionAssessment& assessment = extracted.assessment;
  const int page_count = document.page_count();
  if (assessment.blocked()) {
    if (eligible(assessment)) {
      RouteConfirmation confirmation;
      try {
        confirmation = engines.confirm(path, document, assessment);
      } catch (const std::exception& error) {
        warn("ocr_failed", document_ref, error);
        return refused(AcquireRefusal::kOcrFailed, page_count);
      }
      if (confirmation.accepted()) {
        // No word floor for a confirmed layer.
        const WordDocument layer =
            from_tokens(document, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED, confirmation.unconfirmed_token_ids);
        return text_layer(path, document_ref, layer, AcquisitionMode::kTextLayerOcrConfirmed, document);
      }
    }
    return scan(path, document_ref, document, {std::string(TEXT_LAYER_BLOCKED_READ_BY_OCR)}, engines);
  }
  if (word_count(document) < SCAN_WORD_FLOOR || stamped_only(document)) {
    return scan(path, document_ref, document, {}, engines);
  }
  return text_layer(path, document_ref, from_tokens(document), AcquisitionMode::kTextLayer, document);
}

Acquired image(const std::filesystem::path& path, const std::string& document_ref, const AcquireEngines& engines) {
  const std::string data = read_file(path);
  const std::string digest = content_digest(data);
  OcrImageOptions first_pass;
  first_pass.data = data;
  WordDocument words = from_ocr(document_ref, digest, {engines.ocr_image(path, first_pass)});
  OcrImageOptions second_pass;
  second_pass.data = data;
  second_pass.max_side = SECOND_PASS_IMAGE_SIDE;
  WordDocument second = from_ocr(document_ref, digest, {engines.ocr_image(path, second_pass)});
  return read_lines(std::move(words), AcquisitionMode::kOcr, 1, {}, std::move(second));
}

Acquired office(const std::filesystem::path& path, bool workbook) {
  const std::string bytes = read_file(path);
  if (workbook) {
    WorkbookLines read = xlsx_lines(bytes);
    return Acquired{.lines = std::move(read.lines), .mode = AcquisitionMode::kXlsx, .page_count = read.sheet_count};
  }
  return Acquired{.lines = docx_lines(bytes), .mode = AcquisitionMode::kDocx, .page_count = 1};
}

}  // namespace

AcquireEngines::AcquireEngines()
    : confirm([](const std::filesystem::path& path, const TokenDocument& document,
                 const ExtractionAssessment& assessment) { return cw::confirm(path, document, assessment); }) {}

Acquired acquire(const std::filesystem::path& path, const std::string& document_ref, const AcquireEngines& engines) {
  const std::string suffix = to_lower(path.extension().string());
  const bool is_image = std::find(IMAGE_SUFFIXES.begin(), IMAGE_SUFFIXES.end(), suffix) != IMAGE_SUFFIXES.end();
  if (suffix != ".pdf" && !is_image && suffix != ".docx" && suffix != ".xlsx") {
    return refused(AcquireRefusal::kFileTypeNotSupported, 0);
  }
  // Errors only: a cancelled thread must still unwind through here.
  try {
    if (suffix == ".pdf") return pdf(path, document_ref, engines);
    if (is_image) return image(path, document_ref, engines);
    return office(path, suffix == ".xlsx");
  } catch (const std::exception& error) {
    warn("acquire_failed", document_ref, error);
    return refused(AcquireRefusal::kFileUnreadable, 0);
  }
}

}  // namespace cw::documents
