#pragma once
// The OCR stack (the page renderer, both recognisers and what they pull in) can be
// built as a module that a program loads the first time it reads by OCR, so a text
// statement never pays for loading it. The module hands the program this table; the
// program's own definitions of these entry points call through it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ocr/ocr_image.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/pdf_pages.h"
#include "engine/ocr/region_image.h"
#include "engine/ocr/visible_words.h"
#include "engine/ocr/region_reading.h"

namespace cw {

struct OcrModule {
  // Raised whenever an entry's signature changes, so a stale module is refused
  // instead of called wrongly.
  int version;
  std::vector<OcrPage> (*ocr_pages)(const std::filesystem::path& path, const OcrPagesOptions& options);
  OcrPage (*ocr_image)(const std::filesystem::path& path, const OcrImageOptions& options);
  std::string (*render_region_png)(const std::filesystem::path& path, int page, const Region& box, int dpi,
                                   int rotation);
  int (*pdf_page_count)(const std::filesystem::path& path);
  void (*split_pdf)(const std::filesystem::path& path, const std::vector<std::vector<int>>& groups,
                    const std::vector<std::filesystem::path>& outs);
  std::set<std::string> (*unseen_words)(const std::filesystem::path& path, const std::vector<const Word*>& words);
  std::vector<LineReading> (*read_pdf_regions)(const std::string& pdf, const std::vector<Region>& regions, int dpi);
};

inline constexpr int OCR_MODULE_VERSION = 3;
// Looked for beside the program.
inline constexpr std::string_view OCR_MODULE_FILE = "cobblewhistle_ocr.so";
inline constexpr const char* OCR_MODULE_ENTRY = "cw_ocr_module";

}  // namespace cw

extern "C" const cw::OcrModule* cw_ocr_module();
