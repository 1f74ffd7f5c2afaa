#include "engine/ocr/word_engine.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/ocr/internal/tesseract_api.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/opencv_threads.h"
#include "engine/ocr/table_rules.h"
#include "engine/ocr/thread_bound.h"

namespace cw {
namespace {

// Whether a recognised word holds any character that is not white space.
bool visible(const std::string& text) { return !strip(text).empty(); }

// One lock for every Tesseract build: loading a model sets process-wide parameters.
std::mutex& building() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Built once into `built` under that lock, held until the process ends (never torn
// down, so no model outlives the library's globals at exit).
template <typename Model, typename... Arguments>
std::shared_ptr<const Model> built_once(std::shared_ptr<const Model>& built, const Arguments&... arguments) {
  std::lock_guard<std::mutex> hold(building());
  if (built) return built;
  auto model = std::make_shared<const Model>(arguments...);
  // Tesseract reads on its caller's thread alone, within any bound; the bound is
  // still read, after a missing model is reported, so a malformed value fails this
  // build like the first engine's.
  (void)ocr_threads();
  built = std::move(model);
  return built;
}

namespace fs = std::filesystem;

}  // namespace

std::string_view word_model_name(WordModel model) {
  return model == WordModel::kPinnedBestInt ? "eng_4.0.0_best_int" : "eng_system_fast";
}

WordEngine::WordEngine(const std::optional<fs::path>& datapath, int page_segmentation, double scale)
    : model_(WordModel::kSystemFast), page_segmentation_(page_segmentation), scale_(scale) {
  if (!(scale > 0.0)) throw InvalidValue("the word engine's scale must be above 0");
  const std::optional<fs::path> folder = datapath ? datapath : default_word_datapath();
  if (folder && *folder == pinned_tessdata_dir() && holds_model(*folder, kWordLanguage)) model_ = WordModel::kPinnedBestInt;
  api_ = std::make_unique<ocr_internal::TesseractApi>("eng", tesseract::OEM_LSTM_ONLY, folder);
}

WordEngine::~WordEngine() = default;

fs::path WordEngine::datapath() const { return api_->datapath(); }

std::vector<PixelBox> WordEngine::read(const cv::Mat& image) const {
  opencv_on_callers_thread();
  if (image.empty()) return {};
  log_event(spdlog::level::info, "cobblewhistle.engine", "word_engine_page",
            {{"model", LogId(word_model_name(model_))}, {"page_segmentation", page_segmentation_}});
  // Rules are found at the page's own resolution, where a run's length is measured.
  const cv::Mat page = without_rules(image);
  cv::Mat scaled;
  if (scale_ == 1.0) {
    scaled = page;
  } else {
    cv::resize(page, scaled, cv::Size(), scale_, scale_, cv::INTER_CUBIC);
  }
  return api_->use(scaled, [this](tesseract::TessBaseAPI& api) {
    std::vector<PixelBox> words;
    api.SetPageSegMode(static_cast<tesseract::PageSegMode>(page_segmentation_));
    // A failed recognition is no empty page: nothing is answered for the image.
    if (api.Recognize(nullptr) != 0) throw Error("the word engine could not read the image");
    std::unique_ptr<tesseract::ResultIterator> word(api.GetIterator());
    if (!word) return words;
    constexpr tesseract::PageIteratorLevel kWord = tesseract::RIL_WORD;
    do {
      const std::unique_ptr<char[]> raw(word->GetUTF8Text(kWord));
      std::string text = raw ? std::string(raw.get()) : std::string();
      if (!visible(text)) continue;
      int left = 0;
      int top = 0;
      int right = 0;
      int bottom = 0;
      if (!word->BoundingBox(kWord, &left, &top, &right, &bottom)) continue;
      words.push_back(PixelBox{.xs = {left / scale_, right / scale_},
                               .ys = {top / scale_, bottom / scale_},
                               .text = std::move(text),
                               .confidence = std::clamp(word->Confidence(kWord) / 100.0, 0.0, 1.0)});
    } while (word->Next(kWord));
    return words;
  });
}

OrientationModel::OrientationModel(const std::optional<std::filesystem::path>& datapath)
    : api_(std::make_unique<ocr_internal::TesseractApi>("osd", tesseract::OEM_TESSERACT_ONLY, datapath)) {}

OrientationModel::~OrientationModel() = default;

std::filesystem::path OrientationModel::datapath() const { return api_->datapath(); }

Orientation OrientationModel::classify(const cv::Mat& image) const {
  opencv_on_callers_thread();
  if (image.empty()) return Orientation{.angle = 0, .confidence = 0};
  const Orientation seen = view(image);
  if (static_cast<long long>(seen.angle) != UPSIDE_DOWN) return seen;
  // Tesseract's orientation score on a page of capitals and figures, most of them
  // the same or another glyph when turned, can call an upright page upside down at
  // a margin a really turned page scores. A page that is upside down is upright
  // once turned, so the turned page must be called upright too, and the answer is
  // only as sure as the less sure of the two calls.
  cv::Mat turned;
  cv::rotate(image, turned, cv::ROTATE_180);
  const Orientation check = view(turned);
  if (static_cast<long long>(check.angle) != 0) return Orientation{.angle = seen.angle, .confidence = 0};
  return Orientation{.angle = seen.angle, .confidence = std::min(seen.confidence, check.confidence)};
}

Orientation OrientationModel::view(const cv::Mat& image) const {
  return api_->use(image, [](tesseract::TessBaseAPI& api) {
    api.SetPageSegMode(tesseract::PSM_OSD_ONLY);
    int degrees = 0;
    float margin = 0;
    const char* script = nullptr;
    float script_confidence = 0;
    if (!api.DetectOrientationScript(&degrees, &margin, &script, &script_confidence)) {
      return Orientation{.angle = 0, .confidence = 0};
    }
    return Orientation{.angle = static_cast<double>(degrees), .confidence = orientation_confidence(margin)};
  });
}

double orientation_confidence(double log_odds_margin) { return 1.0 / (1.0 + std::exp(-log_odds_margin)); }

std::shared_ptr<const WordEngine> second_engine() {
  static auto* built = new std::shared_ptr<const WordEngine>;
  return built_once(*built);
}

std::shared_ptr<const WordEngine> close_read_engine() {
  static auto* built = new std::shared_ptr<const WordEngine>;
  return built_once(*built, close_read_datapath(), kCloseReadPageSegmentation, kCloseReadScale);
}

std::shared_ptr<const OrientationModel> orientation_model() {
  static auto* built = new std::shared_ptr<const OrientationModel>;
  return built_once(*built);
}

}  // namespace cw
