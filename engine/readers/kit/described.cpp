/*
 * Decides whether a figure belongs to a description by three tests in turn: the nearest word on
 * its left, a note anywhere on the line, and a currency code close by on either side.
 */
#include "engine/readers/kit/described.h"

#include <algorithm>

#include "engine/core/regex.h"

namespace cw::reader_kit {
namespace {

const Regex& FOREIGN_NOTE() {
  static const Regex pattern(R"((?i)foreign currency)");
  return pattern;
}

}  // namespace

bool is_currency_code(std::string_view text) {
  return std::find(CURRENCY_CODES.begin(), CURRENCY_CODES.end(), text) != CURRENCY_CODES.end();
}

bool described_figure(const std::vector<Word>& line, const Word& figure) {
  const Word* before = nullptr;
  for (const Word& word : line) {
    // The greatest right edge wins, so word order does not matter; one point of overlap is
    // allowed.
    if (word.x1 <= figure.x0 + 1 && (before == nullptr || word.x1 > before->x1)) before = &word;
  }
  if (before != nullptr && before->text == "@") return true;
  if (FOREIGN_NOTE().search(line_text(line))) return true;
  return std::any_of(line.begin(), line.end(), [&](const Word& word) {
    if (!is_currency_code(word.text)) return false;
    // A code starting 6 points after the figure counts, one starting 10 points after does not;
    // overlap makes both gaps negative.
    const double after = word.x0 - figure.x1;
    const double ahead = figure.x0 - word.x1;
    return (after >= 0 && after <= CURRENCY_CODE_GAP) || (ahead >= 0 && ahead <= CURRENCY_CODE_GAP);
  });
}

}  // namespace cw::reader_kit
