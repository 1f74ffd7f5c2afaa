#pragma once
// Text-line recognition: a CTC model read greedily over the character list.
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

// One reading per crop, in the crops' order. Crops are read in batches of six,
// sorted by their aspect ratio, each resized to a height of 48.
std::vector<RecognisedLine> recognise_lines(const OnnxModel& model, const std::vector<std::string>& characters,
                                            const std::vector<cv::Mat>& crops, float space_weight);

// Greedy CTC decoding of one sequence of class probabilities (`steps` x `classes`):
// a step the blank wins becomes a space where the space class (the last of
// `characters`), weighted by `space_weight`, beats the blank; no other class is
// ever replaced. Repeats collapse, blanks drop, trailing spaces drop. The score is
// the mean winning probability of the characters kept (a space the weight made is
// left out of it), 0 when none was.
RecognisedLine decode_ctc(const float* probabilities, int steps, int classes, const std::vector<std::string>& characters,
                          float space_weight = kSpaceWeight);

}  // namespace cw::ocr_internal
