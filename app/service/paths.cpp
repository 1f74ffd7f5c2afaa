#include "app/service/paths.h"

#include <optional>

namespace cw {
namespace {

// The components of `path` left after `root`'s, or none when `root` is no prefix.
std::optional<std::filesystem::path::iterator> rest_after(const std::filesystem::path& path,
                                                          const std::filesystem::path& root) {
  auto inner = path.begin();
  for (auto outer = root.begin(); outer != root.end(); ++outer, ++inner) {
    if (outer->empty()) continue;
    if (inner == path.end() || *inner != *outer) return std::nullopt;
  }
  return inner;
}

}  // namespace

bool is_within(const std::filesystem::path& path, const std::filesystem::path& root) {
  return rest_after(path, root).has_value();
}

bool is_below(const std::filesystem::path& path, const std::filesystem::path& root) {
  const auto rest = rest_after(path, root);
  return rest && *rest != path.end();
}

}  // namespace cw
