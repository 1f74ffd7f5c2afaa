/*
 * Searches a line as one run of text without white space and maps the byte range found back to
 * words. compact_search and span each find a range and leave the mapping to words_at, whose
 * offsets agree because all three measure with compact_text.
 */
#include "engine/readers/kit/compact_search.h"

#include <string>

#include "engine/readers/dates.h"

namespace cw::reader_kit {

std::vector<Word> words_at(const std::vector<Word>& line, std::size_t start, std::size_t end) {
  std::vector<Word> taken;
  std::size_t offset = 0;
  for (const Word& word : line) {
    const std::size_t size = compact_text({word}).size();
    if (offset < end && offset + size > start) taken.push_back(word);
    offset += size;
  }
  return taken;
}

std::optional<LineMatch> compact_search(const std::vector<Word>& line, const Regex& pattern) {
  std::optional<Match> match = pattern.search(compact_text(line));
  if (!match) return std::nullopt;
  // The positions are read here, before the match is moved into the result.
  std::vector<Word> taken = words_at(line, match->start(), match->end());
  return LineMatch{.match = std::move(*match), .words = std::move(taken)};
}

std::vector<Word> span(const std::vector<Word>& line, std::string_view literal) {
  if (literal.empty()) return {};
  const std::string text = compact_text(line);
  const std::size_t at = text.find(literal);
  if (at == std::string::npos) return {};
  return words_at(line, at, at + literal.size());
}

}  // namespace cw::reader_kit
