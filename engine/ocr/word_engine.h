#pragma once
// The second OCR engine ("onnxtr"): Tesseract's LSTM recogniser read word by
// word, and its orientation-and-script detection as the page-orientation
// classifier. Both are independent of the first engine: nothing here falls back
// to it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ocr/rapid_ocr.h"

namespace cw {

namespace ocr_internal {
class TesseractApi;
}

// The architecture the word engine's pipeline is described by; Tesseract's
// LSTM model stands in for both stages.
inline constexpr std::string_view ONNXTR_DETECTION = "fast_base";
inline constexpr std::string_view ONNXTR_RECOGNITION = "crnn_vgg16_bn";

std::string_view word_model_name(WordModel model);


class WordEngine {
 public:
  // `datapath` none: the default model's (Tesseract's own tessdata search for the
  // system's, the pinned folder for the pinned one where it holds the model).
  // `page_segmentation` is a Tesseract page segmentation mode and `scale` the factor
  // a page is brought up by (above 0); only the accuracy bench sets others. Throws
  // OcrUnavailable "onnxtr is not installed" when the English model cannot be loaded.
  explicit WordEngine(const std::optional<std::filesystem::path>& datapath = std::nullopt,
                      int page_segmentation = kWordPageSegmentation, double scale = kWordScale);

  // Which model reads: the pinned one when the folder read from is the pinned one.
  WordModel model() const { return model_; }
  // The folder the model was loaded from.
  std::filesystem::path datapath() const;
  ~WordEngine();
  WordEngine(const WordEngine&) = delete;
  WordEngine& operator=(const WordEngine&) = delete;

  // One box per word of an 8-bit RGB image, read with its table rules painted out
  // (without_rules), block by block, line by line, in reading order: two opposite corners in pixels, the word's text and its
  // confidence in 0..1. Words without any visible character (what a ruling line
  // yields) are left out.
  std::vector<PixelBox> read(const cv::Mat& image) const;

 private:
  WordModel model_;
  int page_segmentation_;
  double scale_;
  std::unique_ptr<ocr_internal::TesseractApi> api_;
};

// The classifier's answer for one page: the clockwise turn that makes its text
// upright, in degrees, and a confidence in 0..1.
struct Orientation {
  double angle;
  double confidence;
};

class OrientationModel {
 public:
  // As WordEngine, for the orientation-and-script model.
  explicit OrientationModel(const std::optional<std::filesystem::path>& datapath = std::nullopt);
  ~OrientationModel();
  OrientationModel(const OrientationModel&) = delete;
  OrientationModel& operator=(const OrientationModel&) = delete;

  // The folder the model was loaded from.
  std::filesystem::path datapath() const;

  // Angle 0 at confidence 0 for a page with too little text to judge. An upside-down
  // answer is checked on the page turned, which must then read upright; confidence 0
  // when it does not.
  Orientation classify(const cv::Mat& image) const;

 private:
  // One call of Tesseract's orientation detection on the image as it is.
  Orientation view(const cv::Mat& image) const;

  std::unique_ptr<ocr_internal::TesseractApi> api_;
};

// Tesseract's orientation confidence is the margin, in natural-log units, by
// which the summed per-character log-probabilities of the best orientation beat
// those of the runner-up: a log-odds. The logistic function turns it into the
// probability of the best orientation against the runner-up, so the 0.9 bar is
// a margin of ln 9 (about 2.2). Negative or zero margins give at most 0.5.
double orientation_confidence(double log_odds_margin);

// The process's word engine and orientation classifier, each built at its first
// use and shared afterwards. A missing model throws OcrUnavailable; then the
// thread bound is read, so a malformed bound throws InvalidValue. A failed build
// leaves nothing behind and is tried again, reading the environment again.
std::shared_ptr<const WordEngine> second_engine();
// The word engine that reads a close region (one word and a little paper) as one
// block of text, with the close reads' model and scale; an instance of its own, so a
// close read never waits on a page read.
std::shared_ptr<const WordEngine> close_read_engine();
std::shared_ptr<const OrientationModel> orientation_model();

}  // namespace cw
