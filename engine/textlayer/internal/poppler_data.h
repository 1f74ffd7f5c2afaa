#pragma once
// Font data of the poppler-data package: predefined CMaps and the Unicode values of
// the Adobe character collections. A missing file maps nothing and says so: the
// font's mapping is then unknown, never guessed, so the text never depends on what
// this machine happens to carry.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textlayer/cmap.h"

namespace cw {

// Where poppler-data installs; its cidToUnicode and cMap folders are read.
inline constexpr std::string_view POPPLER_DATA_DIR = "/usr/share/poppler";

// The data folder in use; tests point it elsewhere (an empty folder stands for a
// machine without the package). Tables already loaded stay keyed by their folder.
std::filesystem::path poppler_data_dir();
void set_poppler_data_dir(const std::filesystem::path& dir);

// A predefined CMap by name, with its /UseCMap chain; parsed once and shared. None
// when the file (or a CMap its chain names) is missing.
std::optional<EncodingCMap> predefined_cmap(const std::string& name);
// Unicode code points by CID of Adobe-<ordering> (0 for none); loaded once, shared.
// Null when the table's file is missing.
std::shared_ptr<const std::vector<char32_t>> collection_table(const std::string& ordering);

}  // namespace cw
