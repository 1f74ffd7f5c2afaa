// The Account Summary: four lines, each label followed by its figure, the two totals
// with their counts in parentheses. Read exactly as printed, never computed.
#include <algorithm>

#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"
#include "engine/readers/rbc/internal/rbc_business_account.h"

namespace cw::rbc_business {
namespace {

using reader_kit::CONTROL_FIGURE_UNREADABLE;
using reader_kit::CONTROL_PRINTED_TWICE;

// The raw strings split the month's group: the first ends by opening the parenthesis and the one
// after MONTH_NAME() closes it. Spaces around the comma and before the day are optional.
const Regex& CLOSING() {
  static const Regex pattern(R"(^Closing balance on ()" + MONTH_NAME() + R"() ?\d{1,2} ?, ?\d{4}\b)");
  return pattern;
}

// The count in parentheses belongs to the match, so its word is among the label words that
// read_line later searches for the count.
const Regex& CREDITS() {
  static const Regex pattern(R"(^Total deposits & credits \(\d+\))");
  return pattern;
}

const Regex& DEBITS() {
  static const Regex pattern(R"(^Total cheques & debits \(\d+\))");
  return pattern;
}

const Regex& COUNT_WORD() {
  static const Regex pattern(R"(\(\d+\))");
  return pattern;
}

struct SummaryLine {
  const Regex& pattern;
  std::string_view money_id;
  // Empty on a balance line, which prints no count.
  std::string_view count_id;
};

// Compares ids, not text, so two words printed alike on one line stay distinct.
bool contains(const std::vector<Word>& words, const Word& word) {
  return std::any_of(words.begin(), words.end(), [&](const Word& other) { return other.word_id == word.word_id; });
}

bool is_operator(const Word& word) { return word.text == "+" || word.text == "-" || word.text == "="; }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Binds one summary line in stages: the label, the figure to its right, the operators between
// them, then the count on a total. The money control is stored before the count is tried, so an
// unreadable count costs only the count.
void read_line(const Line& line, const SummaryLine& summary_line, int page, Reading& reading) {
  std::optional<LineMatch> found = search_line(line, summary_line.pattern);
  if (!found) return;
  const std::vector<Word>& label = found->words;
  const bool total = !summary_line.count_id.empty();
  // The first value read stays. A printing that failed left no control behind, so a later one is
  // read without this finding.
  if (reading.has_control(summary_line.money_id)) {
    reading.record_finding(CONTROL_PRINTED_TWICE, page);
    return;
  }
  const Word& last_label = label.back();
  const Word* figure = nullptr;
  // Takes the leftmost figure starting at or past the label's end: with the label ending at 200
  // and figures at 210 and 400, the one at 210.
  for (const Word& word : line) {
    if (contains(label, word) || word.x0 < last_label.x1 || !is_figure(word.text)) continue;
    if (figure == nullptr || word.x0 < figure->x0) figure = &word;
  }
  std::vector<Word> carrier;
  if (figure != nullptr) {
    carrier = {*figure};
  } else {
    // With no separate figure, a label word that is itself money-shaped supplies it, as when one
    // box holds both label and amount.
    for (const Word& word : label) {
      if (is_money_shaped(word.text)) carrier.push_back(word);
    }
  }
  const std::string_view rule = total && figure != nullptr ? MONEY_OPERATOR_TOTAL : MONEY_SOLE_FIGURE;
  std::vector<Word> operators;
  if (!carrier.empty()) {
    for (const Word& word : line) {
      if (is_operator(word) && word.x0 >= last_label.x1 && word.x1 <= carrier.front().x0) operators.push_back(word);
    }
  }
  std::vector<Word> read_from;
  // An "=" is kept out of the value but stays in operators, so it is still stored with the label
  // and claimed as a control word.
  if (rule == MONEY_OPERATOR_TOTAL) {
    for (const Word& word : operators) {
      if (word.text != "=") read_from.push_back(word);
    }
  }
  read_from.insert(read_from.end(), carrier.begin(), carrier.end());
  const std::optional<MoneyValue> value = carrier.empty() ? std::nullopt : money_value(read_from, rule);
  if (!value) {
    reading.record_finding(CONTROL_FIGURE_UNREADABLE, page, std::string(summary_line.money_id));
    return;
  }
  std::vector<Word> label_words = label;
  label_words.insert(label_words.end(), operators.begin(), operators.end());
  reading.controls.push_back(ReadControl{.control_id = std::string(summary_line.money_id),
                                         .value = *value,
                                         .page = std::nullopt,
                                         .label_words = std::move(label_words)});
  // Claimed words are passed over by examine and by the activity page's check below the table.
  // After a failed read nothing is claimed.
  for (const Word& word : label) reading.control_words.insert(word.word_id);
  for (const Word& word : operators) reading.control_words.insert(word.word_id);
  for (const Word& word : carrier) reading.control_words.insert(word.word_id);
  if (!total) return;
  std::vector<Word> count_words;
  for (const Word& word : label) {
    if (COUNT_WORD().search(word.text)) count_words.push_back(word);
  }
  try {
    // Joins the catch below, so a missing count word and one that parse_count rejects end in the
    // same finding.
    if (count_words.empty()) throw GrammarError("no count word");
    const std::int64_t count = parse_count(COUNT_PARENTHESISED, line_text(count_words));
    reading.controls.push_back(
        ReadControl{.control_id = std::string(summary_line.count_id),
                    .value = CountValue::make(
                        {.value = count, .words = count_words, .rule = std::string(COUNT_PARENTHESISED)}),
                    .page = std::nullopt,
                    .label_words = label});
  } catch (const GrammarError&) {
    reading.record_finding(CONTROL_FIGURE_UNREADABLE, page, std::string(summary_line.count_id));
  }
}

}  // namespace

const Regex& OPENING() {
  static const Regex pattern(R"(^Opening balance on ()" + MONTH_NAME() + R"() ?\d{1,2} ?, ?\d{4}\b)");
  return pattern;
}

// Only the first character is tested as an operator: an operator printed in one word with its
// amount is judged on the amount after it, and a lone operator is no figure.
bool is_figure(std::string_view text) {
  if (is_money_shaped(text)) return true;
  if (text.empty()) return false;
  const std::string_view first = text.substr(0, 1);
  if (std::find(OPERATORS.begin(), OPERATORS.end(), first) == OPERATORS.end()) return false;
  const std::string_view rest = trimmed(text.substr(1));
  return !rest.empty() && is_money_shaped(rest);
}

void summary(const Page& first, Reading& reading) {
  const SummaryLine lines[] = {{OPENING(), OPENING_BALANCE, ""},
                               {CLOSING(), CLOSING_BALANCE, ""},
                               {CREDITS(), TOTAL_CREDITS, CREDIT_COUNT},
                               {DEBITS(), TOTAL_DEBITS, DEBIT_COUNT}};
  // Each line is tried against all four labels; a label that never appears records nothing here.
  for (const Line& line : first.lines) {
    for (const SummaryLine& summary_line : lines) read_line(line, summary_line, first.page.number, reading);
  }
}

}  // namespace cw::rbc_business
