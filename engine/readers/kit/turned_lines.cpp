/*
 * Groups a page's words into printed lines even where the scan is slightly tilted. A first
 * grouping by plain height supplies neighbouring words, line_slope takes the tilt from them, and
 * row_views_along_slope removes it from each word's height before grouping again. Without a usable
 * slope the plain grouping is the result.
 */
#include "engine/readers/kit/turned_lines.h"

#include <algorithm>
#include <cmath>

namespace cw::reader_kit {

namespace {

double mid_x(const Word& word) { return (word.x0 + word.x1) / 2; }

// Equal heights: a word with a descender or in capitals beside one without would
// measure its own shape, not the line's.
bool alike(const Word& a, const Word& b) {
  const double low = std::min(a.height(), b.height());
  const double high = std::max(a.height(), b.height());
  // Heights 10 and 9 are alike, 10 and 7 are not; two words of zero height never are.
  return high > 0 && low >= high * 0.8;
}

}  // namespace

double line_slope(const std::vector<Word>& words, double tolerance) {
  std::vector<double> slopes;
  for (const std::vector<const Word*>& line : row_views_by_y(words, tolerance)) {
    for (std::size_t index = 1; index < line.size(); ++index) {
      const Word& left = *line[index - 1];
      const Word& right = *line[index];
      const double span = mid_x(right) - mid_x(left);
      // The span test also keeps zero and negative distances out of the division below.
      if (span < TURN_PAIR_SPAN || !alike(left, right)) continue;
      slopes.push_back((right.mid_y() - left.mid_y()) / span);
    }
  }
  if (slopes.size() < static_cast<std::size_t>(TURN_PAIRS)) return 0.0;
  // The middle value keeps a few stray pairs from setting the slope; with 6 slopes it is the
  // fourth smallest.
  const auto middle = slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2);
  std::nth_element(slopes.begin(), middle, slopes.end());
  const double slope = *middle;
  return std::isfinite(slope) && std::fabs(slope) <= MAX_TURN_SLOPE ? slope : 0.0;
}

std::vector<std::vector<const Word*>> row_views_along_slope(const std::vector<Word>& words, double tolerance) {
  const double slope = line_slope(words, tolerance);
  // A NaN level would break the ordering the sort below relies on.
  const bool finite = std::all_of(words.begin(), words.end(), [](const Word& word) {
    return std::isfinite(word.mid_y()) && std::isfinite(word.x0) && std::isfinite(word.x1);
  });
  if (slope == 0.0 || !finite) return row_views_by_y(words, tolerance);
  struct Placed {
    double level;
    const Word* word;
  };
  std::vector<Placed> ordered;
  ordered.reserve(words.size());
  // At slope 0.01, a word at x 300 and height 503 and one at x 100 and height 501 both get level
  // 500.
  for (const Word& word : words) ordered.push_back(Placed{.level = word.mid_y() - slope * mid_x(word), .word = &word});
  std::stable_sort(ordered.begin(), ordered.end(), [](const Placed& a, const Placed& b) {
    if (a.level != b.level) return a.level > b.level;
    return a.word->x0 < b.word->x0;
  });
  std::vector<std::vector<const Word*>> lines;
  for (auto at = ordered.begin(); at != ordered.end();) {
    // Distance is measured from the line's topmost word, not the previous one: at tolerance 2,
    // levels 500, 498.5 and 497 give two lines.
    auto end = std::next(at);
    while (end != ordered.end() && std::fabs(at->level - end->level) <= tolerance) ++end;
    std::vector<const Word*>& line = lines.emplace_back();
    for (auto word = at; word != end; ++word) line.push_back(word->word);
    // Within a line the words still stand in order of level.
    std::stable_sort(line.begin(), line.end(), [](const Word* a, const Word* b) { return a->x0 < b->x0; });
    at = end;
  }
  return lines;
}

std::vector<std::vector<Word>> rows_along_slope(const std::vector<Word>& words, double tolerance) {
  std::vector<std::vector<Word>> lines;
  for (const std::vector<const Word*>& views : row_views_along_slope(words, tolerance)) {
    std::vector<Word>& line = lines.emplace_back();
    line.reserve(views.size());
    for (const Word* word : views) line.push_back(*word);
  }
  return lines;
}

}  // namespace cw::reader_kit
