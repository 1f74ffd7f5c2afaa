// One label's line of a page's control box: the count and the total of that page's
// credits or debits, each read from a single word chosen by position and shape.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/account_rows.h"
#include "engine/readers/td/internal/td_business.h"
#include "engine/readers/kit/money.h"

namespace cw::td_business {
namespace {

const Regex& CONTROL_FIGURE() {
  // A count or a total: the box prints both in one shape.
  static const Regex pattern = reader_kit::money_word(
      {.dollar = false, .digits = reader_kit::MoneyDigits::any, .cents_optional = true});
  return pattern;
}

// How far below and above the label's bottom edge a figure's bottom edge may lie, and
// how far left of the label's right edge a figure may start.
constexpr reader_kit::Window kFigures{.drop = 12.0, .rise = 1.0, .lead = 2.0};

bool has_point(const Word& word) { return word.text.find('.') != std::string::npos; }

}  // namespace

ControlBox control_box(const std::vector<Line>& lines, std::string_view label, const Calibration& calibration,
                       int page) {
  const Word* label_word = nullptr;
  for (const Line& line : lines) {
    for (const Word& word : line) {
      if (word.text == label && word.x0 > calibration.credit_x0) {
        label_word = &word;
        break;
      }
    }
    if (label_word) break;
  }
  if (!label_word) return {};

  const std::vector<const Word*> figures = reader_kit::figures_in_window(lines, *label_word, kFigures, CONTROL_FIGURE());
  const auto [count_id, total_id] = reader_kit::count_total_ids(label);
  ControlBox box{.controls = {}, .used = {*label_word}};
  if (figures.empty() || has_point(*figures.front())) return box;

  const Word& count_word = *figures.front();
  // ",5" fits the figure shape but not the count grammar: reported, never an engine error.
  try {
    const std::int64_t count = parse_count(COUNT_INTEGER, count_word.text);
    box.controls.push_back(ReadControl{
        .control_id = count_id,
        .value = CountValue::make({.value = count, .words = {count_word}, .rule = std::string(COUNT_INTEGER)}),
        .page = page,
        .label_words = {*label_word}});
  } catch (const GrammarError&) {
    box.finding = ReadFinding{.reason = std::string(PAGE_CONTROL_UNREADABLE), .page = page};
  }
  box.used.push_back(count_word);
  if (figures.size() == 1) return box;

  const Word& total_word = *figures.back();
  if (auto total = money_value(total_word)) {
    box.controls.push_back(ReadControl{.control_id = total_id, .value = *total, .page = page});
  }
  box.used.push_back(total_word);
  return box;
}

}  // namespace cw::td_business
