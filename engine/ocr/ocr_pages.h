#pragma once
// The entry point through which the engine reads PDF pages by OCR, through the
// per-user page cache, counting every read with the page listener of the calling
// thread.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/ocr_page.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/region.h"

namespace cw {

// Given a page's width and height in points, the region to read instead of the
// whole page.
using Crop = std::function<Region(double width, double height)>;

struct OcrPagesOptions {
  // 1-based page numbers in the order to read them, repeats read again; none
  // means every page.
  std::optional<std::vector<int>> pages = std::nullopt;
  int dpi = DEFAULT_DPI;
  Crop crop = {};
  // Keeps a region's boxes apart from the whole page's in the cache; each
  // distinct crop needs its own non-empty key.
  std::string region_key = {};
  // The region is one word with a little paper around it (a close read): the second
  // engine reads it as one block of text rather than looking for columns, and the
  // first brings its ink to black.
  bool one_word = false;
  // The file's bytes when the caller holds them; the path is then not used.
  std::optional<std::string> data = std::nullopt;
  std::string engine = std::string(ENGINE_RAPIDOCR);
  // Turn a page the orientation classifier calls upside down before reading it.
  bool upright = false;
};

// One OcrPage per requested page, in the order asked. Throws InvalidValue for
// `upright` with a crop or a crop without a region key (before the file is
// touched), IoError when the file cannot be read, RenderError for a document or
// page the renderer cannot open, OcrUnavailable when the engine cannot be built.
std::vector<OcrPage> ocr_pages(const std::filesystem::path& path, const OcrPagesOptions& options = {});

}  // namespace cw
