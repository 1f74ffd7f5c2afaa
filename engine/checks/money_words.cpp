/*
 * Picks out the words of a page that belong to printed figures, working line by line because a
 * split figure is joined only within its line, and builds the record for a word left unaccounted.
 */
#include "engine/checks/money_words.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "engine/checks/vocabulary.h"
#include "engine/readers/grammar.h"
#include "engine/readers/shared/figure_words.h"

namespace cw::statement_checks {

std::vector<const Word*> money_words(const std::vector<Word>& words) {
  std::vector<const Word*> found;
  // Views of the ids of `words`.
  std::unordered_set<std::string_view> seen;
  for (const std::vector<const Word*>& line : row_views_by_y(words)) {
    for (const Word* piece : readers_shared::figure_words_in_line(line)) {
      // Sameness goes by word id, not text, so two equal amounts printed apart are both kept.
      if (seen.insert(piece->word_id.str()).second) found.push_back(piece);
    }
  }
  return found;
}

UnaccountedWord unaccounted(const Word& word, const WordDocument& document) {
  std::optional<BoundingBox> box;
  if (document.acquisition != ACQUISITION_TABLE) box = BoundingBox{word.x0, word.y0, word.x1, word.y1};
  return UnaccountedWord{
      .token_id = std::string(word.word_id), .page = word.page, .box = box, .shape = word_shape(word.text)};
}

}  // namespace cw::statement_checks
