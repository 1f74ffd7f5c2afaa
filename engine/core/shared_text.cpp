#include "engine/core/shared_text.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace cw {

namespace {

constexpr std::size_t kMostNames = 4096;

}  // namespace

SharedText SharedText::named(std::string_view text) {
  // Never destroyed: a worker thread still reading while the process exits finds them.
  static auto* const guard = new std::mutex;
  // Keyed by a view of the kept text itself, which the table's own copy keeps alive.
  static auto* const names = new std::unordered_map<std::string_view, SharedText>;
  const std::lock_guard lock(*guard);
  if (const auto found = names->find(text); found != names->end()) return found->second;
  SharedText made{std::string(text)};
  if (names->size() < kMostNames) names->emplace(made.str(), made);
  return made;
}

}  // namespace cw
