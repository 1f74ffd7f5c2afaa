#pragma once
// Which words of a printed line are figures or fragments of one: a word money-shaped by
// itself, or every word of a run of up to FIGURE_RUN_WORDS adjacent words, each at most
// FIGURE_RUN_GAP after the one before, whose texts joined with nothing between them are
// money-shaped (a figure the text layer split). The coverage check finds a page's figure
// words with it, and readers name a stretch of lines' figures with it, so the two agree.
#include <vector>

#include "engine/model/words.h"

namespace cw::readers_shared {

inline constexpr int FIGURE_RUN_WORDS = 3;
// In the words' own units; a gap of exactly this, or an overlap, still joins.
inline constexpr double FIGURE_RUN_GAP = 3.0;

// The line's figure words in the order found, left to right; a word found by several
// overlapping runs appears once per run that found it.
std::vector<const Word*> figure_words_in_line(const std::vector<Word>& line);
// The same for a line of views (row_views_by_y); the result points at the words viewed.
std::vector<const Word*> figure_words_in_line(const std::vector<const Word*>& line);

}  // namespace cw::readers_shared
