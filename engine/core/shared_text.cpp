#include "engine/core/shared_text.h"

#include <limits>
#include <mutex>
#include <stdexcept>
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

std::vector<SharedText> SharedText::together(const std::vector<std::string_view>& texts) {
  std::vector<SharedText> made;
  if (texts.empty()) return made;
  // Each text's block starts where a block may: the room of each rounded up to that.
  const auto rounded = [](std::size_t room) { return (room + alignof(Block) - 1) / alignof(Block) * alignof(Block); };
  std::size_t total = sizeof(Block);
  for (const std::string_view text : texts) total += rounded(Block::room(text.size()));
  if (total > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("SharedText");
  made.reserve(texts.size());
  void* memory = ::operator new(total);
  // The allocation's own block counts the holders of every text in it: one each to start.
  new (memory) Block{.count{static_cast<std::uint32_t>(texts.size())}, .size = 0};
  std::size_t offset = sizeof(Block);
  for (const std::string_view text : texts) {
    const auto marked_size = static_cast<std::uint32_t>(text.size()) | Block::kAmongOthers;
    auto* const block = new (static_cast<char*>(memory) + offset)
        Block{.count{static_cast<std::uint32_t>(offset)}, .size = marked_size};
    Block::fill(block, text);
    made.push_back(SharedText(block));
    offset += rounded(Block::room(text.size()));
  }
  return made;
}

}  // namespace cw
