#include "engine/readers/card/card_rate_chart.h"

#include "engine/core/regex.h"
#include "engine/readers/grammar.h"

namespace cw::card {
namespace {

struct Patterns {
  Regex heading{R"(^INTEREST RATE CHART$)"};
  // A line opening with a date is a transaction row, never a chart row.
  Regex date_lead{R"(^[A-Z]{3} ?\d{1,2}\b)"};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

}  // namespace

RateChart rate_chart(const std::vector<Word>& words, double tolerance) {
  // Views: a page seldom holds the chart, and only its own words are copied.
  const std::vector<std::vector<const Word*>> lines = row_views_by_y(words, tolerance);
  std::size_t index = 0;
  while (index < lines.size() && !patterns().heading.match(line_text(lines[index]))) ++index;
  if (index == lines.size()) return {};

  RateChart chart{.figures = {}, .region = copies_of(lines[index])};
  const auto take = [&chart](const std::vector<const Word*>& line) {
    for (const Word* word : line) chart.region.push_back(*word);
  };
  for (++index; index < lines.size(); ++index) {
    const std::vector<const Word*>& line = lines[index];
    std::vector<Word> figures;
    for (const Word* word : line) {
      if (is_money_shaped(word->text)) figures.push_back(*word);
    }
    if (figures.empty()) {
      if (!chart.figures.empty()) break;
      take(line);
      continue;
    }
    const bool chart_row = figures.size() == 2 && !figures.front().text.starts_with("$") &&
                           !patterns().date_lead.match(line_text(line));
    if (!chart_row) break;
    chart.figures.insert(chart.figures.end(), figures.begin(), figures.end());
    take(line);
  }
  return chart;
}

}  // namespace cw::card
