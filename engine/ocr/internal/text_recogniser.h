#pragma once
// Text-line recognition: a CTC model read greedily over the character list.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ocr/internal/onnx_model.h"
#include "engine/ocr/rapid_ocr.h"

namespace cw::ocr_internal {

struct RecognisedLine {
  std::string text;
  float score;
};

// The classes of the model: the blank, one per line of the key file, then a space.
// Throws IoError when the file cannot be read.
std::vector<std::string> load_characters(const std::filesystem::path& keys_file);

// The threads that readers of one model may start beside their own, shared by all
// of them, so readers at once together stay within the number.
class HelperThreads {
 public:
  explicit HelperThreads(int count) : free_(std::max(count, 0)) {}
  // Up to `wanted`; fewer, or none, while other readers hold them.
  int take(int wanted);
  void give_back(int count) { free_ += count; }

 private:
  std::atomic<int> free_;
};

// One reading per crop, in the crops' order, each crop's levels as `contrast` says.
// Crops are read in batches of six, sorted by their aspect ratio, each resized to a
// height of 48. The caller's thread reads batches, and so do the helper threads it
// can take, each a whole batch at a time. A batch's reading depends only on its
// crops, so the lines are the same however many threads read them. The first error
// of any batch is rethrown once every thread has stopped.
std::vector<RecognisedLine> recognise_lines(const OnnxModel& model, const std::vector<std::string>& characters,
                                            const std::vector<cv::Mat>& crops, float space_weight,
                                            HelperThreads* helpers = nullptr,
                                            LineContrast contrast = LineContrast::kAsScanned);

// The crop's own ink brought to black and its own paper to white, each level the mean
// of the pixels on its side of the crop's Otsu threshold (LineContrast::kInkToBlack); a
// crop without two levels further apart than the paper's own grain is left as it is.
cv::Mat with_ink_black(const cv::Mat& crop);

// Greedy CTC decoding of one sequence of class probabilities (`steps` x `classes`):
// a step the blank wins becomes a space where the space class (the last of
// `characters`), weighted by `space_weight`, beats the blank; no other class is
// ever replaced. Repeats collapse, blanks drop, trailing spaces drop. The score is
// the mean winning probability of the characters kept (a space the weight made is
// left out of it), 0 when none was. A line that starts with "$" or a digit gets
// back a leading "-" where the minus class reached 0.1 in a step before its first
// character: a thin printed minus the blank outweighed (the score is unchanged).
RecognisedLine decode_ctc(const float* probabilities, int steps, int classes, const std::vector<std::string>& characters,
                          float space_weight = kSpaceWeight);

}  // namespace cw::ocr_internal
