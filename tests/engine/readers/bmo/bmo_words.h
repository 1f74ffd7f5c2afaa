#pragma once
// Hand-placed words for the BMO Business Banking reader's tests: a
// table page calibrated as debit 400, credit 480 and balance 560 (right edges), the
// date caption at 50 and the description caption at 100.
#include <string>
#include <vector>

#include "engine/model/words.h"
#include "tests/support/word_at.h"

namespace cw::testing {

// A word whose right edge is `x1`.
inline Word ending_at(const std::string& text, double x1, double y0) { return word_at(text, x1 - 30, y0, 30); }

inline std::vector<Word> table_caption_line(double y0 = 600) {
  return {word_at("Date", 50, y0),           word_at("Description", 100, y0, 40), word_at("Debits", 360, y0, 15),
          ending_at("($)", 400, y0),         word_at("Credits", 440, y0, 15),     ending_at("($)", 480, y0),
          word_at("Balance", 520, y0, 15),   ending_at("($)", 560, y0)};
}

}  // namespace cw::testing
