#pragma once
// The interest rate chart: a heading, captions and rows of a rate and the balance it
// applies to. Both figures are money-shaped but neither is a transaction, a control
// or a panel figure, so the chart is found and set apart.
#include <vector>

#include "engine/model/words.h"

namespace cw::card {

struct RateChart {
  // Two per row, rate first, rows top to bottom.
  std::vector<Word> figures;
  // Every word of the chart: heading, captions and rows.
  std::vector<Word> region;
};

RateChart rate_chart(const std::vector<Word>& words, double tolerance);

}  // namespace cw::card
