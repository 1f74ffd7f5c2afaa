#include "engine/readers/kit/compact_search.h"

#include "engine/readers/dates.h"

namespace cw::reader_kit {

std::optional<LineMatch> compact_search(const std::vector<Word>& line, const Regex& pattern) {
  std::optional<Match> match = pattern.search(compact_text(line));
  if (!match) return std::nullopt;
  std::vector<Word> taken;
  std::size_t offset = 0;
  for (const Word& word : line) {
    const std::size_t size = compact_text({word}).size();
    if (offset < match->end() && offset + size > match->start()) taken.push_back(word);
    offset += size;
  }
  return LineMatch{.match = std::move(*match), .words = std::move(taken)};
}

}  // namespace cw::reader_kit
