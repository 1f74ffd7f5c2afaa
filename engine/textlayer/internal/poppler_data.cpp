#include "engine/textlayer/internal/poppler_data.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace cw {
namespace {

// /UseCMap chains are short; a longer one is a loop.
constexpr int kMaxUseCMapDepth = 8;

std::optional<EncodingCMap> cached_cmap(const std::string& name, int depth);

// A predefined CMap's file in poppler-data, parsed with its /UseCMap chain.
std::optional<EncodingCMap> load_predefined(const std::string& name, int depth) {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
  std::error_code error;
  for (const auto& collection : std::filesystem::directory_iterator(std::string(PREDEFINED_CMAP_DIR), error)) {
    std::ifstream file(collection.path() / name, std::ios::binary);
    if (!file) continue;
    std::ostringstream data;
    data << file.rdbuf();
    EncodingCMap cmap = parse_encoding_cmap(data.str());
    if (cmap.use_cmap) {
      if (auto base = cached_cmap(*cmap.use_cmap, depth + 1)) {
        if (cmap.codespaces.empty()) cmap.codespaces = base->codespaces;
        base->cids.insert(base->cids.end(), cmap.cids.begin(), cmap.cids.end());
        cmap.cids = std::move(base->cids);
      }
    }
    index_cid_ranges(cmap);
    return cmap;
  }
  return std::nullopt;
}

std::optional<EncodingCMap> cached_cmap(const std::string& name, int depth) {
  if (depth >= kMaxUseCMapDepth) return std::nullopt;
  static std::mutex mutex;
  static std::map<std::string, std::optional<EncodingCMap>> cache;
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
  }
  std::optional<EncodingCMap> cmap = load_predefined(name, depth);
  std::lock_guard<std::mutex> lock(mutex);
  cache.emplace(name, cmap);
  return cmap;
}

}  // namespace

std::optional<EncodingCMap> predefined_cmap(const std::string& name) { return cached_cmap(name, 0); }

// Loaded once per collection and shared; a missing table maps nothing.
std::shared_ptr<const std::vector<char32_t>> collection_table(const std::string& ordering) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const std::vector<char32_t>>> tables;
  std::lock_guard<std::mutex> lock(mutex);
  auto [entry, inserted] = tables.try_emplace(ordering);
  if (!inserted) return entry->second;
  auto table = std::make_shared<std::vector<char32_t>>();
  std::ifstream file(std::string(CID_TO_UNICODE_DIR) + "/Adobe-" + ordering);
  std::string line;
  while (std::getline(file, line)) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value, 16);
    table->push_back(error == std::errc() && value <= 0x10FFFF ? static_cast<char32_t>(value) : 0);
  }
  entry->second = std::move(table);
  return entry->second;
}

}  // namespace cw
