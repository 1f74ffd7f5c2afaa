#pragma once
// Captions matched on a line's compact text (whitespace removed, words joined) mapped
// back to the words that print them. Offsets count code points, so a word holding an
// accented letter or a typographic dash never shifts a span.
#include <string_view>
#include <vector>

#include "engine/model/words.h"

namespace cw::reader_shared {

// The words, in line order, whose characters overlap the first occurrence of `literal`
// in the words' compact text; none where it does not occur. A word carrying characters
// of two neighbouring literals belongs to both spans.
std::vector<Word> compact_span(const std::vector<Word>& line, std::string_view literal);

}  // namespace cw::reader_shared
