#pragma once
// Page count, page size and page-range copies of PDF files by path. Each call
// opens and closes its own documents.
#include <filesystem>
#include <vector>

#include "engine/ocr/pdf_types.h"

namespace cw {

// Throws IoError or RenderError.
int pdf_page_count(const std::filesystem::path& path);
// Width and height in points of the page at 0-based `page_index`.
PageSize page_size(const std::filesystem::path& path, int page_index);
// For each group of 0-based page indexes, a new PDF of those pages in the group's
// order, written to the path at the same position in `outs`. Pages are copied,
// never drawn. Groups and paths are paired in order; when one runs out before the
// other, InvalidValue after the earlier pairs are written. A page index outside
// the source is a RenderError.
void split_pdf(const std::filesystem::path& path, const std::vector<std::vector<int>>& groups,
               const std::vector<std::filesystem::path>& outs);

}  // namespace cw
