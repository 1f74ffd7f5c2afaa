#pragma once
// Text-line detection: a DB segmentation model and its post-processing into
// four-corner boxes (top-left, top-right, bottom-right, bottom-left) in the
// pixels of the image given.
#include <array>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ocr/internal/onnx_model.h"

namespace cw::ocr_internal {

using Quad = std::array<cv::Point2f, 4>;

struct DetectionSettings {
  int limit_side_len = 736;  // the shorter side is raised to at least this
  float threshold = 0.3F;    // probability that makes a pixel text
  float box_threshold = 0.5F;
  int max_candidates = 1000;
  float unclip_ratio = 1.6F;
  float min_size = 3.0F;
  // The most rows of the resized input the model reads at once: a taller input is
  // read in horizontal bands of at most this many rows (0: whole), each run with
  // `band_overlap` rows of its neighbours above and below, whose map rows are left
  // to the neighbour that holds them in its middle. Bands hold the model's memory to
  // their share of the page, but its channel weighting averages over what it reads at
  // once, so a band's map differs a little from the page's and some boxes move a few
  // pixels: the engine reads whole pages, and only the scan route bench reads bands.
  int band_rows = 0;
  int band_overlap = 0;
};

// Boxes in reading order (top to bottom, left to right within a line).
std::vector<Quad> detect_text(const OnnxModel& model, const cv::Mat& image, const DetectionSettings& settings = {});

// The model's probability map of a normalised input (32-bit float, three channels),
// read band by band as the settings ask; one value per input pixel. The input is let
// go of before the last band runs, so a caller handing it over holds no copy meanwhile.
cv::Mat probability_map(const OnnxModel& model, cv::Mat normalised, const DetectionSettings& settings = {});

// The DB post-processing alone, on a probability map, with boxes scaled to a
// destination of `dest_width` by `dest_height` pixels (exposed for tests).
std::vector<Quad> boxes_from_probability(const cv::Mat& probability, int dest_width, int dest_height,
                                         const DetectionSettings& settings = {});

// Boxes on one line (overlapping by half the shorter height) joined where the gap
// between them is under 0.3 of that height, or where they overlap: the detector's
// map breaks one printed cell at a narrow blank ("Feb" and "12" of one date, a
// figure and its "CR"), and each piece is then read without the other. The joined
// box is the smallest turned rectangle holding both, on whole pixels within the
// `width` by `height` image. Boxes come back in no particular order.
std::vector<Quad> join_same_line(const std::vector<Quad>& boxes, int width, int height);

// The box parted where the paper under it is blank for at least twice its text's
// height, or one and a half times where the ink on each side runs at least half the
// height wide: the detector's map can bridge two table cells printed a few characters
// apart (two captions of a header line), and those are two cells. The blank between
// words of one cell is a fraction of the text's height and is never cut; a box whose
// text cannot be measured comes back whole. Each part keeps the margin the detector
// left before the box's first ink, at most the text's height and half the blank it is
// parted at.
std::vector<Quad> split_at_blank_paper(const cv::Mat& image, const Quad& box);

// The box carried on past its right end, to where the ink there ends and a little paper
// after it, where that end cuts through ink or a mark at the foot of the line (a full
// stop, a comma) begins closer after it than the paper the detector leaves after a
// glyph; by at most half its height and never into `others` on its line; otherwise the
// box as given. A faint small mark ending a line is weak in the detector's map, so its
// box ends inside the mark or just before it, and the line is read without it. Ink is
// what lies darker than the box's own Otsu threshold.
Quad carried_over_cut_ink(const cv::Mat& image, const Quad& box, const std::vector<Quad>& others);

// Corners ordered top-left, top-right, bottom-right, bottom-left.
Quad clockwise(const Quad& points);

}  // namespace cw::ocr_internal
