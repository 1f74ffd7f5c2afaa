#include "engine/ocr/internal/text_detector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <opencv2/imgproc.hpp>
#include <polyclipping/clipper.hpp>

#include "engine/core/errors.h"

namespace cw::ocr_internal {
namespace {

// How many times its text's height blank paper must run inside a box to part two cells.
// A blank between words of one cell is under half the height. Two cells whose ink runs
// at least half a height wide each part at a narrower blank: captions set a little over
// a height and a half apart still part under a worn scan's blur, which narrows the
// blank between them by a pixel or two a side, while a sliver of the next box's ink
// that the detector's margin takes in stays with the cell it lies beside.
constexpr double kCellGapHeights = 2.0;
constexpr double kWideCellGapHeights = 1.5;
constexpr double kWideCellHeights = 0.5;
// Two boxes of one line are one cell where the gap between them is under this share
// of the shorter box's height: the blank of a word space between detector margins.
constexpr float kJoinGapHeights = 0.3F;
constexpr float kJoinLineOverlap = 0.5F;
// How far past its right end a box may be carried over ink it cuts or a mark it left
// out, and the paper it keeps after that ink, as shares of its height: a trailing stop
// or comma is narrower than half a height, and the detector leaves about a tenth of a
// height of paper after a line's last glyph (the mark it left out begins within that).
constexpr float kCutInkReachHeights = 0.5F;
constexpr float kCutInkMarginHeights = 0.1F;

// Python's round: halves go to the even neighbour.
double round_half_even(double value) { return std::nearbyint(value); }

struct MiniBox {
  Quad corners;
  float short_side;
};

// The rotated rectangle of least area around the points, corners ordered as the
// DB post-processing expects.
MiniBox mini_box(const std::vector<cv::Point2f>& points) {
  const cv::RotatedRect rect = cv::minAreaRect(points);
  std::array<cv::Point2f, 4> corners;
  rect.points(corners.data());
  std::stable_sort(corners.begin(), corners.end(), [](const cv::Point2f& a, const cv::Point2f& b) { return a.x < b.x; });
  int first = 0, second = 2, third = 3, fourth = 1;
  if (corners[1].y > corners[0].y) {
    first = 0;
    fourth = 1;
  } else {
    first = 1;
    fourth = 0;
  }
  if (corners[3].y > corners[2].y) {
    second = 2;
    third = 3;
  } else {
    second = 3;
    third = 2;
  }
  return MiniBox{.corners = {corners[first], corners[second], corners[third], corners[fourth]},
                 .short_side = std::min(rect.size.width, rect.size.height)};
}

// The mean probability inside the box.
double box_score(const cv::Mat& probability, const Quad& box) {
  const int width = probability.cols;
  const int height = probability.rows;
  float min_x = box[0].x, max_x = box[0].x, min_y = box[0].y, max_y = box[0].y;
  for (const cv::Point2f& p : box) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  const int x_min = std::clamp(static_cast<int>(std::floor(min_x)), 0, width - 1);
  const int x_max = std::clamp(static_cast<int>(std::ceil(max_x)), 0, width - 1);
  const int y_min = std::clamp(static_cast<int>(std::floor(min_y)), 0, height - 1);
  const int y_max = std::clamp(static_cast<int>(std::ceil(max_y)), 0, height - 1);
  cv::Mat mask = cv::Mat::zeros(y_max - y_min + 1, x_max - x_min + 1, CV_8UC1);
  std::vector<cv::Point> polygon;
  for (const cv::Point2f& p : box) {
    polygon.emplace_back(static_cast<int>(p.x - static_cast<float>(x_min)), static_cast<int>(p.y - static_cast<float>(y_min)));
  }
  cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(1));
  return cv::mean(probability(cv::Range(y_min, y_max + 1), cv::Range(x_min, x_max + 1)), mask)[0];
}

// Grows the box by area x ratio / perimeter with round joins, on the integer grid
// the clipping library works on (coordinates truncated, as pyclipper does).
std::vector<cv::Point2f> unclip(const Quad& box, float ratio) {
  double area = 0.0;
  double perimeter = 0.0;
  for (std::size_t i = 0; i < box.size(); ++i) {
    const cv::Point2f& a = box[i];
    const cv::Point2f& b = box[(i + 1) % box.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    perimeter += std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
  }
  area = std::abs(area) / 2.0;
  std::vector<cv::Point2f> grown;
  if (perimeter <= 0.0) return grown;
  const double distance = area * ratio / perimeter;
  ClipperLib::Path path;
  for (const cv::Point2f& p : box) {
    path.emplace_back(static_cast<ClipperLib::cInt>(p.x), static_cast<ClipperLib::cInt>(p.y));
  }
  ClipperLib::ClipperOffset offset(2.0, 0.25);
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths solution;
  offset.Execute(solution, distance);
  for (const ClipperLib::Path& ring : solution) {
    for (const ClipperLib::IntPoint& p : ring) grown.emplace_back(static_cast<float>(p.X), static_cast<float>(p.Y));
  }
  return grown;
}

// Reading order: by top edge then left edge, with boxes whose tops lie within 10
// pixels treated as one line and ordered left to right.
void sort_reading_order(std::vector<Quad>& boxes) {
  std::stable_sort(boxes.begin(), boxes.end(), [](const Quad& a, const Quad& b) {
    return a[0].y != b[0].y ? a[0].y < b[0].y : a[0].x < b[0].x;
  });
  for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j-- > 0;) {
      if (std::abs(boxes[j + 1][0].y - boxes[j][0].y) < 10 && boxes[j + 1][0].x < boxes[j][0].x) {
        std::swap(boxes[j], boxes[j + 1]);
      } else {
        break;
      }
    }
  }
}

int rounded_to_32(int side) { return static_cast<int>(round_half_even(side / 32.0) * 32); }

// Band edges fall on the model's coarsest grid, so a band's cells are the page's own cells.
int rounded_down_to_32(int rows) { return rows / 32 * 32; }

int band_count(int height, const DetectionSettings& settings) {
  if (settings.band_rows <= 0 || height <= settings.band_rows) return 1;
  return (height + settings.band_rows - 1) / settings.band_rows;
}

cv::Point2f between(const cv::Point2f& a, const cv::Point2f& b, float t) { return a + (b - a) * t; }

struct Extent {
  float left;
  float top;
  float right;
  float bottom;
};

Extent extent_of(const Quad& box) {
  Extent extent{.left = box[0].x, .top = box[0].y, .right = box[0].x, .bottom = box[0].y};
  for (const cv::Point2f& p : box) {
    extent.left = std::min(extent.left, p.x);
    extent.top = std::min(extent.top, p.y);
    extent.right = std::max(extent.right, p.x);
    extent.bottom = std::max(extent.bottom, p.y);
  }
  return extent;
}

bool joins(const Extent& a, const Extent& b) {
  const float shorter = std::min(a.bottom - a.top, b.bottom - b.top);
  if (shorter <= 0) return false;
  const float overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  if (overlap < kJoinLineOverlap * shorter) return false;
  const float gap = std::max(a.left, b.left) - std::min(a.right, b.right);
  return gap < kJoinGapHeights * shorter;
}

// The smallest turned rectangle holding both boxes, on whole pixels inside the image.
Quad joined(const Quad& a, const Quad& b, int width, int height) {
  std::vector<cv::Point2f> points(a.begin(), a.end());
  points.insert(points.end(), b.begin(), b.end());
  std::array<cv::Point2f, 4> corners;
  cv::minAreaRect(points).points(corners.data());
  for (cv::Point2f& p : corners) {
    p.x = std::clamp(std::round(p.x), 0.0F, static_cast<float>(width - 1));
    p.y = std::clamp(std::round(p.y), 0.0F, static_cast<float>(height - 1));
  }
  return clockwise(corners);
}

}  // namespace

std::vector<Quad> join_same_line(const std::vector<Quad>& boxes, int width, int height) {
  std::vector<std::size_t> order(boxes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return extent_of(boxes[a]).left < extent_of(boxes[b]).left; });
  std::vector<Quad> lines;
  for (const std::size_t index : order) {
    const Quad& box = boxes[index];
    const Extent own = extent_of(box);
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const Quad& open) { return joins(extent_of(open), own); });
    if (line == lines.end()) {
      lines.push_back(box);
    } else {
      *line = joined(*line, box, width, height);
    }
  }
  return lines;
}

std::vector<Quad> split_at_blank_paper(const cv::Mat& image, const Quad& box) {
  const cv::Rect bounds = cv::boundingRect(std::vector<cv::Point2f>(box.begin(), box.end())) &
                          cv::Rect(0, 0, image.cols, image.rows);
  if (bounds.width < 8 || bounds.height < 8) return {box};
  cv::Mat gray;
  cv::cvtColor(image(bounds), gray, cv::COLOR_RGB2GRAY);
  cv::Mat ink;
  cv::threshold(gray, ink, 0, 1, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
  cv::Mat columns;
  cv::Mat rows;
  cv::reduce(ink, columns, 0, cv::REDUCE_SUM, CV_32S);
  cv::reduce(ink, rows, 1, cv::REDUCE_SUM, CV_32S);
  int text_height = 0;
  for (int y = 0; y < rows.rows; ++y) text_height += rows.at<int>(y, 0) >= 2 ? 1 : 0;
  if (text_height < 4) return {box};
  const int widest_gap = static_cast<int>(kCellGapHeights * text_height);
  const int wide_cells_gap = static_cast<int>(kWideCellGapHeights * text_height);
  const double wide_cell = kWideCellHeights * text_height;
  // Runs of columns with ink, in order, parted at the narrower blank first.
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < columns.cols; ++x) {
    if (columns.at<int>(0, x) == 0) continue;
    if (!runs.empty() && x - runs.back().second - 1 < wide_cells_gap) {
      runs.back().second = x;
    } else {
      runs.emplace_back(x, x);
    }
  }
  // Then joined again where that blank is under the wider one and either side is narrow.
  const auto narrow = [&](const std::pair<int, int>& run) { return run.second - run.first + 1 < wide_cell; };
  std::vector<std::pair<int, int>> parted;
  for (const std::pair<int, int>& run : runs) {
    if (!parted.empty() && run.first - parted.back().second - 1 < widest_gap && (narrow(parted.back()) || narrow(run))) {
      parted.back().second = run.second;
    } else {
      parted.push_back(run);
    }
  }
  runs = std::move(parted);
  if (runs.size() < 2) return {box};
  // Each cell keeps the margin the detector gave the box's first text, at most the
  // text's height and half the blank it is parted at, so no cell reaches into the next.
  const int margin = std::min(runs.front().first, text_height);
  const auto half_blank = [&](std::size_t after) { return (runs[after + 1].first - runs[after].second - 1) / 2; };
  std::vector<Quad> cells;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const int left = i == 0 ? 0 : runs[i].first - std::min(margin, half_blank(i - 1));
    const int right = i + 1 == runs.size() ? bounds.width : runs[i].second + 1 + std::min(margin, half_blank(i));
    const float from = static_cast<float>(left) / static_cast<float>(bounds.width);
    const float to = static_cast<float>(right) / static_cast<float>(bounds.width);
    cells.push_back({between(box[0], box[1], from), between(box[0], box[1], to), between(box[3], box[2], to),
                     between(box[3], box[2], from)});
  }
  return cells;
}

Quad carried_over_cut_ink(const cv::Mat& image, const Quad& box, const std::vector<Quad>& others) {
  const cv::Point2f along = box[1] - box[0];
  const float length = static_cast<float>(cv::norm(along));
  const float height = static_cast<float>(cv::norm(box[3] - box[0]));
  const int width = static_cast<int>(length);
  const int rows = static_cast<int>(height);
  if (width < 2 || rows < 4 || image.empty()) return box;
  const Extent own = extent_of(box);
  float reach = kCutInkReachHeights * height;
  for (const Quad& other : others) {
    const Extent near = extent_of(other);
    if (other == box || near.left < own.right - 1) continue;
    if (std::min(own.bottom, near.bottom) - std::max(own.top, near.top) <= 0) continue;
    reach = std::min(reach, near.left - own.right - 1);
  }
  const int extra = static_cast<int>(reach);
  if (extra < 1) return box;
  // The box and the room after it, straightened along the box's own line.
  const cv::Point2f unit = along / length;
  const std::array<cv::Point2f, 4> source = {box[0], box[1] + unit * static_cast<float>(extra),
                                             box[2] + unit * static_cast<float>(extra), box[3]};
  const std::array<cv::Point2f, 4> target = {cv::Point2f(0, 0), cv::Point2f(static_cast<float>(width + extra), 0),
                                             cv::Point2f(static_cast<float>(width + extra), static_cast<float>(rows)),
                                             cv::Point2f(0, static_cast<float>(rows))};
  cv::Mat strip;
  cv::warpPerspective(image, strip, cv::getPerspectiveTransform(source.data(), target.data()),
                      cv::Size(width + extra, rows), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(255));
  cv::Mat gray;
  cv::cvtColor(strip, gray, cv::COLOR_RGB2GRAY);
  cv::Mat ink;
  const double threshold =
      cv::threshold(gray(cv::Rect(0, 0, width, rows)), ink, 0, 1, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
  // The rows the box's own text takes up.
  cv::Mat row_ink;
  cv::reduce(ink, row_ink, 1, cv::REDUCE_SUM, CV_32S);
  int text_top = rows;
  int text_bottom = -1;
  for (int y = 0; y < rows; ++y) {
    if (row_ink.at<int>(y, 0) == 0) continue;
    text_top = std::min(text_top, y);
    text_bottom = y;
  }
  if (text_bottom < text_top) return box;
  const int middle = (text_top + text_bottom + 1) / 2;
  // The rows of a column that hold ink, top and bottom; none when it is blank.
  const auto inked = [&](int column) -> std::optional<std::pair<int, int>> {
    std::optional<std::pair<int, int>> found;
    for (int y = 0; y < rows; ++y) {
      if (gray.at<unsigned char>(y, column) > threshold) continue;
      if (!found) found = std::pair<int, int>(y, y);
      found->second = y;
    }
    return found;
  };
  const int margin = std::max(1, static_cast<int>(kCutInkMarginHeights * height));
  int start = width - 1;
  bool cut = inked(start).has_value();
  if (!cut) {
    // Ink beginning closer after the box than the paper the detector leaves after a
    // glyph is a mark it left out: taken only where it is a mark at the foot of the line
    // (a full stop, a comma), never a rule or the next cell's figure.
    start = width;
    while (start < width + std::min(margin, extra) && !inked(start)) ++start;
    if (start == width + std::min(margin, extra)) return box;
  }
  int end = start;
  int mark_top = rows;
  while (end < width + extra) {
    const std::optional<std::pair<int, int>> column = inked(end);
    if (!column) break;
    if (end >= width) mark_top = std::min(mark_top, column->first);
    ++end;
  }
  // Ink running on to the limit is not a glyph the box cut short: the box stays.
  if (end == width + extra || end <= width) return box;
  if (!cut && mark_top < middle) return box;
  const float by = std::min(static_cast<float>(end - width) + kCutInkMarginHeights * height, static_cast<float>(extra));
  return {box[0], box[1] + unit * by, box[2] + unit * by, box[3]};
}

Quad clockwise(const Quad& points) {
  Quad by_x = points;
  std::stable_sort(by_x.begin(), by_x.end(), [](const cv::Point2f& a, const cv::Point2f& b) { return a.x < b.x; });
  auto by_y = [](const cv::Point2f& a, const cv::Point2f& b) { return a.y < b.y; };
  std::array<cv::Point2f, 2> left = {by_x[0], by_x[1]};
  std::array<cv::Point2f, 2> right = {by_x[2], by_x[3]};
  std::stable_sort(left.begin(), left.end(), by_y);
  std::stable_sort(right.begin(), right.end(), by_y);
  return {left[0], right[0], right[1], left[1]};
}

std::vector<Quad> boxes_from_probability(const cv::Mat& probability, int dest_width, int dest_height,
                                         const DetectionSettings& settings) {
  cv::Mat bitmap;
  cv::compare(probability, settings.threshold, bitmap, cv::CMP_GT);  // 255 where text
  cv::dilate(bitmap, bitmap, cv::Mat::ones(2, 2, CV_8UC1));
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(bitmap, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
  const int width = probability.cols;
  const int height = probability.rows;
  std::vector<Quad> boxes;
  const std::size_t candidates = std::min(contours.size(), static_cast<std::size_t>(settings.max_candidates));
  for (std::size_t index = 0; index < candidates; ++index) {
    std::vector<cv::Point2f> contour(contours[index].begin(), contours[index].end());
    const MiniBox found = mini_box(contour);
    if (found.short_side < settings.min_size) continue;
    if (box_score(probability, found.corners) < settings.box_threshold) continue;
    const std::vector<cv::Point2f> grown = unclip(found.corners, settings.unclip_ratio);
    if (grown.empty()) continue;
    const MiniBox expanded = mini_box(grown);
    if (expanded.short_side < settings.min_size + 2) continue;
    Quad box = expanded.corners;
    for (cv::Point2f& p : box) {
      p.x = static_cast<float>(std::clamp(round_half_even(p.x / static_cast<double>(width) * dest_width), 0.0,
                                          static_cast<double>(dest_width)));
      p.y = static_cast<float>(std::clamp(round_half_even(p.y / static_cast<double>(height) * dest_height), 0.0,
                                          static_cast<double>(dest_height)));
    }
    boxes.push_back(box);
  }
  return boxes;
}

cv::Mat probability_map(const OnnxModel& model, cv::Mat normalised, const DetectionSettings& settings) {
  const int height = normalised.rows;
  const int width = normalised.cols;
  const int bands = band_count(height, settings);
  cv::Mat probability;
  for (int band = 0; band < bands; ++band) {
    const int core_top = band == 0 ? 0 : rounded_down_to_32(static_cast<int>(static_cast<long long>(height) * band / bands));
    const int core_bottom =
        band + 1 == bands ? height : rounded_down_to_32(static_cast<int>(static_cast<long long>(height) * (band + 1) / bands));
    const int top = std::max(0, core_top - settings.band_overlap);
    const int bottom = std::min(height, core_bottom + settings.band_overlap);
    const int rows = bottom - top;
    std::vector<float> input(static_cast<std::size_t>(3) * rows * width);
    {
      std::vector<cv::Mat> planes;
      for (int channel = 0; channel < 3; ++channel) {
        planes.emplace_back(rows, width, CV_32FC1, input.data() + static_cast<std::size_t>(channel) * rows * width);
      }
      cv::split(normalised(cv::Range(top, bottom), cv::Range::all()), planes);
    }
    // The last band's pixels are all in its input now: tens of megabytes at a page's
    // size, not held beside the run's own largest buffers.
    if (band + 1 == bands) normalised.release();
    const Tensor output = model.run(input, {1, 3, rows, width});
    input = {};
    if (output.shape.size() != 4 || output.shape[2] != rows || output.shape[3] != width) {
      throw Error("the text detector's map does not match its input");
    }
    const cv::Mat map(rows, width, CV_32FC1, const_cast<float*>(output.data.data()));
    if (bands == 1) return map.clone();
    if (probability.empty()) probability.create(height, width, CV_32FC1);
    map(cv::Range(core_top - top, core_bottom - top), cv::Range::all())
        .copyTo(probability(cv::Range(core_top, core_bottom), cv::Range::all()));
  }
  return probability;
}

std::vector<Quad> detect_text(const OnnxModel& model, const cv::Mat& image, const DetectionSettings& settings) {
  const int height = image.rows;
  const int width = image.cols;
  double ratio = 1.0;
  if (std::min(height, width) < settings.limit_side_len) {
    ratio = static_cast<double>(settings.limit_side_len) / (height < width ? height : width);
  }
  const int resized_height = rounded_to_32(static_cast<int>(height * ratio));
  const int resized_width = rounded_to_32(static_cast<int>(width * ratio));
  if (resized_height <= 0 || resized_width <= 0) return {};
  cv::Mat probability;
  {
    // Gone before the boxes are traced: at a page's size these are tens of megabytes.
    cv::Mat resized;
    cv::resize(image, resized, cv::Size(resized_width, resized_height));
    cv::Mat normalised;
    resized.convertTo(normalised, CV_32FC3, 2.0 / 255.0, -1.0);  // (x / 255 - 0.5) / 0.5
    resized.release();
    probability = probability_map(model, std::move(normalised), settings);
  }

  std::vector<Quad> found_boxes;
  for (const Quad& found : boxes_from_probability(probability, width, height, settings)) {
    Quad box = clockwise(found);
    for (cv::Point2f& p : box) {
      p.x = static_cast<float>(static_cast<int>(std::min(std::max(p.x, 0.0F), static_cast<float>(width - 1))));
      p.y = static_cast<float>(static_cast<int>(std::min(std::max(p.y, 0.0F), static_cast<float>(height - 1))));
    }
    const int rect_width = static_cast<int>(cv::norm(box[0] - box[1]));
    const int rect_height = static_cast<int>(cv::norm(box[0] - box[3]));
    if (rect_width <= 3 || rect_height <= 3) continue;
    found_boxes.push_back(box);
  }
  // Joined before parting: a cell's own blank parts it again, a word's never does.
  std::vector<Quad> cells;
  for (const Quad& line : join_same_line(found_boxes, width, height)) {
    for (const Quad& cell : split_at_blank_paper(image, line)) cells.push_back(cell);
  }
  std::vector<Quad> boxes;
  boxes.reserve(cells.size());
  for (const Quad& cell : cells) boxes.push_back(carried_over_cut_ink(image, cell, cells));
  sort_reading_order(boxes);
  return boxes;
}

}  // namespace cw::ocr_internal
