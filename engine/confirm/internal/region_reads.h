#pragma once
// One engine's reading of a region of a page cut out as one word with its paper,
// through the page cache under a key naming the region; shared by the reads closer
// of the second read and of the disputed words.
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/model/ocr_page.h"
#include "engine/ocr/region.h"

namespace cw::confirm_internal {

// The boxes (PDF points of the page) `engine` reads in `region` of the page drawn at
// `dpi`, cached under `purpose` and the region's bounds; throws where it cannot be read.
std::vector<OcrBox> read_region(const std::filesystem::path& path, int page_number, const Region& region,
                                std::string_view purpose, std::string_view engine, int dpi);

}  // namespace cw::confirm_internal
