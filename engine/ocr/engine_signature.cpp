#include "engine/ocr/engine_signature.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/ocr/engine_settings.h"
#include "engine/ocr/ocr_constants.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

std::string number_text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof(buffer), "%.17g", value);
  return buffer;
}

// A file's digest, computed once for each path, size and modification time: a model
// replaced in place while the process runs is hashed again.
std::string file_digest(const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "missing";
  using Seen = std::tuple<std::string, long long, long long, long long>;
  const Seen seen{file.string(), static_cast<long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
                  static_cast<long long>(status.st_mtim.tv_nsec)};
  static std::mutex* lock = new std::mutex;
  static auto* digests = new std::map<Seen, std::string>;
  {
    std::lock_guard<std::mutex> hold(*lock);
    if (const auto found = digests->find(seen); found != digests->end()) return found->second;
  }
  std::string digest;
  try {
    digest = sha256_file_hex(file.string());
  } catch (const IoError&) {
    return "unreadable";
  }
  std::lock_guard<std::mutex> hold(*lock);
  digests->emplace(seen, digest);
  return digest;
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
