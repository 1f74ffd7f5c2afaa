/*
 * Flattens the lists of figures into one list of exclusions, each pairing a word with the rule's
 * name; a word listed twice comes out twice.
 */
#include "engine/readers/kit/other_statements.h"

namespace cw::reader_kit {

std::vector<Exclusion> other_statements_figures(const std::vector<std::vector<Word>>& figures, std::size_t own,
                                                const std::function<bool(const Word&)>& keep_out) {
  std::vector<Exclusion> out;
  for (std::size_t index = 0; index < figures.size(); ++index) {
    // An `own` past the last index matches nothing, so every list is used.
    if (index == own) continue;
    for (const Word& word : figures[index]) {
      if (!keep_out(word)) out.emplace_back(word, std::string(EXCLUDE_OTHER_STATEMENT));
    }
  }
  return out;
}

}  // namespace cw::reader_kit
