#include "engine/checks/money_words.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/checks/vocabulary.h"
#include "engine/readers/grammar.h"

namespace cw::statement_checks {

namespace {

// The words of the run that starts at `start`, when they join into a figure; else empty.
std::vector<const Word*> split_figure_from(const std::vector<Word>& line, std::size_t start) {
  std::vector<const Word*> run = {&line[start]};
  std::string joined = line[start].text;
  const std::size_t end = std::min(line.size(), start + static_cast<std::size_t>(SPLIT_FIGURE_WORDS));
  for (std::size_t next = start + 1; next < end; ++next) {
    // A gap of exactly the limit, or an overlap, still joins.
    if (line[next].x0 - run.back()->x1 > SPLIT_FIGURE_GAP) return {};
    run.push_back(&line[next]);
    joined += line[next].text;
    if (is_money_shaped(joined)) return run;
  }
  return {};
}

}  // namespace

std::vector<Word> money_words(const std::vector<Word>& words) {
  std::vector<Word> found;
  std::set<std::string> seen;
  const auto enter = [&](const Word& word) {
    if (seen.insert(word.word_id).second) found.push_back(word);
  };
  for (const std::vector<Word>& line : rows_by_y(words)) {
    for (std::size_t start = 0; start < line.size(); ++start) {
      // A word that is a figure by itself never starts a run.
      if (is_money_shaped(line[start].text)) {
        enter(line[start]);
        continue;
      }
      for (const Word* piece : split_figure_from(line, start)) enter(*piece);
    }
  }
  return found;
}

UnaccountedWord unaccounted(const Word& word, const WordDocument& document) {
  std::optional<BoundingBox> box;
  if (document.acquisition != ACQUISITION_TABLE) box = BoundingBox{word.x0, word.y0, word.x1, word.y1};
  return UnaccountedWord{.token_id = word.word_id, .page = word.page, .box = box, .shape = word_shape(word.text)};
}

}  // namespace cw::statement_checks
