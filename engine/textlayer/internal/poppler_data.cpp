/*
 * Loads CMaps and CID-to-Unicode tables from a data folder and keeps the results in process-wide
 * caches. A CMap request goes through cached_cmap, which on a miss calls load_predefined; that
 * calls back into cached_cmap for the parent CMap, so parents are cached as well. Cache keys pair
 * the folder with the name, so pointing to another folder does not return results from the earlier
 * one. Failed lookups are cached too.
 */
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

std::mutex& dir_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& data_dir() {
  static std::filesystem::path dir{std::string(POPPLER_DATA_DIR)};
  return dir;
}

std::optional<EncodingCMap> cached_cmap(const std::filesystem::path& root, const std::string& name, int depth);

// A predefined CMap's file in poppler-data, parsed with its /UseCMap chain. A chain
// that names a missing CMap leaves the whole CMap unknown.
std::optional<EncodingCMap> load_predefined(const std::filesystem::path& root, const std::string& name, int depth) {
  // The name becomes a path component, so an empty name, a slash or a double dot is refused before
  // it reaches the file system.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty iteration, and
  // the result is none. The first collection folder that holds the name wins.
  for (const auto& collection : std::filesystem::directory_iterator(root / "cMap", error)) {
    std::ifstream file(collection.path() / name, std::ios::binary);
    if (!file) continue;
    std::ostringstream data;
    data << file.rdbuf();
    EncodingCMap cmap = parse_encoding_cmap(data.str());
    if (cmap.use_cmap) {
      auto base = cached_cmap(root, *cmap.use_cmap, depth + 1);
      if (!base) return std::nullopt;
      if (cmap.codespaces.empty()) cmap.codespaces = base->codespaces;
      // Parent entries go first and this file's entries last, the same order composite_cmap uses,
      // so that the file's own entries override. Indexing follows the merge and so covers the
      // combined list.
      base->cids.insert(base->cids.end(), cmap.cids.begin(), cmap.cids.end());
      cmap.cids = std::move(base->cids);
    }
    index_cid_ranges(cmap);
    return cmap;
  }
  return std::nullopt;
}

std::optional<EncodingCMap> cached_cmap(const std::filesystem::path& root, const std::string& name, int depth) {
  if (depth >= kMaxUseCMapDepth) return std::nullopt;
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::optional<EncodingCMap>> cache;
  const auto key = std::make_pair(root.string(), name);
  {
    // The lock is dropped before loading because load_predefined can re-enter this function, and
    // the mutex is not recursive. Two threads may therefore parse the same CMap; emplace keeps
    // whichever result is stored first.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
  }
  std::optional<EncodingCMap> cmap = load_predefined(root, name, depth);
  std::lock_guard<std::mutex> lock(mutex);
  cache.emplace(key, cmap);
  return cmap;
}

}  // namespace

std::filesystem::path poppler_data_dir() {
  std::lock_guard<std::mutex> lock(dir_mutex());
  return data_dir();
}

void set_poppler_data_dir(const std::filesystem::path& dir) {
  std::lock_guard<std::mutex> lock(dir_mutex());
  data_dir() = dir;
}

std::optional<EncodingCMap> predefined_cmap(const std::string& name) { return cached_cmap(poppler_data_dir(), name, 0); }

// Loaded once per collection and folder, and shared.
std::shared_ptr<const std::vector<char32_t>> collection_table(const std::string& ordering) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<const std::vector<char32_t>>> tables;
  const std::filesystem::path root = poppler_data_dir();
  std::lock_guard<std::mutex> lock(mutex);
  // Inserts a null entry for a new key. The lock is held through the load, so concurrent callers
  // wait for the finished table.
  auto [entry, inserted] = tables.try_emplace(std::make_pair(root.string(), ordering));
  if (!inserted) return entry->second;
  std::ifstream file(root / "cidToUnicode" / ("Adobe-" + ordering));
  if (!file) return nullptr;  // left null in the cache: the table is missing
  auto table = std::make_shared<std::vector<char32_t>>();
  std::string line;
  while (std::getline(file, line)) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value, 16);
    // The line index is the CID, so a line that does not parse still adds a 0 to keep later CIDs
    // aligned. If the third line is 4E00, entry 2 becomes U+4E00.
    table->push_back(error == std::errc() && value <= 0x10FFFF ? static_cast<char32_t>(value) : 0);
  }
  entry->second = std::move(table);
  return entry->second;
}

}  // namespace cw
