#include "engine/readers/shared/figure_words.h"

#include <algorithm>
#include <string>

#include "engine/readers/grammar.h"

namespace cw::readers_shared {
namespace {

// The words of the run that starts at `start`, when they join into a figure; else empty.
std::vector<const Word*> run_from(const std::vector<Word>& line, std::size_t start) {
  std::vector<const Word*> run = {&line[start]};
  std::string joined = line[start].text;
  const std::size_t end = std::min(line.size(), start + static_cast<std::size_t>(FIGURE_RUN_WORDS));
  for (std::size_t next = start + 1; next < end; ++next) {
    if (line[next].x0 - run.back()->x1 > FIGURE_RUN_GAP) return {};
    run.push_back(&line[next]);
    joined += line[next].text;
    if (is_money_shaped(joined)) return run;
  }
  return {};
}

}  // namespace

std::vector<const Word*> figure_words_in_line(const std::vector<Word>& line) {
  std::vector<const Word*> found;
  for (std::size_t start = 0; start < line.size(); ++start) {
    // A word that is a figure by itself never starts a run.
    if (is_money_shaped(line[start].text)) {
      found.push_back(&line[start]);
      continue;
    }
    const std::vector<const Word*> run = run_from(line, start);
    found.insert(found.end(), run.begin(), run.end());
  }
  return found;
}

}  // namespace cw::readers_shared
