#pragma once
// Hand-placed words of the Scotiabank business account layout: the header block, a
// control box and the table header at chosen heights.
#include <string>
#include <vector>

#include "engine/readers/scotia/internal/scotia_business_account.h"
#include "tests/support/word_at.h"

namespace cw::testing::scotia {

using scotia_business::Line;
using scotia_business::Lines;

// Header captions at 700 over their values at `value_y`.
inline std::vector<Word> header_block(const std::string& product, const std::string& account,
                                      const std::string& from = "Jan 5 2024", const std::string& to = "Feb 2 2024",
                                      double value_y = 688.0) {
  return {word_at("Statement Of:", 40, 700, 60), word_at("Account Number:", 200, 700, 70),
          word_at("From:", 330, 700, 25),        word_at("To:", 420, 700, 15),
          word_at(product, 40, value_y, 90),     word_at(account, 200, value_y, 60),
          word_at(from, 330, value_y, 45),       word_at(to, 420, value_y, 45)};
}

// The four box captions at `y` over the figures 12 points below.
inline std::vector<Word> box_words(double y, const std::vector<std::string>& figures = {"3", "1,250.00", "2",
                                                                                         "980.15"}) {
  const double x[] = {40, 140, 280, 384};
  std::vector<Word> words = {word_at("No. of Debits", x[0], y, 50), word_at("Total Amount - Debits", x[1], y, 85),
                             word_at("No. of Credits", x[2], y, 55), word_at("Total Amount - Credits", x[3], y, 88)};
  for (std::size_t index = 0; index < figures.size() && index < 4; ++index) {
    words.push_back(word_at(figures[index], x[index], y - 12, 35));
  }
  return words;
}

// The table captions at `y`: Date 36, Description 96, debits 290-382, credits
// 400-480, balance 505-547.
inline std::vector<Word> table_header(double y) {
  return {word_at("Date", 36, y, 20), word_at("Description", 96, y, 45), word_at("Withdrawals/Debits ($)", 290, y, 92),
          word_at("Deposits/Credits ($)", 400, y, 80), word_at("Balance ($)", 505, y, 42)};
}

// A figure ending at `x1`.
inline Word figure(const std::string& text, double x1, double y, double width = 35) {
  return word_at(text, x1 - width, y, width);
}

inline void add(std::vector<Word>& words, const std::vector<Word>& more) {
  words.insert(words.end(), more.begin(), more.end());
}

inline Lines lines_of(const std::vector<Word>& words, double tolerance = scotia_business::LINE_TOLERANCE) {
  return rows_by_y(words, tolerance);
}

}  // namespace cw::testing::scotia
