#pragma once
// Which words of a page are printed figures or fragments of one, and the record of a
// money word that nothing accounts for.
#include <vector>

#include "engine/model/results.h"
#include "engine/model/words.h"

namespace cw::statement_checks {

// Every word of one page that is money-shaped, or part of a figure split over adjacent
// words of one line (the readers' own run rule, readers_shared::figure_words_in_line);
// each word once, in the order first found (lines top down, left to right). The
// result points into `words`.
std::vector<const Word*> money_words(const std::vector<Word>& words);

// The word's id, page and shape, and its box unless the document is a table (a cell's
// coordinates are a grid position, not a place on a page).
UnaccountedWord unaccounted(const Word& word, const WordDocument& document);

}  // namespace cw::statement_checks
