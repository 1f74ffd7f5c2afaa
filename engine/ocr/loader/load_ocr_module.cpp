// The OCR stack's entry points for a program that loads the stack on first use:
// each one loads the module once, then calls its own definition there.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/modules.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/ocr_module.h"

namespace cw {
namespace {

// A load that throws is tried again on the next call.
const OcrModule& stack() {
  static const OcrModule& module =
      load_module<OcrModule, OcrUnavailable>("the OCR stack", OCR_MODULE_FILE, OCR_MODULE_ENTRY, OCR_MODULE_VERSION);
  return module;
}

}  // namespace

std::vector<OcrPage> ocr_pages(const std::filesystem::path& path, const OcrPagesOptions& options) {
  return stack().ocr_pages(path, options);
}

OcrPage ocr_image(const std::filesystem::path& path, const OcrImageOptions& options) {
  return stack().ocr_image(path, options);
}

std::string render_region_png(const std::filesystem::path& path, int page, const Region& box, int dpi, int rotation) {
  return stack().render_region_png(path, page, box, dpi, rotation);
}

int pdf_page_count(const std::filesystem::path& path) { return stack().pdf_page_count(path); }

void split_pdf(const std::filesystem::path& path, const std::vector<std::vector<int>>& groups,
               const std::vector<std::filesystem::path>& outs) {
  stack().split_pdf(path, groups, outs);
}

std::set<std::string> unseen_words(const std::filesystem::path& path, const std::vector<const Word*>& words) {
  return stack().unseen_words(path, words);
}

std::vector<LineReading> read_pdf_regions(const std::string& pdf, const std::vector<Region>& regions, int dpi) {
  return stack().read_pdf_regions(pdf, regions, dpi);
}

}  // namespace cw
