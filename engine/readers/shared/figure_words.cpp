#include "engine/readers/shared/figure_words.h"

#include <algorithm>
#include <string>

#include "engine/readers/grammar.h"

namespace cw::readers_shared {
namespace {

const Word& word_at(const std::vector<Word>& line, std::size_t index) { return line[index]; }
const Word& word_at(const std::vector<const Word*>& line, std::size_t index) { return *line[index]; }

// How many words from `start` on join into a figure; 0 when they do not. Only a
// count: nearly every run tried is no figure, so nothing is gathered for it.
template <typename Line>
std::size_t run_length(const Line& line, std::size_t start) {
  const Word* last = &word_at(line, start);
  std::string joined = last->text;
  const std::size_t end = std::min(line.size(), start + static_cast<std::size_t>(FIGURE_RUN_WORDS));
  for (std::size_t next = start + 1; next < end; ++next) {
    const Word& word = word_at(line, next);
    if (word.x0 - last->x1 > FIGURE_RUN_GAP) return 0;
    last = &word;
    joined += word.text;
    if (is_money_shaped(joined)) return next - start + 1;
  }
  return 0;
}

template <typename Line>
std::vector<const Word*> figure_words(const Line& line) {
  std::vector<const Word*> found;
  for (std::size_t start = 0; start < line.size(); ++start) {
    // A word that is a figure by itself never starts a run.
    if (is_money_shaped(word_at(line, start).text)) {
      found.push_back(&word_at(line, start));
      continue;
    }
    const std::size_t length = run_length(line, start);
    for (std::size_t index = start; index < start + length; ++index) found.push_back(&word_at(line, index));
  }
  return found;
}

}  // namespace

std::vector<const Word*> figure_words_in_line(const std::vector<Word>& line) { return figure_words(line); }

std::vector<const Word*> figure_words_in_line(const std::vector<const Word*>& line) { return figure_words(line); }

}  // namespace cw::readers_shared
