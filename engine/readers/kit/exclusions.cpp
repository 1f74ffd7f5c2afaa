/*
 * Appends a line's money-shaped words to the caller's list; used words are recognised by id, so
 * the same text printed elsewhere is still excluded.
 */
#include "engine/readers/kit/exclusions.h"

#include "engine/readers/grammar.h"

namespace cw::reader_kit {

void exclude_money_words(const std::vector<Word>& line, std::string_view rule, const std::set<SharedText>& used_ids,
                         std::vector<Exclusion>& excluded) {
  for (const Word& word : line) {
    if (is_money_shaped(word.text) && !used_ids.contains(word.word_id)) excluded.emplace_back(word, std::string(rule));
  }
}

}  // namespace cw::reader_kit
