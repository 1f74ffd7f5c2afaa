#pragma once
// Hand-placed RBC lines: a text-layer activity header whose money captions end at
// 400, 480 and 560, and runs of words set left to right.
#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/rbc/internal/rbc_business_account.h"
#include "tests/engine/readers/card_words.h"

namespace cw::testing {

// The words of `text` from x0 on, each `step` points per character plus a blank of 3.
inline std::vector<Word> words_from(std::string_view text, double x0, double y0, double step = 4.0) {
  std::vector<Word> words;
  std::size_t start = 0;
  double x = x0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) {
      const double width = step * static_cast<double>(end - start);
      words.push_back(card_word(text.substr(start, end - start), x, y0, width));
      x += width + 3.0;
    }
    start = end + 1;
  }
  return words;
}

// Date at 40, Description at 80, the three money captions ending at 400, 480 and 560.
inline std::vector<Word> header_line(double y0 = 600.0) {
  std::vector<Word> line = {card_word("Date", 40, y0, 16), card_word("Description", 80, y0, 44)};
  for (const auto& [caption, right] : {std::pair<std::string_view, double>{"Cheques & Debits", 388},
                                       {"Deposits & Credits", 468}, {"Balance", 548}}) {
    std::vector<Word> words = words_from(caption, 0, y0);
    const double shift = right - 3.0 - words.back().x1;
    for (Word& word : words) {
      word.x0 += shift;
      word.x1 += shift;
    }
    line.insert(line.end(), words.begin(), words.end());
    line.push_back(right_word("($)", right + 12, y0, 12));
  }
  return line;
}

}  // namespace cw::testing

namespace cw::rbc_business {

// A page of hand-placed words, grouped as the text-layer reader groups them.
inline Page page_from(const std::vector<std::vector<Word>>& lines, int number = 1) {
  std::vector<Word> words;
  for (const std::vector<Word>& line : lines) words.insert(words.end(), line.begin(), line.end());
  for (Word& word : words) word.page = number;
  return page_of(PageWords{.number = number, .width = 612, .height = 792, .words = std::move(words)},
                 DEFAULT_LINE_TOLERANCE);
}

}  // namespace cw::rbc_business
