#pragma once
// Hand-placed words for the readers' tests: each word's box in points.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "tests/support/word_at.h"

namespace cw::testing {

// A word whose left edge is x0 and bottom edge y0, `width` wide and 8 points tall.
inline Word card_word(std::string_view text, double x0, double y0, double width = 20.0, int page = 1) {
  return word_at(text, x0, y0, width, 8.0, page);
}

// A word ending exactly at x1.
inline Word right_word(std::string_view text, double x1, double y0, double width = 20.0, int page = 1) {
  Word word = card_word(text, x1 - width, y0, width, page);
  word.x1 = x1;
  return word;
}

inline PageWords card_page(std::vector<Word> words, int number = 1) {
  return PageWords{.number = number, .width = 612, .height = 792, .words = std::move(words)};
}

// The table header of the template: captions over the date columns at 40 and 80,
// ACTIVITY DESCRIPTION from 120, AMOUNT($) ending at 300, on the line at y0 = 600.
inline std::vector<Word> header_words(double y0 = 600.0) {
  return {card_word("TRANSACTION", 40, y0 + 10, 30), card_word("POSTING", 80, y0 + 10, 30),
          card_word("DATE", 40, y0, 20),             card_word("DATE", 80, y0, 20),
          card_word("ACTIVITY", 120, y0, 30),        card_word("DESCRIPTION", 152, y0, 40),
          right_word("AMOUNT($)", 300, y0, 40)};
}

}  // namespace cw::testing
