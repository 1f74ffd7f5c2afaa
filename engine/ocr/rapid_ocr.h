#pragma once
// The first OCR engine ("rapidocr"): a text-line pipeline of detection and CTC
// recognition on ONNX Runtime, with its own default configuration. The pipeline's
// direction classifier is installed with it but never run: lines are not turned.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ocr/engine_settings.h"
#include "engine/ocr/engine_signature.h"
#include "engine/ocr/region_reading.h"

namespace cw {

namespace ocr_internal {
class HelperThreads;
class OnnxModel;
}

// One recognised box in the pixels of the image read: x rightward from the left
// edge, y downward from the top edge, its outline's corners in order.
struct PixelBox {
  std::vector<double> xs;
  std::vector<double> ys;
  std::string text;
  double confidence;
};


// How a line's pixels reach the recogniser. Faint print (a printer low on toner, a pale
// scan) reaches it as grey on grey, where strokes set close together run into one glyph
// ("forward" read as "fonward") at every resolution the scan is drawn at.
// A word cut out with a little paper around it (a close read) holds one ink and one
// paper, so there the crop's own ink is brought to black and its paper to white; a whole
// page's lines are read as scanned, since a line may cross a tint or a rule whose grey
// would be taken for its ink.
enum class LineContrast : int { kAsScanned = 0, kInkToBlack = 1 };

// What the first engine's detector found on an image: the image as the detector
// was given it (resized and padded), the line outlines in its pixels, and how they
// map back to the pixels of the image read.
struct DetectedLines {
  cv::Mat prepared;
  std::vector<std::array<cv::Point2f, 4>> outlines;
  double ratio_w = 1.0;
  double ratio_h = 1.0;
  int padding_top = 0;
  int source_width = 0;
  int source_height = 0;
};

// The first engine's recogniser alone, with its character list: what reads a line
// whose place is known, with no detection. Shared by the engine and by readers of
// known places, so the model is loaded once.
class LineRecogniser {
 public:
  // Throws as RapidOcr does for a missing file. `threads` as RapidOcr's.
  LineRecogniser(const std::filesystem::path& models, int threads, float space_weight = kSpaceWeight);
  ~LineRecogniser();
  LineRecogniser(const LineRecogniser&) = delete;
  LineRecogniser& operator=(const LineRecogniser&) = delete;

  // Each 8-bit three-channel crop read as one line, in the crops' order, none dropped.
  std::vector<LineReading> read_lines(const std::vector<cv::Mat>& crops,
                                      LineContrast contrast = LineContrast::kAsScanned) const;

 private:
  std::unique_ptr<ocr_internal::OnnxModel> recogniser_;
  std::vector<std::string> characters_;
  float space_weight_;
  std::unique_ptr<ocr_internal::HelperThreads> line_helpers_;
};

class RapidOcr {
 public:
  // Throws OcrUnavailable "rapidocr is not installed" (the missing file as its
  // nested cause) when a model file is missing; ONNX Runtime's error when a
  // session cannot be made.
  // `threads` bounds the threads of a read: the detector's intra-op threads, and
  // the threads that read a page's lines, shared by every read at once.
  // `space_weight` is the decoding's weight on the space class (see kSpaceWeight);
  // only the accuracy bench sets another.
  RapidOcr(const std::filesystem::path& models, int threads, float space_weight = kSpaceWeight);
  // The same engine over a recogniser already built.
  RapidOcr(const std::filesystem::path& models, int threads, std::shared_ptr<const LineRecogniser> lines);
  ~RapidOcr();
  RapidOcr(const RapidOcr&) = delete;
  RapidOcr& operator=(const RapidOcr&) = delete;

  // The lines of an 8-bit three-channel image, in reading order; lines whose
  // recognition score is below 0.5 are dropped.
  std::vector<PixelBox> read(const cv::Mat& image, LineContrast contrast = LineContrast::kAsScanned) const;
  // The two halves of `read`: the detector's lines, then their recognition.
  DetectedLines detect(const cv::Mat& image) const;
  std::vector<PixelBox> read_detected(const DetectedLines& found,
                                      LineContrast contrast = LineContrast::kAsScanned) const;
  // Each crop read as one line by the recogniser alone (LineRecogniser::read_lines).
  std::vector<LineReading> read_lines(const std::vector<cv::Mat>& crops) const { return lines_->read_lines(crops); }

 private:
  std::unique_ptr<ocr_internal::OnnxModel> detector_;
  std::shared_ptr<const LineRecogniser> lines_;
};

// The process's first engine, built at the first call with the thread bound of
// that moment and shared by every thread afterwards. A failed build leaves
// nothing behind: the next call builds again, reading the environment again.
std::shared_ptr<const RapidOcr> first_engine();
// The process's first engine's recogniser, built at the first call of either and
// shared with it: reading known places never loads the detector.
std::shared_ptr<const LineRecogniser> first_recogniser();

}  // namespace cw
