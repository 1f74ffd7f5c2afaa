#pragma once
// A fixture page as pixels: what a scanner or a page-to-picture tool would store.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"
#include "tests/support/fixture_emitters.h"

namespace cw::fixture {

struct PagePicture {
  int width;
  int height;
  // Grey, JPEG-coded: a PDF image stream's data under /DCTDecode.
  std::string jpeg;
};

// Page `index` (0-based) of the PDF rendered in grey at `dpi`, worn as `wear` says
// (none: undegraded).
PagePicture page_picture(const std::string& pdf_bytes, int index, double dpi, int jpeg_quality,
                         const std::optional<PictureWear>& wear = std::nullopt);

// Every page of the PDF scanned as `options` says (rendered, worn, JPEG-coded), one
// random stream across the pages: the pictures a scanner's PDF lays its pages out of.
std::vector<PagePicture> scanned_pages(const std::string& pdf_bytes, const ScanOptions& options);

// The document's PDF with each page drawn over its picture in `backgrounds` (one per page,
// covering the page, its images included), as a scanner's searchable PDF lays its text
// over the scan. No backgrounds: the plain `to_pdf`; a background without bytes leaves its
// page as printed.
std::string to_pdf_over(const Document& document, FontMode mode, const std::vector<PagePicture>& backgrounds);

// A picture pasted on a page: a receipt's photo or scan laid over part of it.
struct PastedPicture {
  std::size_t page;  // 0-based
  Box box;           // where it stands, in points
  PagePicture picture;
};

// The document's PDF over its backgrounds, as `to_pdf_over` makes it, with each picture of
// `pasted` drawn on its page above the background and below the words.
std::string to_pdf_over(const Document& document, FontMode mode, const std::vector<PagePicture>& backgrounds,
                        const std::vector<PastedPicture>& pasted);

// The document's PDF with the pages `scanned` names (0-based) scanned as `options` says and
// laid out as a scanner's pages (no text layer, or only `stamp`'s words, small, at the
// top), the others printed with their text layer: a supplier's PDF and a scan joined into
// one file.
std::string joined_with_scans(const Document& document, const std::vector<std::size_t>& scanned,
                              const ScanOptions& options, const std::vector<std::string>& stamp = {});

}  // namespace cw::fixture
