#include "engine/checks/money_words.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/checks/vocabulary.h"
#include "engine/readers/grammar.h"
#include "engine/readers/shared/figure_words.h"

namespace cw::statement_checks {

std::vector<Word> money_words(const std::vector<Word>& words) {
  std::vector<Word> found;
  std::set<std::string> seen;
  const auto enter = [&](const Word& word) {
    if (seen.insert(word.word_id).second) found.push_back(word);
  };
  for (const std::vector<Word>& line : rows_by_y(words)) {
    for (const Word* piece : readers_shared::figure_words_in_line(line)) enter(*piece);
  }
  return found;
}

UnaccountedWord unaccounted(const Word& word, const WordDocument& document) {
  std::optional<BoundingBox> box;
  if (document.acquisition != ACQUISITION_TABLE) box = BoundingBox{word.x0, word.y0, word.x1, word.y1};
  return UnaccountedWord{.token_id = word.word_id, .page = word.page, .box = box, .shape = word_shape(word.text)};
}

}  // namespace cw::statement_checks
