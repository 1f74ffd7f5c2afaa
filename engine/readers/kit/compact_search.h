#pragma once
// A pattern searched in a line's compact text (every word's whitespace removed, the
// words run together), giving the words the match overlaps. For layouts whose text
// layer splits or glues words unpredictably: "Balance Forward" drawn as two words, as
// one, or cut inside a word reads alike. Offsets are bytes on both sides, so a
// multi-byte character cannot shift the words taken.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/regex.h"
#include "engine/model/words.h"

namespace cw::reader_kit {

// In line order, every word whose stretch [offset, offset + size) of the line's
// compact text overlaps [start, end); a word that is whitespace only has no stretch and
// is taken only where its offset lies strictly inside the range.
std::vector<Word> words_at(const std::vector<Word>& line, std::size_t start, std::size_t end);

// The first match and the words it overlaps (words_at); none where the pattern does
// not match.
std::optional<LineMatch> compact_search(const std::vector<Word>& line, const Regex& pattern);

// The words covering the first occurrence of `literal` (compared exactly, case
// included) in the line's compact text; empty where it does not occur.
std::vector<Word> span(const std::vector<Word>& line, std::string_view literal);

}  // namespace cw::reader_kit
