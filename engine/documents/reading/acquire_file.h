#pragma once
// One document file to one Acquired: a PDF from its text layer (with its filled form
// fields), from a layer OCR confirmed, or by two OCR passes; a photographed page by
// two passes; a Word document or workbook as lines without geometry. A file that
// cannot be read is a refusal, never an error; nothing here logs a file name or a
// document's text.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/documents/acquire.h"
#include "engine/model/extraction.h"
#include "engine/model/ocr_page.h"
#include "engine/model/route_confirmation.h"
#include "engine/ocr/ocr_image.h"
#include "engine/ocr/ocr_pages.h"

namespace cw::documents {

// Every suffix a route reads: PDF, the office formats, then the image suffixes.
inline constexpr std::array<std::string_view, 6> DOCUMENT_SUFFIXES = {".pdf", ".docx", ".xlsx",
                                                                      ".jpg", ".jpeg", ".png"};
// An unblocked text layer with fewer words than this, all pages together, is read as a scan.
inline constexpr int SCAN_WORD_FLOOR = 20;
// A text layer whose every page prints its words on at most this many lines is a
// scanner's or a fax's stamp over page images, however many words the stamp holds: the
// file is read as a scan. A page a program wrote holds its words on more lines.
inline constexpr int STAMP_LINES = 3;
// A picture over at least this share of a page is the page's scan: the page is read by
// OCR where the picture shows words its text layer does not lie over.
inline constexpr double SCANNED_PAGE_SHARE = 0.5;
// A smaller picture over at least this share of a page that holds words (a receipt's
// photo pasted on it) is read by OCR too, its words added to the page's.
inline constexpr double PASTED_PICTURE_SHARE = 0.08;
// The layer is the picture's own words (an OCR layer over a scan) where its words' boxes
// hold at least this share of the picture's ink.
inline constexpr double LAYER_OVER_INK = 0.5;
inline constexpr int SECOND_PASS_DPI = 300;
inline constexpr int SECOND_PASS_IMAGE_SIDE = 2200;
inline constexpr std::string_view TEXT_LAYER_BLOCKED_READ_BY_OCR = "text_layer_blocked_read_by_ocr";

// The OCR passes and the confirmation of a blocked layer, so routes can be tested
// without an engine.
struct AcquireEngines {
  std::function<std::vector<OcrPage>(const std::filesystem::path&, const OcrPagesOptions&)> ocr_pages = cw::ocr_pages;
  std::function<OcrPage(const std::filesystem::path&, const OcrImageOptions&)> ocr_image = cw::ocr_image;
  std::function<RouteConfirmation(const std::filesystem::path&, const TokenDocument&, const ExtractionAssessment&)>
      confirm;
  AcquireEngines();
};

Acquired acquire(const std::filesystem::path& path, const std::string& document_ref,
                 const AcquireEngines& engines = AcquireEngines());

}  // namespace cw::documents
