#pragma once
// Which institution a masthead names: the matcher over the institution table, and the
// masthead's words (the top fifth of the first page, then any recognised band words).
// Readers and detection both ask it, so it lives below both.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"

namespace cw {

// The masthead is the top fifth of the first page.
inline constexpr double MASTHEAD_FRACTION = 0.2;
// Terms shorter than this without spaces are too short to find in run-together text.
inline constexpr std::size_t COMPACT_MIN_LENGTH = 6;

// The key of the leftmost term in the text (longest at that place), a term never
// preceded by a letter a-z; else the leftmost run-together form with spaces removed.
std::optional<std::string> institution_in(std::string_view text);
// The words lying wholly in the top fifth of the first page held, then the
// document's own masthead words.
std::vector<Word> masthead_words(const WordDocument& document);
// The institution named by the top-most line of the words that names one.
std::optional<std::string> institution_of(const std::vector<Word>& words);
// The number of (term, key) pairs and run-together forms the matcher knows.
std::size_t institution_term_count();
std::size_t compact_form_count();

}  // namespace cw
