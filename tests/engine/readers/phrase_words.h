#pragma once
// Hand-placed words for the readers' tests: a phrase word by word or as one word,
// each word 5 points per character wide and 3 points from the next, 8 points tall.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "tests/support/word_at.h"

namespace cw::testing {

inline constexpr double kCharWidth = 5.0;
inline constexpr double kBlank = 3.0;

inline std::vector<Word> words_of(std::string_view text, double x0, double y0, int page = 1) {
  std::istringstream stream{std::string(text)};
  std::vector<Word> out;
  for (std::string part; stream >> part;) {
    out.push_back(word_at(part, x0, y0, kCharWidth * static_cast<double>(part.size()), 8.0, page));
    x0 = out.back().x1 + kBlank;
  }
  return out;
}

inline Word one_word(std::string_view text, double x0, double y0, int page = 1) {
  return word_at(text, x0, y0, kCharWidth * static_cast<double>(text.size()), 8.0, page);
}

// A figure ending at `x1`.
inline Word figure_at(std::string_view text, double x1, double y0, int page = 1) {
  const double width = kCharWidth * static_cast<double>(text.size());
  return word_at(text, x1 - width, y0, width, 8.0, page);
}

inline void add(std::vector<Word>& to, const std::vector<Word>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace cw::testing
