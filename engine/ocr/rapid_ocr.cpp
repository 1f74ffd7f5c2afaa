#include "engine/ocr/rapid_ocr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>

#include <opencv2/imgproc.hpp>

#include "engine/core/errors.h"
#include "engine/core/regex.h"
#include "engine/ocr/internal/onnx_model.h"
#include "engine/ocr/internal/text_detector.h"
#include "engine/ocr/internal/text_recogniser.h"
#include "engine/ocr/engine_settings.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/opencv_threads.h"
#include "engine/ocr/thread_bound.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

using ocr_internal::OnnxModel;
using ocr_internal::Quad;
using ocr_internal::RunBuffers;

double round_half_even(double value) { return std::nearbyint(value); }
int rounded_to_32(int side) { return static_cast<int>(round_half_even(side / 32.0) * 32); }

// How the image was resized and padded before detection, to map boxes back.
struct Preparation {
  cv::Mat image;
  double ratio_w = 1.0;
  double ratio_h = 1.0;
  int padding_top = 0;
};

// Very large images are brought down to 2000 pixels on the longer side and very
// small ones up to 30 on the shorter; both to multiples of 32.
bool resized_to(const cv::Mat& image, double ratio, Preparation& prepared) {
  const int height = rounded_to_32(static_cast<int>(image.rows * ratio));
  const int width = rounded_to_32(static_cast<int>(image.cols * ratio));
  if (height <= 0 || width <= 0) return false;
  // Ratios compose, so a box maps back through both resizes when both happen.
  prepared.ratio_h *= static_cast<double>(image.rows) / height;
  prepared.ratio_w *= static_cast<double>(image.cols) / width;
  cv::resize(image, prepared.image, cv::Size(width, height));
  return true;
}

std::optional<Preparation> prepare(const cv::Mat& image) {
  Preparation prepared{.image = image};
  if (std::max(image.rows, image.cols) > kMaxSideLen) {
    const double ratio = static_cast<double>(kMaxSideLen) / std::max(image.rows, image.cols);
    if (!resized_to(image, ratio, prepared)) return std::nullopt;
  }
  const cv::Mat current = prepared.image;
  if (std::min(current.rows, current.cols) < kMinSideLen) {
    const double ratio = static_cast<double>(kMinSideLen) / std::min(current.rows, current.cols);
    if (!resized_to(current, ratio, prepared)) return std::nullopt;
  }
  // A short or very wide strip is padded above and below so lines are detected.
  const int height = prepared.image.rows;
  const int width = prepared.image.cols;
  if (height <= kMinHeight || static_cast<double>(width) / height > kWidthHeightRatio) {
    const int new_height = std::max(static_cast<int>(width / kWidthHeightRatio), kMinHeight) * 2;
    prepared.padding_top = std::abs(new_height - height) / 2;
    cv::copyMakeBorder(prepared.image, prepared.image, prepared.padding_top, prepared.padding_top, 0, 0,
                       cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0));
  }
  return prepared;
}

// The line straightened out of the image; a tall crop is turned a quarter left.
cv::Mat crop_line(const cv::Mat& image, const Quad& box) {
  const int width = static_cast<int>(std::max(cv::norm(box[0] - box[1]), cv::norm(box[2] - box[3])));
  const int height = static_cast<int>(std::max(cv::norm(box[0] - box[3]), cv::norm(box[1] - box[2])));
  const std::array<cv::Point2f, 4> target = {cv::Point2f(0, 0), cv::Point2f(static_cast<float>(width), 0),
                                             cv::Point2f(static_cast<float>(width), static_cast<float>(height)),
                                             cv::Point2f(0, static_cast<float>(height))};
  const cv::Mat transform = cv::getPerspectiveTransform(box.data(), target.data());
  cv::Mat crop;
  cv::warpPerspective(image, crop, transform, cv::Size(width, height), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
  if (static_cast<double>(crop.rows) / crop.cols >= 1.5) cv::rotate(crop, crop, cv::ROTATE_90_COUNTERCLOCKWISE);
  return crop;
}

// A money figure alone in its box, as read: where a printed minus before it was lost.
bool bare_figure(const std::string& text) {
  static const Regex figure(R"(\$?\d[\d,]*\.\d\d)");
  return figure.fullmatch(text).has_value();
}

// The box with its left edge moved `by` pixels further left along its own line.
Quad widened_left(const Quad& box, float by) {
  const cv::Point2f along = box[1] - box[0];
  const float length = static_cast<float>(cv::norm(along));
  if (length <= 0) return box;
  const cv::Point2f step = along * (by / length);
  return {box[0] - step, box[1], box[2], box[3] - step};
}

// A thin minus set tight before a figure ends up at the very edge of the detector's box,
// where the recogniser sees too little of it to keep. Each bare figure's line is read
// once more with half a height more of the page before it, never reaching another box
// of the line; only a reading that is the same figure behind a minus is taken.
void keep_edge_minus(const LineRecogniser& recogniser, const cv::Mat& image, const std::vector<Quad>& boxes,
                     LineContrast contrast, std::vector<LineReading>& lines) {
  std::vector<std::size_t> figures;
  std::vector<cv::Mat> crops;
  for (std::size_t index = 0; index < boxes.size(); ++index) {
    if (lines[index].confidence < kTextScore || !bare_figure(lines[index].text)) continue;
    const Quad& box = boxes[index];
    const float height = static_cast<float>(cv::norm(box[0] - box[3]));
    const float top = std::min(box[0].y, box[1].y);
    const float bottom = std::max(box[2].y, box[3].y);
    const float left = std::min(box[0].x, box[3].x);
    float room = height / 2;
    for (std::size_t other = 0; other < boxes.size(); ++other) {
      if (other == index) continue;
      const Quad& near = boxes[other];
      const float near_right = std::max(near[1].x, near[2].x);
      const float overlap = std::min(bottom, std::max(near[2].y, near[3].y)) - std::max(top, std::min(near[0].y, near[1].y));
      if (overlap > 0 && near_right <= left + 1) room = std::min(room, left - near_right - 1);
    }
    if (room < 1) continue;
    figures.push_back(index);
    crops.push_back(crop_line(image, widened_left(box, room)));
  }
  const std::vector<LineReading> again = recogniser.read_lines(crops, contrast);
  for (std::size_t k = 0; k < figures.size(); ++k) {
    LineReading& line = lines[figures[k]];
    if (again[k].confidence >= kTextScore && again[k].text == "-" + line.text) line.text = again[k].text;
  }
}

fs::path required(const fs::path& models, std::string_view name) {
  fs::path file = models / name;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    try {
      throw IoError("an OCR model file is missing");
    } catch (...) {
      std::throw_with_nested(OcrUnavailable(std::string(ENGINE_RAPIDOCR) + " is not installed"));
    }
  }
  return file;
}

}  // namespace

LineRecogniser::LineRecogniser(const fs::path& models, int threads, float space_weight) : space_weight_(space_weight) {
  const fs::path recognition = required(models, kRecognitionModel);
  const fs::path characters = required(models, kCharacterFile);
  // A batch of six lines is too little work to share among threads: four threads on
  // one batch read a page's lines only 1.5 times as fast as one. So the bound's threads
  // each read whole batches, from a session of one thread: the reader's own thread and
  // helpers beside it, shared by every reader at once as the session's own threads
  // would be. A bound below 1 is the runtime's to size, on one batch at a time.
  recogniser_ = std::make_unique<OnnxModel>(recognition, threads >= 1 ? 1 : threads, RunBuffers::kept);
  line_helpers_ = std::make_unique<ocr_internal::HelperThreads>(std::max(threads, 1) - 1);
  characters_ = ocr_internal::load_characters(characters);
}

LineRecogniser::~LineRecogniser() = default;

std::vector<LineReading> LineRecogniser::read_lines(const std::vector<cv::Mat>& crops, LineContrast contrast) const {
  opencv_on_callers_thread();
  std::vector<LineReading> readings;
  if (crops.empty()) return readings;
  const std::vector<ocr_internal::RecognisedLine> lines =
      ocr_internal::recognise_lines(*recogniser_, characters_, crops, space_weight_, line_helpers_.get(), contrast);
  readings.reserve(lines.size());
  for (const ocr_internal::RecognisedLine& line : lines) {
    readings.push_back(LineReading{.text = line.text, .confidence = line.score});
  }
  return readings;
}

RapidOcr::RapidOcr(const fs::path& models, int threads, std::shared_ptr<const LineRecogniser> lines)
    : lines_(std::move(lines)) {
  const fs::path detection = required(models, kDetectionModel);
  // Part of the installed pipeline, so its absence is reported like the others';
  // recognition never turns lines, so no session is made for it.
  required(models, kDirectionModel);
  // A page's detection maps take hundreds of megabytes once a page; a text line's
  // recognition is small and runs hundreds of times a page.
  detector_ = std::make_unique<OnnxModel>(detection, threads, RunBuffers::given_back);
}

RapidOcr::RapidOcr(const fs::path& models, int threads, float space_weight)
    : RapidOcr(models, threads, [&] {
        // The pipeline's files are all checked before any session is made.
        required(models, kDetectionModel);
        required(models, kDirectionModel);
        return std::make_shared<const LineRecogniser>(models, threads, space_weight);
      }()) {}

RapidOcr::~RapidOcr() = default;

DetectedLines RapidOcr::detect(const cv::Mat& image) const {
  opencv_on_callers_thread();
  DetectedLines found{.source_width = image.cols, .source_height = image.rows};
  if (image.empty()) return found;
  std::optional<Preparation> prepared = prepare(image);
  if (!prepared) return found;
  found.outlines = ocr_internal::detect_text(*detector_, prepared->image);
  found.prepared = std::move(prepared->image);
  found.ratio_w = prepared->ratio_w;
  found.ratio_h = prepared->ratio_h;
  found.padding_top = prepared->padding_top;
  return found;
}

std::vector<PixelBox> RapidOcr::read_detected(const DetectedLines& found, LineContrast contrast) const {
  opencv_on_callers_thread();
  if (found.outlines.empty()) return {};
  std::vector<cv::Mat> crops;
  crops.reserve(found.outlines.size());
  for (const Quad& box : found.outlines) crops.push_back(crop_line(found.prepared, box));
  std::vector<LineReading> lines = lines_->read_lines(crops, contrast);
  keep_edge_minus(*lines_, found.prepared, found.outlines, contrast, lines);

  std::vector<PixelBox> result;
  for (std::size_t index = 0; index < found.outlines.size(); ++index) {
    if (lines[index].confidence < kTextScore) continue;
    PixelBox box{.xs = {}, .ys = {}, .text = lines[index].text, .confidence = lines[index].confidence};
    for (const cv::Point2f& corner : found.outlines[index]) {
      const double x = (corner.x) * found.ratio_w;
      const double y = (corner.y - found.padding_top) * found.ratio_h;
      box.xs.push_back(std::clamp(x, 0.0, static_cast<double>(found.source_width)));
      box.ys.push_back(std::clamp(y, 0.0, static_cast<double>(found.source_height)));
    }
    result.push_back(std::move(box));
  }
  return result;
}

std::vector<PixelBox> RapidOcr::read(const cv::Mat& image, LineContrast contrast) const {
  return read_detected(detect(image), contrast);
}

namespace {

// What both first-use builders share: one lock, and the recogniser once built.
struct FirstBuilt {
  std::mutex building;
  std::shared_ptr<const LineRecogniser> lines;
  std::shared_ptr<const RapidOcr> engine;
};

FirstBuilt& first_built() {
  // Built once and held until the process ends; never torn down, so no session
  // outlives the runtime's environment at exit.
  static FirstBuilt* built = new FirstBuilt;
  return *built;
}

// Under the lock.
std::shared_ptr<const LineRecogniser> recogniser_of(FirstBuilt& built, const fs::path& models) {
  if (!built.lines) built.lines = std::make_shared<const LineRecogniser>(models, ocr_threads());
  return built.lines;
}

}  // namespace

std::shared_ptr<const RapidOcr> first_engine() {
  FirstBuilt& built = first_built();
  std::lock_guard<std::mutex> hold(built.building);
  if (built.engine) return built.engine;
  const fs::path models = models_dir();
  // The model files first: a missing pipeline is reported before the thread
  // bound is read.
  for (std::string_view name : {kDetectionModel, kDirectionModel, kRecognitionModel, kCharacterFile}) {
    required(models, name);
  }
  const int threads = ocr_threads();
  built.engine = std::make_shared<const RapidOcr>(models, threads, recogniser_of(built, models));
  return built.engine;
}

std::shared_ptr<const LineRecogniser> first_recogniser() {
  FirstBuilt& built = first_built();
  std::lock_guard<std::mutex> hold(built.building);
  const fs::path models = models_dir();
  for (std::string_view name : {kRecognitionModel, kCharacterFile}) required(models, name);
  return recogniser_of(built, models);
}

}  // namespace cw
