/*
 * Stores OCR results as small JSON files in a per-user folder, named so that a changed input or
 * engine leads to a different file. The name combines a hash of the document's bytes, the
 * resolution, the page, the region, the engine, the rotation and part of the engine's signature.
 * Reading treats a missing, damaged or outdated entry as a miss, so the caller recognises again,
 * while a failed write throws. Writers fill a temporary file and rename it into place. The
 * environment setting is consulted on each call, and when it turns the cache off, paths are empty
 * and reads and writes do nothing.
 */
#include "engine/ocr/page_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/ocr/engine_signature.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/repair.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

constexpr std::string_view kOutsideMessage = "the OCR cache must not be inside the repository";

// Keeps an unset variable (none) apart from one set to an empty string.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string ascii_lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The per-user data folder (XDG), where a Windows installation uses LOCALAPPDATA.
fs::path default_folder() {
  fs::path base;
  if (auto data_home = env("XDG_DATA_HOME"); data_home && !data_home->empty()) {
    base = *data_home;
  } else {
    base = fs::path(env("HOME").value_or("")) / ".local" / "share";
  }
  return base / "Cobblewhistle" / "ocr-cache";
}

// Compares whole path components, not characters: /srv/app2 is not inside /srv/app, while
// /srv/app/x and /srv/app itself are. Both paths must be resolved first, or a symlink or ".."
// would defeat the comparison.
bool inside(const fs::path& folder, const fs::path& root) {
  auto folder_part = folder.begin();
  for (auto root_part = root.begin(); root_part != root.end(); ++root_part, ++folder_part) {
    if (root_part->empty()) continue;  // a trailing separator
    if (folder_part == folder.end() || *folder_part != *root_part) return false;
  }
  return true;
}

// The weak form accepts a path whose last parts do not exist yet, as on the first run before the
// cache folder is created.
fs::path resolved(const fs::path& path) { return fs::weakly_canonical(fs::absolute(path)); }

std::optional<Json> read_entry(const CachePath& path) {
  if (!path || !cache_enabled()) return std::nullopt;
  std::string text;
  try {
    text = read_file(*path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!is_valid_utf8(text)) return std::nullopt;
  Json entry;
  try {
    entry = parse_json(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!entry.is_object()) return std::nullopt;
  const auto version = entry.find("version");
  // An entry of another format version is a miss, so raising CACHE_VERSION retires the stored
  // entries without deleting them.
  if (version == entry.end() || !version->is_number() || *version != CACHE_VERSION) return std::nullopt;
  return entry;
}

// Rebuilds a box from its raw text: text and repairs are computed again by repair() and the stored
// copies ignored, so a change in the repair rules reaches old entries without new recognition. An
// unknown field, or a required one that is missing or of the wrong type, rejects the box.
std::optional<OcrBox> box_from_json(const Json& member) {
  static constexpr std::string_view kFields[] = {"x0",       "y0",         "x1",     "y1",
                                                 "raw_text", "confidence", "text",   "repairs"};
  if (!member.is_object()) return std::nullopt;
  for (const auto& [name, value] : member.items()) {
    if (std::find(std::begin(kFields), std::end(kFields), name) == std::end(kFields)) return std::nullopt;
  }
  for (std::string_view required : {"x0", "y0", "x1", "y1", "confidence"}) {
    const auto found = member.find(std::string(required));
    if (found == member.end() || !found->is_number()) return std::nullopt;
  }
  const auto raw = member.find("raw_text");
  if (raw == member.end() || !raw->is_string()) return std::nullopt;
  RepairedText repaired = repair(raw->get<std::string>());
  return OcrBox{.x0 = member["x0"].get<double>(),
                .y0 = member["y0"].get<double>(),
                .x1 = member["x1"].get<double>(),
                .y1 = member["y1"].get<double>(),
                .text = std::move(repaired.text),
                .raw_text = raw->get<std::string>(),
                .confidence = member["confidence"].get<double>(),
                .repairs = std::move(repaired.repairs)};
}

void owner_only_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw IoError("the OCR cache folder could not be created");
  // The mode is set explicitly because create_directories follows the umask and leaves an existing
  // folder's mode as it was.
  if (::chmod(folder.c_str(), 0700) != 0) throw IoError("the OCR cache folder could not be protected");
}

// A write may accept only part of the bytes, so the loop drops what was taken and goes on; an
// interrupted call is simply repeated.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw IoError("the OCR cache entry could not be written");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

const fs::path& program_root() {
  static const fs::path root = resolved(CW_PROGRAM_ROOT);
  return root;
}

// Falls back to the default folder when the variable is unset, empty or the off value. The check
// against the program root runs on the resolved path and applies to the default folder as well.
fs::path cache_dir() {
  const std::optional<std::string> configured = env(std::string(CACHE_ENV).c_str());
  fs::path base;
  if (configured && !configured->empty() && ascii_lower(*configured) != CACHE_OFF) {
    base = *configured;
  } else {
    base = default_folder();
  }
  fs::path folder = resolved(base);
  if (inside(folder, program_root())) throw InvalidValue(std::string(kOutsideMessage));
  return folder;
}

// Hashing the bytes rather than the path means a renamed or copied file finds its entries, and an
// edited one does not.
std::string content_key(std::string_view data) { return sha256_hex(data); }

bool cache_enabled() {
  return ascii_lower(env(std::string(CACHE_ENV).c_str()).value_or("")) != CACHE_OFF;
}

namespace {

std::string signature_part(std::string_view recogniser) { return "-c" + engine_signature(recogniser).substr(0, 16); }

}  // namespace

// The default engine and an unturned page add nothing to the name. For an empty region key, engine
// "onnxtr" and rotation 180, the result is "-onnxtr-r180-c" and 16 characters of the signature.
std::string boxes_suffix(std::string_view region_key, std::string_view engine, int rotation) {
  std::string suffix(region_key);
  if (engine != ENGINE_RAPIDOCR) suffix += "-" + std::string(engine);
  if (rotation != 0) suffix += "-r" + std::to_string(rotation);
  return suffix + signature_part(engine);
}

std::string orientation_suffix(std::string_view key) {
  return std::string(key) + "-orientation" + signature_part(ORIENTATION_CLASSIFIER);
}

// Takes a zero-based index but names the file by page number, padded to four digits: index 11 at
// 200 dpi gives a folder ending in "-200" and a file starting with "p0012". Longer numbers are
// kept whole.
CachePath cache_path(std::string_view key, int dpi, int page_index, std::string_view region) {
  if (!cache_enabled()) return std::nullopt;
  std::string number = std::to_string(page_index + 1);
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  const std::string folder = std::string(key.substr(0, 32)) + "-" + std::to_string(dpi);
  return cache_dir() / folder / ("p" + number + std::string(region) + ".json");
}

CachePath sheet_reading_path(std::string_view sheet_key) {
  if (!cache_enabled()) return std::nullopt;
  return cache_dir() / "glyph-sheets" / (std::string(sheet_key.substr(0, 32)) + signature_part(ENGINE_RAPIDOCR) + ".json");
}

std::optional<Json> cache_read(const CachePath& path) { return read_entry(path); }

// All or nothing: one bad box makes the whole entry a miss, so a page is never returned with boxes
// lacking. An empty array is a hit, meaning a page on which nothing was found.
std::optional<std::vector<OcrBox>> cache_get(const CachePath& path) {
  const std::optional<Json> entry = read_entry(path);
  if (!entry) return std::nullopt;
  const auto boxes = entry->find("boxes");
  if (boxes == entry->end() || !boxes->is_array()) return std::nullopt;
  std::vector<OcrBox> result;
  for (const Json& member : *boxes) {
    std::optional<OcrBox> box = box_from_json(member);
    if (!box) return std::nullopt;
    result.push_back(std::move(*box));
  }
  return result;
}

std::optional<int> orientation_get(const CachePath& path) {
  const std::optional<Json> entry = read_entry(path);
  if (!entry) return std::nullopt;
  const auto rotation = entry->find("rotation");
  if (rotation == entry->end() || !rotation->is_number()) return std::nullopt;
  if (*rotation == 0) return 0;
  if (*rotation == 180) return 180;
  // Any other angle is a miss, so the page is classified again.
  return std::nullopt;
}

Json box_to_json(const OcrBox& box) {
  Json repairs = Json::array();
  for (const std::string& name : box.repairs) repairs.push_back(name);
  return Json{{"x0", box.x0},           {"y0", box.y0},
              {"x1", box.x1},           {"y1", box.y1},
              {"text", box.text},       {"raw_text", box.raw_text},
              {"confidence", box.confidence}, {"repairs", repairs}};
}

void cache_put(const CachePath& path, const std::vector<OcrBox>& boxes) {
  Json members = Json::array();
  for (const OcrBox& box : boxes) members.push_back(box_to_json(box));
  cache_write(path, Json{{"boxes", members}});
}

void cache_write(const CachePath& path, const Json& payload) {
  if (!path || !cache_enabled()) return;
  // The cache folder comes first, then the entry's own folder, so that both end up private to the
  // user; create_directories alone would restrict neither.
  owner_only_folder(path->parent_path().parent_path());
  owner_only_folder(path->parent_path());
  Json entry = Json::object();
  entry["version"] = CACHE_VERSION;
  for (const auto& [name, value] : payload.items()) entry[name] = value;
  const std::string bytes = dumps(entry);

  // A temporary name of this writer's own: two workers writing one entry at once
  // must not remove or move each other's file.
  fs::path temporary = *path;
  // Only the final ".json" is replaced, so the temporary file lies in the same folder as its
  // target, which the rename needs to stay on one file system.
  temporary.replace_extension("." + random_hex(4) + ".tmp");
  // O_EXCL makes an existing name an error instead of overwriting it, and mode 0600 keeps the text
  // from other users from the start.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw IoError("the OCR cache entry could not be created");
  try {
    write_all(fd, bytes);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // Some file systems report a failed write only on close, so its result is checked before the
  // entry replaces the old one.
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    throw IoError("the OCR cache entry could not be written");
  }
  // The rename is atomic: a concurrent reader sees the old entry or the complete new one.
  if (::rename(temporary.c_str(), path->c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw IoError("the OCR cache entry could not be replaced");
  }
}

// Looks only for whole pages read unturned by the default engine, and tests that the files exist
// without parsing them. One absent page gives false.
bool is_cached(const fs::path& pdf, int dpi, const std::vector<int>& pages) {
  const std::string key = content_key(read_file(pdf));
  for (int number : pages) {
    const CachePath entry = cache_path(key, dpi, number - 1, boxes_suffix("", ENGINE_RAPIDOCR, 0));
    std::error_code error;
    if (!entry || !fs::is_regular_file(*entry, error)) return false;
  }
  return true;
}

}  // namespace cw
