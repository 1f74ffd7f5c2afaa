#pragma once
// Hand-placed Connect First lines: the captions with their columns, and table lines
// with figures right-aligned under them.
#include <string>
#include <vector>

#include "tests/engine/readers/phrase_words.h"

namespace cw::testing {

// The columns: Date at 40, Description at 90, Debits/ ending at 400, Credits/ at 480,
// Balance at 560.
inline constexpr double kCfDescription = 90.0;
inline constexpr double kCfDebits = 400.0;
inline constexpr double kCfCredits = 480.0;
inline constexpr double kCfBalance = 560.0;

inline std::vector<Word> cf_captions(double y, int page = 1) {
  std::vector<Word> line = words_of("Date", 40, y, page);
  add(line, words_of("Description", kCfDescription, y, page));
  line.push_back(figure_at("Debits/", kCfDebits, y, page));
  line.push_back(figure_at("Credits/", kCfCredits, y, page));
  line.push_back(figure_at("Balance", kCfBalance, y, page));
  return line;
}

// A table line: a date word at 40 (none when empty), the description at 90, and the
// figures ending under their captions (none when empty).
inline std::vector<Word> cf_line(const char* date, const char* description, const char* debit, const char* credit,
                                 const char* balance, double y, int page = 1) {
  std::vector<Word> line;
  if (*date) line.push_back(one_word(date, 40, y, page));
  if (*description) add(line, words_of(description, kCfDescription, y, page));
  if (*debit) line.push_back(figure_at(debit, kCfDebits, y, page));
  if (*credit) line.push_back(figure_at(credit, kCfCredits, y, page));
  if (*balance) line.push_back(figure_at(balance, kCfBalance, y, page));
  return line;
}

}  // namespace cw::testing
