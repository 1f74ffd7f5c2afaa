/*
 * Gives readers their small shared steps: tolerance lookup, line location, page markers and
 * detection scores. Markers pass from first_marker through read_marker to digits_int, so a digit
 * run refused at the end counts as no marker at all.
 */
#include "engine/readers/kit/lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/unicode.h"

namespace cw::reader_kit {

double line_tolerance(std::span<const LineTolerance> table, std::string_view acquisition, double otherwise) {
  // The first row for an acquisition wins if the table lists it twice.
  for (const LineTolerance& row : table) {
    if (row.acquisition == acquisition) return row.tolerance;
  }
  return otherwise;
}

double lowest_y0(const std::vector<Word>& line) {
  double lowest = line.front().y0;
  for (const Word& word : line) lowest = std::min(lowest, word.y0);
  return lowest;
}

// An edge of 12.5 gives "y=12" and one of 13.5 gives "y=14".
std::string at(const std::vector<Word>& line) {
  // The default rounding mode sends an exact half to the even neighbour.
  return fmt::format("y={:.0f}", std::nearbyint(lowest_y0(line)));
}

std::optional<int> digits_int(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  long value = 0;
  int count = 0;
  std::size_t pos = 0;
  while (pos < digits.size()) {
    const auto [code_point, length] = decode_utf8(digits, pos);
    const int digit = decimal_digit_value(code_point);
    // The limit is tested before the value grows, so it never exceeds 999999999, which fits a
    // 32-bit int; leading zeros count towards the nine.
    if (digit < 0 || ++count > 9) return std::nullopt;
    value = value * 10 + digit;
    pos += length;
  }
  return static_cast<int>(value);
}

std::optional<PageMarker> read_marker(const Match& found, std::size_t number_group, std::size_t count_group) {
  const std::optional<int> number = digits_int(found.str(number_group));
  const std::optional<int> count = digits_int(found.str(count_group));
  if (!number || !count) return std::nullopt;
  return PageMarker{.number = *number, .count = *count};
}

std::optional<PageMarker> first_marker(const std::vector<std::string>& texts, const Regex& pattern) {
  for (const std::string& text : texts) {
    if (auto found = pattern.search(text)) {
      // A match whose numbers do not convert does not end the search; the next text is tried.
      if (auto marker = read_marker(*found)) return marker;
    }
  }
  return std::nullopt;
}

// Two of three marks at weight 0.5 score 0.5 * 2 / 3, about 0.33. An empty list scores 1.0 and
// returns before the division by its size.
double score_marks(std::initializer_list<bool> marks, double partial_weight) {
  const auto present = static_cast<int>(std::count(marks.begin(), marks.end(), true));
  if (present == static_cast<int>(marks.size())) return 1.0;
  return partial_weight * present / static_cast<double>(marks.size());
}

}  // namespace cw::reader_kit
