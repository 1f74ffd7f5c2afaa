/*
 * Finds a literal in a line's joined text and returns the words it touches, by comparing code
 * point ranges.
 */
#include "engine/readers/shared/compact_search.h"

#include <cstddef>
#include <string>

#include "engine/core/unicode.h"
#include "engine/readers/dates.h"

namespace cw::reader_shared {

std::vector<Word> compact_span(const std::vector<Word>& line, std::string_view literal) {
  const std::string compact = compact_text(line);
  const std::size_t byte_start = compact.find(literal);
  if (literal.empty() || byte_start == std::string::npos) return {};
  const std::size_t start = code_point_count(std::string_view(compact).substr(0, byte_start));
  const std::size_t end = start + code_point_count(literal);
  std::vector<Word> span;
  std::size_t offset = 0;
  for (const Word& word : line) {
    const std::size_t size = code_point_count(compact_text({word}));
    // Half-open ranges: for "Debits" in "Total" "Debits" the literal spans 5 to 11, so "Total" (0
    // to 5) stays out.
    if (offset < end && offset + size > start) span.push_back(word);
    offset += size;
  }
  return span;
}

}  // namespace cw::reader_shared
