// Page 1's panel: the summary binds the opening and closing balances and the printed
// payments total, names the components it does not bind; the account panel's
// labelled figures and rates are set apart by name; any other figure is reported.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/scotia/internal/scotia_visa.h"

namespace cw::scotia_visa {

bool summary_line(const Line& line, const SummaryTable& summary, std::vector<ReadControl>& controls,
                  std::vector<Exclusion>& excluded, std::vector<ReadFinding>& findings) {
  std::vector<Word> figures;
  std::vector<Word> label_words;
  for (const Word& word : line) (is_money_shaped(word.text) ? figures : label_words).push_back(word);
  std::string text = line_text(label_words);
  // Recognition may set a comma apart from the word before it.
  for (std::size_t at = text.find(" ,"); at != std::string::npos; at = text.find(" ,", at)) text.erase(at, 1);
  const auto row = std::find_if(summary.begin(), summary.end(),
                                [&text](const SummaryRow& entry) { return entry.pattern->match(text).has_value(); });
  if (row == summary.end()) return false;
  const auto unreadable = [&findings] { findings.push_back(ReadFinding{.reason = std::string(SUMMARY_LINE_UNREADABLE), .page = 1}); };
  if (figures.size() != 1) {
    unreadable();
    return true;
  }
  if (!row->control_id) {
    excluded.emplace_back(figures.front(), std::string(EXCLUDE_COMPONENT));
    return true;
  }
  const std::string_view id = *row->control_id;
  if (std::any_of(controls.begin(), controls.end(), [id](const ReadControl& control) { return control.control_id == id; })) {
    findings.push_back(ReadFinding{.reason = std::string(SUMMARY_LINE_REPEATED), .page = 1});
    return true;
  }
  const std::optional<MoneyValue> value = money_value(figures.front(), MONEY_SIGNED_SUFFIX);
  if (!value || (id == TOTAL_DEBITS && value->value() < Decimal::from_int(0))) {
    unreadable();
    return true;
  }
  controls.push_back(ReadControl{.control_id = std::string(id), .value = *value, .page = std::nullopt,
                                 .label_words = std::move(label_words)});
  return true;
}

void panel_line(const Line& line, const std::vector<Word>& figures, int page, std::vector<Exclusion>& excluded,
                std::vector<ReadFinding>& findings) {
  const std::string text = line_text(line);
  std::optional<std::string_view> rule;
  if (page == 1 && PANEL().match(text)) {
    rule = EXCLUDE_PANEL;
  } else if (text.find('%') != std::string::npos) {
    rule = EXCLUDE_RATES;
  }
  if (!rule) {
    findings.push_back(ReadFinding{.reason = std::string(FIGURE_NOT_READ), .page = page});
    return;
  }
  for (const Word& figure : figures) excluded.emplace_back(figure, std::string(*rule));
}

}  // namespace cw::scotia_visa
