#pragma once
// Font data of the poppler-data package: predefined CMaps and the Unicode values of
// the Adobe character collections. Missing files map nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textlayer/cmap.h"

namespace cw {

inline constexpr std::string_view CID_TO_UNICODE_DIR = "/usr/share/poppler/cidToUnicode";
inline constexpr std::string_view PREDEFINED_CMAP_DIR = "/usr/share/poppler/cMap";

// A predefined CMap by name, with its /UseCMap chain; parsed once and shared.
std::optional<EncodingCMap> predefined_cmap(const std::string& name);
// Unicode code points by CID of Adobe-<ordering> (0 for none); loaded once, shared.
std::shared_ptr<const std::vector<char32_t>> collection_table(const std::string& ordering);

}  // namespace cw
