#include "engine/documents/card_tail.h"

#include <optional>
#include <utility>

#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

constexpr std::size_t kMaskGroups = 4;
constexpr std::size_t kDigits = 4;

bool is_mask(char32_t c) { return c == U'*' || c == U'x' || c == U'X' || c == U'#' || c == U'\u2022'; }
bool is_separator(char32_t c) { return c == U'-' || is_space(c); }
// The pattern engine's word characters: letters, numbers and the underscore.
bool is_word(char32_t c) {
  const std::string_view category = general_category(c);
  return c == U'_' || category.front() == 'L' || category.front() == 'N';
}

struct Point {
  char32_t c;
  std::size_t at;  // byte offset
};

// The byte just after four decimal digits starting at point `i` and not followed by a
// fifth; none otherwise.
std::optional<std::size_t> four_digits(const std::vector<Point>& points, std::size_t i, std::size_t text_size) {
  for (std::size_t k = 0; k < kDigits; ++k) {
    if (i + k >= points.size() || !is_decimal(points[i + k].c)) return std::nullopt;
  }
  const std::size_t after = i + kDigits;
  if (after < points.size() && is_decimal(points[after].c)) return std::nullopt;
  return after < points.size() ? points[after].at : text_size;
}

std::string digits_at(std::string_view text, std::size_t from, std::size_t to) {
  return std::string(text.substr(from, to - from));
}

// "ending", white space, optionally "in" and white space, then the digits: the point
// index where the digits start, or none.
std::optional<std::size_t> after_ending(const std::vector<Point>& points, std::size_t i) {
  constexpr std::u32string_view kEnding = U"ending";
  for (std::size_t k = 0; k < kEnding.size(); ++k) {
    if (i + k >= points.size() || points[i + k].c != kEnding[k]) return std::nullopt;
  }
  std::size_t j = i + kEnding.size();
  const auto spaces = [&points](std::size_t from) {
    std::size_t to = from;
    while (to < points.size() && is_space(points[to].c)) ++to;
    return to;
  };
  const std::size_t after_space = spaces(j);
  if (after_space == j) return std::nullopt;
  j = after_space;
  if (j + 1 < points.size() && points[j].c == U'i' && points[j + 1].c == U'n') {
    const std::size_t after_in = spaces(j + 2);
    if (after_in > j + 2) return after_in;
  }
  return j;
}

}  // namespace

std::vector<CardTail> card_tails(std::string_view text) {
  std::vector<Point> points;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    points.push_back(Point{c, pos});
    pos += length;
  }

  std::vector<CardTail> tails;
  std::size_t i = 0;
  while (i < points.size()) {
    const char32_t c = points[i].c;
    if (c == U'e' && (i == 0 || !is_word(points[i - 1].c))) {
      if (const std::optional<std::size_t> digits = after_ending(points, i)) {
        if (const std::optional<std::size_t> end = four_digits(points, *digits, text.size())) {
          tails.push_back(CardTail{points[i].at, *end, digits_at(text, points[*digits].at, *end)});
          i = *digits + kDigits;
          continue;
        }
      }
      ++i;
      continue;
    }
    if (!is_mask(c) && !is_separator(c)) {
      ++i;
      continue;
    }
    // A run of mask and separator characters: the mask runs in it, each as (first
    // point, length).
    std::vector<std::pair<std::size_t, std::size_t>> masks;
    std::size_t j = i;
    while (j < points.size() && (is_mask(points[j].c) || is_separator(points[j].c))) {
      if (is_mask(points[j].c)) {
        if (masks.empty() || masks.back().first + masks.back().second != j) masks.emplace_back(j, 0);
        ++masks.back().second;
      }
      ++j;
    }
    const std::optional<std::size_t> end = four_digits(points, j, text.size());
    if (end) {
      // The leftmost start: the earliest mask run of two or more from which every later
      // run is two or more long and no more than four runs remain. Each run is one
      // group at least, and a run of one can join no group.
      std::optional<std::size_t> start;
      for (std::size_t k = masks.size(); k-- > 0;) {
        if (masks[k].second < 2 || masks.size() - k > kMaskGroups) break;
        start = masks[k].first;
      }
      if (start) {
        tails.push_back(CardTail{points[*start].at, *end, digits_at(text, points[j].at, *end)});
        i = j + kDigits;
        continue;
      }
    }
    i = j;
  }
  return tails;
}

}  // namespace cw::documents
