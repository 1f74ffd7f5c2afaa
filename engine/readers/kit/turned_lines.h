#pragma once
// A page scanned a little turned prints each line on a slope: across the page, a word
// of one line stands up to a few points higher or lower than its neighbour at the left.
// Grouped by height alone, the topmost word of a box beside the line can then take in
// the left of the line and leave its right behind, and only for one way of turning. The
// lines are grouped here on the height each word would have on the page turned back.
#include <vector>

#include "engine/model/words.h"

namespace cw::reader_kit {

// Beyond this slope (2 degrees) a page is no slight turn: it is left as it stands.
inline constexpr double MAX_TURN_SLOPE = 0.035;
// Neighbours closer than this, in points between their middles, are too near to
// measure a slope by.
inline constexpr double TURN_PAIR_SPAN = 30.0;
// Fewer pairs than this measure no slope.
inline constexpr int TURN_PAIRS = 5;

// The rise of the page's printed lines per point to the right: the middle of the slopes
// between neighbouring words of equal height in each line `rows_by_y` groups at
// `tolerance`. Zero where fewer than TURN_PAIRS pairs tell, or beyond MAX_TURN_SLOPE.
double line_slope(const std::vector<Word>& words, double tolerance);

// The lines of `rows_by_y` (top first, each left to right, the same anchor and
// tolerance), each word placed at its middle's height less the line slope times the
// distance of its middle from the page's left edge. On a page without slope, exactly
// `row_views_by_y`. Views of `words`, which must outlive them.
std::vector<std::vector<const Word*>> row_views_along_slope(const std::vector<Word>& words, double tolerance);
// The same lines holding copies of the words.
std::vector<std::vector<Word>> rows_along_slope(const std::vector<Word>& words, double tolerance);

}  // namespace cw::reader_kit
