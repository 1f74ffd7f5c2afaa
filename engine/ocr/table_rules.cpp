#include "engine/ocr/table_rules.h"

#include <array>

#include <opencv2/imgproc.hpp>

namespace cw {
namespace {

// The ink of `ink` in straight runs of kRuleRun pixels along `run`, less what also
// runs kRuleThickness pixels across it.
cv::Mat thin_runs(const cv::Mat& ink, const cv::Size& run, const cv::Size& across) {
  cv::Mat runs;
  cv::morphologyEx(ink, runs, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, run));
  cv::Mat thick;
  cv::morphologyEx(runs, thick, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, across));
  return runs & ~thick;
}

// The median of each channel over the pixels `paper` marks.
cv::Scalar paper_tone(const cv::Mat& image, const cv::Mat& paper) {
  std::array<std::array<long long, 256>, 3> counts{};
  long long total = 0;
  for (int y = 0; y < image.rows; ++y) {
    const cv::Vec3b* row = image.ptr<cv::Vec3b>(y);
    const unsigned char* marked = paper.ptr<unsigned char>(y);
    for (int x = 0; x < image.cols; ++x) {
      if (marked[x] == 0) continue;
      for (int channel = 0; channel < 3; ++channel) ++counts[channel][row[x][channel]];
      ++total;
    }
  }
  cv::Scalar tone(255, 255, 255);
  if (total == 0) return tone;
  for (int channel = 0; channel < 3; ++channel) {
    long long seen = 0;
    for (int value = 0; value < 256; ++value) {
      seen += counts[channel][value];
      if (2 * seen >= total) {
        tone[channel] = value;
        break;
      }
    }
  }
  return tone;
}

}  // namespace

cv::Mat without_rules(const cv::Mat& image) {
  cv::Mat out = image.clone();
  if (image.empty() || image.type() != CV_8UC3) return out;
  cv::Mat grey;
  cv::cvtColor(image, grey, cv::COLOR_RGB2GRAY);
  cv::Mat ink;
  cv::threshold(grey, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
  const cv::Mat rules = thin_runs(ink, cv::Size(kRuleRun, 1), cv::Size(1, kRuleThickness)) |
                        thin_runs(ink, cv::Size(1, kRuleRun), cv::Size(kRuleThickness, 1));
  if (cv::countNonZero(rules) == 0) return out;
  // The blur's grey fringe beside a rule is read as marks too.
  cv::Mat painted;
  cv::dilate(rules, painted, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
  out.setTo(paper_tone(image, ~ink), painted);
  return out;
}

}  // namespace cw
