#include "engine/readers/card/card_panel.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/unicode.h"
#include "engine/readers/card/card_detect.h"
#include "engine/readers/card/card_page.h"
#include "engine/readers/card/card_table.h"
#include "engine/readers/grammar.h"

namespace cw::card {
namespace {

struct Patterns {
  Regex points{R"(\b(Points|Miles|Cash Back)\b)"};
  Regex minimum{R"((?i)^Minimum Payment\b)"};
  Regex past_due{R"((?i)^Past due\b)"};
  Regex limit{R"((?i)^(Credit limit|Available credit)\b)"};
};

const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

struct Binding {
  const Regex CardLayout::*label;
  std::string_view control_id;
  std::string_view rule;
};

// The opening and closing keep their printed sign (a credit balance is negative);
// the payments total is its figure's size, whichever sign a bank prints it with.
constexpr std::array<Binding, 3> BOUND_LABELS = {{
    {&CardLayout::opening_label, OPENING_BALANCE, MONEY_SPACED_SIGN},
    {&CardLayout::payments_label, TOTAL_DEBITS, MONEY_MAGNITUDE},
    {&CardLayout::closing_label, CLOSING_BALANCE, MONEY_SPACED_SIGN},
}};

// Holds a cased letter and no lower-case or title-case one.
bool capitalised(std::string_view text) {
  bool cased = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    const std::string_view category = general_category(code_point);
    if (category == "Ll" || category == "Lt") return false;
    if (category == "Lu") cased = true;
    pos += length;
  }
  return cased;
}

bool digits_only(std::string_view text) {
  if (text.empty()) return false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (!is_digit(code_point)) return false;
    pos += length;
  }
  return true;
}

// The exclusion rule for a figure line bound to no control, or none to leave it.
std::optional<std::string_view> unbound_rule(const CardLayout& layout, const std::string& label) {
  if (layout.components.match(label)) return "balance_box_component";
  if (patterns().minimum.match(label)) return "minimum_payment";
  if (patterns().points.search(label)) return "rewards_panel";
  if (patterns().past_due.match(label)) return "past_due_amount";
  if (patterns().limit.match(label)) return "credit_limit";
  return std::nullopt;
}

}  // namespace

const Regex& STUB_PATTERN() {
  static const Regex pattern(R"(\b(NEW|CREDIT) ?BALANCE MINIMUM PAYMENT PAYMENT ?DUE ?DATE AMOUNT ?PAID$)");
  return pattern;
}

void panel(const CardLayout& layout, const std::vector<Word>& words, int number, double tolerance, Reading& reading) {
  bool in_box = false;
  bool in_rewards = false;
  for (const std::vector<Word>& line : rows_by_y(words, tolerance)) {
    std::vector<Word> money_words;
    for (const Word& word : line) {
      if (is_money_shaped(word.text)) money_words.push_back(word);
    }
    if (money_words.empty()) {
      const std::string text = line_text(line);
      if (BOX_PATTERN().search(text)) {
        in_box = true;
        in_rewards = false;
      } else if (patterns().points.search(text)) {
        in_rewards = true;
      } else if (capitalised(text)) {
        in_box = false;
        in_rewards = false;
      }
      continue;
    }
    if (in_rewards) {
      // A rewards summary prints its own balances in points or dollars of rewards:
      // never the statement's.
      exclude(reading, layout, money_words, "rewards_panel");
      continue;
    }
    const std::vector<Word> figure =
        money_words.size() == 1 ? signed_figure(line, money_words.front()) : money_words;
    std::vector<Word> label_words;
    for (const Word& word : line) {
      const bool in_figure = std::any_of(figure.begin(), figure.end(),
                                         [&](const Word& part) { return part.word_id == word.word_id; });
      if (!in_figure) label_words.push_back(word);
    }
    const std::string label = line_text(label_words);
    const auto binding = std::find_if(BOUND_LABELS.begin(), BOUND_LABELS.end(),
                                      [&](const Binding& candidate) { return (layout.*candidate.label).match(label); });
    if (binding == BOUND_LABELS.end()) {
      // A minus printed apart is part of its figure, and set apart with it.
      if (const std::optional<std::string_view> rule = unbound_rule(layout, label)) {
        exclude(reading, layout, figure, *rule);
      }
      continue;
    }
    if (!in_box) {
      reading.record_finding("control_outside_box", number, at(line));
      continue;
    }
    if (binding->control_id == CLOSING_BALANCE) in_box = false;
    const std::string control_id(binding->control_id);
    std::optional<MoneyValue> value = money(figure, binding->rule);
    if (!value) {
      reading.findings.push_back(
          ReadFinding{.reason = "control_figure_unreadable", .page = number, .detail = control_id});
    } else if (reading.has_control(control_id)) {
      reading.findings.push_back(ReadFinding{.reason = "control_printed_twice", .page = number, .detail = control_id});
    } else {
      reading.controls.push_back(ReadControl{
          .control_id = control_id, .value = std::move(*value), .page = std::nullopt, .label_words = label_words});
    }
  }
}

std::optional<double> stub_y(const std::vector<Word>& words, double tolerance) {
  for (const std::vector<const Word*>& line : row_views_by_y(words, tolerance)) {
    if (!STUB_PATTERN().search(line_text(line))) continue;
    // A barcode printed down the margin puts one digit on each printed line: it is
    // not part of the stub's caption.
    std::optional<double> top;
    for (const Word* word : line) {
      if (!digits_only(word->text)) top = top ? std::max(*top, word->y1) : word->y1;
    }
    if (top) return *top + STUB_LEAD;
  }
  return std::nullopt;
}

}  // namespace cw::card
