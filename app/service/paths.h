#pragma once
// Whether a resolved path lies inside a folder, compared component by component
// (never as text, so "/data2" is not inside "/data").
#include <filesystem>

namespace cw {

// `path` is `root` itself or lies below it.
bool is_within(const std::filesystem::path& path, const std::filesystem::path& root);
// `path` lies strictly below `root`.
bool is_below(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace cw
