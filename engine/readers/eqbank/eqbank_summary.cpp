// Page 1's activity summary: the left panel's four labelled figures are the
// statement's controls; the right panel's "Total interest" figure is no control and is
// set apart by name, unless its line prints other digits beside it.
#include <map>

#include "engine/readers/dates.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "engine/readers/grammar.h"

namespace cw::eqbank_account {
namespace {

// What a printed label stands for: the control it fills and the operator its figure may show.
struct Label {
  std::string_view control_id;
  // The one operator the figure may carry besides none.
  std::string_view op;
};

const std::map<std::string, Label, std::less<>>& LABELS() {
  static const std::map<std::string, Label, std::less<>> labels = {
      {"Opening balance", {OPENING_BALANCE, ""}},
      {"Total deposits", {TOTAL_CREDITS, "+"}},
      {"Total withdrawals", {TOTAL_DEBITS, "-"}},
      {"Closing balance", {CLOSING_BALANCE, "="}},
  };
  return labels;
}

// The dollar sign and two decimals are required, with at most one space after the operator: "+
// $1,234.56" fits, "$1,234" does not.
const Regex& SUMMARY_FIGURE() {
  static const Regex pattern(R"(^[+=-]? ?\$[\d,]*\d\.\d\d$)");
  return pattern;
}

inline constexpr std::string_view INTEREST_LABEL = "Total interest";

// Label and figure must each be one word, in that order. A line with fewer than two words or an
// unknown label is passed over silently; once the label is known, anything wrong with its figure
// is a finding and gives no control.
void left_panel(const Line& left, std::vector<ReadControl>& controls, std::vector<ReadFinding>& findings, int page) {
  if (left.size() < 2) return;
  const auto label = LABELS().find(norm(left[0].text));
  if (label == LABELS().end()) return;
  const std::string control_id(label->second.control_id);
  const Word& figure = left[1];
  const std::string text = norm(figure.text);
  std::string_view op;
  // The operator is a view into text, so text has to outlive it. Empty means none was printed,
  // which each label accepts.
  if (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == '=')) op = std::string_view(text).substr(0, 1);
  const std::optional<MoneyValue> value = money_value(figure, MONEY_OPERATOR_TOTAL);
  // The operator must be the label's own: "- $50.00" beside "Total withdrawals" gives 50.00
  // without a sign, while "+ $50.00" there, or any operator beside "Opening balance", is a
  // finding.
  if (left.size() > 2 || !SUMMARY_FIGURE().fullmatch(text) || !value || (!op.empty() && op != label->second.op)) {
    findings.push_back(ReadFinding{.reason = std::string(SUMMARY_FIGURE_UNREADABLE), .page = page, .detail = control_id});
    return;
  }
  controls.push_back(ReadControl{.control_id = control_id, .value = *value, .label_words = {left[0]}});
}

// Setting the figure apart keeps left_unread() from reporting it on a page without a table.
void right_panel(const Line& right, std::vector<Exclusion>& excluded, std::vector<ReadFinding>& findings, int page) {
  if (right.size() < 2 || !norm(right[0].text).starts_with(INTEREST_LABEL)) return;
  std::vector<const Word*> figures;
  std::size_t digits = 0;
  for (std::size_t index = 1; index < right.size(); ++index) {
    if (is_money_shaped(right[index].text)) figures.push_back(&right[index]);
    if (holds_digit(right[index].text)) ++digits;
  }
  // The one figure must also be the only word after the label that holds a digit. "$12.34" alone
  // is set apart; "$12.34" with "2024" beside it counts two digit words and is a finding, as is a
  // label with no figure.
  if (figures.size() == 1 && digits == 1) {
    excluded.emplace_back(*figures.front(), std::string(EXCLUDE_INTEREST_PANEL));
  } else {
    findings.push_back(ReadFinding{.reason = std::string(INTEREST_PANEL_AMBIGUOUS), .page = page});
  }
}

}  // namespace

// Both panels print on the same lines, so each line is split before either is read; otherwise a
// right panel word would count as an extra word beside a left panel figure.
std::vector<ReadControl> summary(const std::vector<Line>& lines, std::vector<Exclusion>& excluded,
                                 std::vector<ReadFinding>& findings, int page) {
  std::vector<ReadControl> controls;
  for (const Line& line : lines) {
    Line left;
    Line right;
    for (const Word& word : line) {
      // A word that crosses the boundary, such as one from 290 to 310, goes to neither panel.
      if (word.x1 <= SUMMARY_PANEL_X1) left.push_back(word);
      if (word.x0 > SUMMARY_PANEL_X1) right.push_back(word);
    }
    left_panel(left, controls, findings, page);
    right_panel(right, excluded, findings, page);
  }
  return controls;
}

}  // namespace cw::eqbank_account
