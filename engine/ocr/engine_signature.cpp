#include "engine/ocr/engine_signature.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/ocr/engine_settings.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_cache.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

std::string number_text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof(buffer), "%.17g", value);
  return buffer;
}

// What tells one model file from another without reading it: a file replaced in
// place has another inode or change time, even at the same size and modification time.
using Stamp = std::tuple<std::string, long long, long long, long long, long long, long long, long long, long long>;

Stamp stamp_of(const fs::path& file, const struct stat& status) {
  return Stamp{file.string(),
               static_cast<long long>(status.st_dev),
               static_cast<long long>(status.st_ino),
               static_cast<long long>(status.st_size),
               static_cast<long long>(status.st_mtim.tv_sec),
               static_cast<long long>(status.st_mtim.tv_nsec),
               static_cast<long long>(status.st_ctim.tv_sec),
               static_cast<long long>(status.st_ctim.tv_nsec)};
}

Json stamp_json(const Stamp& stamp) {
  const auto& [path, device, inode, size, modified_s, modified_ns, changed_s, changed_ns] = stamp;
  return Json{{"path", path},           {"device", device},         {"inode", inode},
              {"size", size},           {"modified_s", modified_s}, {"modified_ns", modified_ns},
              {"changed_s", changed_s}, {"changed_ns", changed_ns}};
}

bool is_digest(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Where the digest of a model file is kept between runs: beside the page cache it
// names, so a short run does not read tens of megabytes of models to name an entry.
// None when the cache is off or cannot be used.
CachePath stored_digest_path(const fs::path& file) {
  if (!cache_enabled()) return std::nullopt;
  try {
    return cache_dir() / "model-digests" / (sha256_hex(file.string()).substr(0, 32) + ".json");
  } catch (const InvalidValue&) {
    return std::nullopt;
  }
}

std::optional<std::string> stored_digest(const CachePath& entry_path, const Stamp& stamp) {
  const std::optional<Json> entry = cache_read(entry_path);
  if (!entry) return std::nullopt;
  const auto stored_stamp = entry->find("stamp");
  const auto digest = entry->find("digest");
  if (stored_stamp == entry->end() || *stored_stamp != stamp_json(stamp) || digest == entry->end() ||
      !is_digest(*digest))
    return std::nullopt;
  return digest->get<std::string>();
}

void store_digest(const CachePath& entry_path, const Stamp& stamp, const std::string& digest) {
  try {
    cache_write(entry_path, Json{{"stamp", stamp_json(stamp)}, {"digest", digest}});
  } catch (const IoError&) {
    // Only a saving: the next run hashes the file again.
  }
}

// A file's digest, computed once for each stamp in a process and kept by stamp on
// disk: a model replaced while the process runs, or between runs, is hashed again.
std::string file_digest(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "missing";
  const Stamp seen = stamp_of(file, status);
  static std::mutex* lock = new std::mutex;
  static auto* digests = new std::map<Stamp, std::string>;
  {
    std::lock_guard<std::mutex> hold(*lock);
    if (const auto found = digests->find(seen); found != digests->end()) return found->second;
  }
  const CachePath entry_path = stored_digest_path(file);
  std::optional<std::string> digest = stored_digest(entry_path, seen);
  if (!digest) {
    try {
      digest = sha256_file_hex(file.string());
    } catch (const IoError&) {
      return "unreadable";
    }
    // The file may have changed while it was read: the digest is kept only for the
    // stamp it still has.
    struct stat after {};
    if (::stat(file.c_str(), &after) != 0 || stamp_of(file, after) != seen) return *digest;
    store_digest(entry_path, seen, *digest);
  }
  std::lock_guard<std::mutex> hold(*lock);
  digests->emplace(seen, *digest);
  return *digest;
}

// One "name=value" line of the text the signature digests.
void add(std::string& text, std::string_view name, const std::string& value) {
  text.append(name).append("=").append(value).append("\n");
}

fs::path trained_file(const fs::path& folder, std::string_view language) {
  return folder / (std::string(language) + std::string(kTrainedDataSuffix));
}

}  // namespace

fs::path models_dir() {
  if (const char* configured = std::getenv("CW_MODELS_DIR"); configured != nullptr && *configured != '\0') {
    return configured;
  }
  return CW_DEFAULT_MODELS_DIR;
}

fs::path pinned_tessdata_dir() {
  if (const char* configured = std::getenv("CW_TESSDATA_DIR"); configured != nullptr && *configured != '\0') {
    return configured;
  }
  return CW_DEFAULT_TESSDATA_DIR;
}

fs::path system_tessdata_dir() {
  // Tesseract's own rule when no folder is given: the variable wins when it is set
  // and not empty (an empty one is as if unset).
  if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != '\0') return prefix;
  return CW_SYSTEM_TESSDATA_DIR;
}

bool holds_model(const fs::path& folder, std::string_view language) {
  std::error_code error;
  return fs::is_regular_file(trained_file(folder, language), error);
}

std::optional<fs::path> default_word_datapath() {
  const fs::path pinned = pinned_tessdata_dir();
  if (kDefaultWordModel == WordModel::kPinnedBestInt && holds_model(pinned, kWordLanguage)) return pinned;
  return std::nullopt;
}

std::optional<fs::path> close_read_datapath() {
  const fs::path pinned = pinned_tessdata_dir();
  if (kCloseReadWordModel == WordModel::kPinnedBestInt && holds_model(pinned, kWordLanguage)) return pinned;
  return std::nullopt;
}

std::string engine_signature(std::string_view recogniser) {
  std::string text;
  add(text, "recogniser", std::string(recogniser));
  if (recogniser == ENGINE_RAPIDOCR) {
    add(text, "revision", std::to_string(kRapidOcrRevision));
    const fs::path models = models_dir();
    for (std::string_view name : {kDetectionModel, kDirectionModel, kRecognitionModel, kCharacterFile}) {
      add(text, name, file_digest(models / name));
    }
    add(text, "text_score", number_text(kTextScore));
    add(text, "max_side_len", std::to_string(kMaxSideLen));
    add(text, "min_side_len", std::to_string(kMinSideLen));
    add(text, "min_height", std::to_string(kMinHeight));
    add(text, "width_height_ratio", number_text(kWidthHeightRatio));
    add(text, "space_weight", number_text(kSpaceWeight));
  } else if (recogniser == ENGINE_ONNXTR) {
    add(text, "revision", std::to_string(kWordEngineRevision));
    add(text, "tesseract", CW_TESSERACT_VERSION);
    const fs::path folder = default_word_datapath().value_or(system_tessdata_dir());
    add(text, "model", file_digest(trained_file(folder, kWordLanguage)));
    add(text, "page_segmentation", std::to_string(kWordPageSegmentation));
    add(text, "scale", number_text(kWordScale));
    add(text, "close_read_page_segmentation", std::to_string(kCloseReadPageSegmentation));
    add(text, "close_read_scale", number_text(kCloseReadScale));
    const fs::path close_folder = close_read_datapath().value_or(system_tessdata_dir());
    add(text, "close_read_model", file_digest(trained_file(close_folder, kWordLanguage)));
  } else if (recogniser == ORIENTATION_CLASSIFIER) {
    add(text, "revision", std::to_string(kOrientationRevision));
    add(text, "tesseract", CW_TESSERACT_VERSION);
    add(text, "model", file_digest(trained_file(system_tessdata_dir(), kOrientationLanguage)));
    add(text, "upside_down_confidence", number_text(UPSIDE_DOWN_CONFIDENCE));
  } else {
    throw InvalidValue("an unknown recogniser has no signature");
  }
  return sha256_hex(text);
}

}  // namespace cw
