#pragma once
// Hand-placed words for the EQ Bank reader's tests: a table header whose captions
// calibrate the description column at 110, the amount zone from 330 and the
// withdrawals, deposits and balance columns at right edges 400, 480 and 560.
#include <string>
#include <vector>

#include "engine/model/words.h"
#include "tests/support/word_at.h"

namespace cw::testing {

inline constexpr double kOut = 400.0;
inline constexpr double kIn = 480.0;
inline constexpr double kBal = 560.0;

// A word whose right edge is `x1`.
inline Word eq_ending_at(const std::string& text, double x1, double y0) { return word_at(text, x1 - 40, y0, 40); }

inline std::vector<Word> eq_header(double y0 = 600, const std::string& balance = "Balance >") {
  return {word_at("Date", 50, y0, 18), word_at("Description", 110, y0, 45), eq_ending_at("Withdrawals", kOut, y0),
          eq_ending_at("Deposits", kIn, y0), eq_ending_at(balance, kBal, y0)};
}

struct EqFigure {
  std::string text;
  double x1;
};

// Words from `x0`, 30 points apart.
inline std::vector<Word> eq_words(double y0, double x0, const std::vector<std::string>& texts) {
  std::vector<Word> line;
  for (const std::string& text : texts) {
    line.push_back(word_at(text, x0, y0, 26));
    x0 += 30;
  }
  return line;
}

// A date line: the date at 50, the description words from 110, the figures by right edge.
inline std::vector<Word> eq_row(double y0, const std::string& date, const std::vector<std::string>& description,
                                const std::vector<EqFigure>& figures) {
  std::vector<Word> line = {word_at(date, 50, y0, 24)};
  for (Word& word : eq_words(y0, 110, description)) line.push_back(word);
  for (const EqFigure& figure : figures) line.push_back(eq_ending_at(figure.text, figure.x1, y0));
  return line;
}

}  // namespace cw::testing
