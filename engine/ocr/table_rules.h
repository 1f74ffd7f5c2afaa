#pragma once
// Table rules painted out of a page image before the word engine reads it: beside a
// rule it reads a line's glyphs with the rule's ink ("NEWBALANCE ~~~*$5;,610.91").
#include <opencv2/core.hpp>

namespace cw {

// Ink runs of at least this many pixels, across or down the page, are rules.
inline constexpr int kRuleRun = 60;
// A rule is thin: ink running this far across the run's direction is a shaded band
// or a block of print, and stays.
inline constexpr int kRuleThickness = 8;

// A copy of the 8-bit three-channel image with every thin straight ink run of
// kRuleRun pixels or more, and the pixel beside it either way, set to the paper's
// tone (the median colour of the pixels that are not ink). Ink is what Otsu's
// threshold of the grey image calls dark. Glyphs, which no ink run of that length
// crosses, are left as they were.
cv::Mat without_rules(const cv::Mat& image);

}  // namespace cw
