#pragma once
// A pattern searched in a line's compact text (every word's whitespace removed, the
// words run together), giving the words the match overlaps. For layouts whose text
// layer splits or glues words unpredictably: "Balance Forward" drawn as two words, as
// one, or cut inside a word reads alike. Offsets are bytes on both sides, so a
// multi-byte character cannot shift the words taken.
#include <optional>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"

namespace cw::reader_kit {

// The first match and, in line order, every word whose stretch of the compact text
// overlaps it; a word that is whitespace only has no stretch and is taken only where
// its offset lies strictly inside the match. None where the pattern does not match.
std::optional<LineMatch> compact_search(const std::vector<Word>& line, const Regex& pattern);

}  // namespace cw::reader_kit
