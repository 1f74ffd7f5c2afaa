// The ACCOUNT SUMMARY panel on the left of page 1, from the previous balance down to
// the new balance. Its two balances become the statement's controls; the Payments
// figure is kept for the read to bind or exclude; every other component is excluded,
// since no row says which component it belongs to.
#include <algorithm>

#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/dates.h"
#include "engine/readers/grammar.h"

namespace cw::amex_card {

Line summary_panel(const Line& line, double width) {
  const double edge = SUMMARY_PANEL_FRACTION * width;
  Line panel;
  std::copy_if(line.begin(), line.end(), std::back_inserter(panel), [&](const Word& word) { return word.x1 <= edge; });
  return panel;
}

Summary summary(const std::vector<Line>& lines, double width) {
  const Patterns& re = patterns();
  Summary out;
  // The heading is the panel's own line: the box beside it may share the line.
  const auto heading = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
    return re.summary_heading.match(line_text(summary_panel(line, width))).has_value();
  });
  if (heading == lines.end()) {
    out.findings.push_back(ReadFinding{.reason = std::string(SUMMARY_NOT_FOUND), .page = 1});
    return out;
  }
  const double edge = SUMMARY_PANEL_FRACTION * width;
  // The labels in the order recorded, each with its value and label words.
  std::vector<std::pair<std::string, std::pair<MoneyValue, std::vector<Word>>>> recorded;
  const auto find = [&](std::string_view name) {
    return std::find_if(recorded.begin(), recorded.end(), [&](const auto& entry) { return entry.first == name; });
  };
  for (auto it = std::next(heading); it != lines.end(); ++it) {
    Line panel;
    std::copy_if(it->begin(), it->end(), std::back_inserter(panel), [&](const Word& word) { return word.x1 <= edge; });
    std::vector<Word> figures;
    std::vector<Word> label_words;
    for (const Word& word : panel) (is_money_shaped(word.text) ? figures : label_words).push_back(word);
    const std::optional<std::string> name = label(panel);
    if (!name || figures.empty()) continue;
    if (*name != PREVIOUS && *name != NEW && *name != PAYMENTS && !re.operator_word.match(line_text(panel))) continue;
    const std::optional<MoneyValue> value =
        figures.size() == 1 ? money_value(figures.front()) : std::optional<MoneyValue>();
    if (!value || find(*name) != recorded.end()) {
      out.findings.push_back(ReadFinding{.reason = std::string(SUMMARY_LINE_UNREADABLE), .page = 1});
      continue;
    }
    recorded.emplace_back(*name, std::make_pair(*value, label_words));
    for (const Word& figure : figures) out.used.insert(figure.word_id);
    if (*name == NEW) break;
  }
  for (const auto& [name, control] : {std::pair{PREVIOUS, OPENING_BALANCE}, std::pair{NEW, CLOSING_BALANCE}}) {
    if (const auto found = find(name); found != recorded.end()) {
      out.controls.push_back(ReadControl{.control_id = std::string(control),
                                         .value = found->second.first,
                                         .label_words = found->second.second});
    }
  }
  if (const auto found = find(PAYMENTS); found != recorded.end()) out.payments = found->second;
  if (const auto found = find(OTHER_CREDITS); found != recorded.end())
    out.other_credits_nil = found->second.first.value().is_zero();
  for (const auto& [name, entry] : recorded) {
    if (name == PREVIOUS || name == NEW || name == PAYMENTS) continue;
    for (const Word& word : entry.first.words()) out.excluded.emplace_back(word, std::string(EXCLUDE_COMPONENT));
  }
  return out;
}

}  // namespace cw::amex_card
