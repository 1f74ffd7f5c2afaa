// The account summary of page 1: four left-panel lines, each a label and one figure,
// read into the statement's four controls; on the OCR routes the panel's lines are
// first rebuilt from the bottoms of the word boxes, and labels may lose an operator.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/readers/cibc/internal/cibc_account.h"

namespace cw::cibc_account {
namespace {

// The pattern is matched against compacted label text, so it holds no spaces and the printed "="
// is part of it: "Closing balance on Mar 31, 2024 =" has to arrive as
// "ClosingbalanceonMar31,2024=".
const Regex& SUMMARY_CLOSING() {
  static const Regex pattern(R"(^Closingbalanceon(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\d{1,2},\d{4}=$)");
  return pattern;
}

// The same label without its "=", accepted by key_of only when the ocr flag is set.
const Regex& SUMMARY_CLOSING_OCR() {
  static const Regex pattern(R"(^Closingbalanceon(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\d{1,2},\d{4}$)");
  return pattern;
}

struct Expected {
  std::string_view key;
  std::string_view control_id;
};
// Each key has to equal a string key_of returns. A key that differs would find no entry in
// summary, and its line would be recorded as unreadable.
constexpr std::array<Expected, 4> EXPECTED = {{
    {.key = "opening", .control_id = OPENING_BALANCE},
    {.key = "Withdrawals", .control_id = TOTAL_DEBITS},
    {.key = "Deposits", .control_id = TOTAL_CREDITS},
    {.key = "closing", .control_id = CLOSING_BALANCE},
}};

// The operator belongs to the label on the text route, so a bare "Deposits" there is no summary
// line. The returned views point at string literals and outlive the label passed in.
std::optional<std::string_view> key_of(const std::string& label, bool ocr) {
  if (SUMMARY_OPENING().fullmatch(label)) return "opening";
  if (SUMMARY_CLOSING().fullmatch(label) || (ocr && SUMMARY_CLOSING_OCR().fullmatch(label))) return "closing";
  if (label == "Withdrawals-") return "Withdrawals";
  if (label == "Deposits+") return "Deposits";
  if (ocr && label == "Withdrawals") return "Withdrawals";
  if (ocr && label == "Deposits") return "Deposits";
  return std::nullopt;
}

}  // namespace

std::vector<Line> by_base(const std::vector<Line>& lines) {
  std::vector<Word> words;
  for (const Line& line : lines) {
    for (const Word& word : line) {
      if (word.x0 < PANEL_X) words.push_back(word);
    }
  }
  // Highest base first, so the word that opens a group is its highest one.
  std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.y0 > b.y0; });
  std::vector<Line> groups;
  for (const Word& word : words) {
    auto joined = std::find_if(groups.begin(), groups.end(), [&](const Line& group) {
      // The comparison is with the group's first word and not the last one added, so a slanting
      // run of words cannot chain two lines together. With a band of 3, bases 500, 498 and 496
      // give {500, 498} and {496}.
      return std::abs(group.front().y0 - word.y0) <= SUMMARY_BASE_BAND;
    });
    if (joined == groups.end()) {
      groups.push_back({word});
    } else {
      joined->push_back(word);
    }
  }
  // Sorting left to right has to wait until all groups are formed, because front() must stay the
  // highest word while words are still joining.
  for (Line& group : groups) {
    std::stable_sort(group.begin(), group.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
  }
  return groups;
}

void summary(int page, const std::vector<Line>& lines, Reading& reading, bool ocr) {
  // A local copy that shrinks as lines are found: a second line with the same key finds no entry
  // and ends as a finding instead of a second control.
  std::vector<Expected> expected(EXPECTED.begin(), EXPECTED.end());
  for (const Line& line : lines) {
    std::vector<Word> figures;
    std::vector<Word> label_words;
    for (const Word& word : line) {
      if (word.x0 >= PANEL_X) continue;
      if (FIGURE().fullmatch(word.text)) {
        figures.push_back(word);
      } else {
        label_words.push_back(word);
      }
    }
    if (ocr && !figures.empty()) {
      const double figure_x0 = figures.front().x0;
      // A label word has to end at or before the first figure's left edge. With the figure
      // starting at 200, a word ending at 205 is dropped and one ending at 200 stays.
      std::erase_if(label_words, [&](const Word& word) { return word.x1 > figure_x0; });
    }
    const std::optional<std::string_view> key = key_of(compact_text(label_words), ocr);
    if (!key) continue;
    std::optional<std::string_view> control_id;
    const auto entry = std::find_if(expected.begin(), expected.end(), [&](const Expected& e) { return e.key == *key; });
    if (entry != expected.end()) {
      control_id = entry->control_id;
      expected.erase(entry);
    }
    std::optional<MoneyValue> figure;
    if (figures.size() == 1) figure = money_value(figures.front());
    const bool total = control_id == TOTAL_DEBITS || control_id == TOTAL_CREDITS;
    // The entry was erased before the figure is judged, so an unreadable line still uses up its
    // key. A negative opening or closing balance is accepted, a negative total is not.
    if (!control_id || !figure || (total && figure->value().is_negative())) {
      reading.kit.record_finding(SUMMARY_LINE_UNREADABLE, page, std::string(*key));
      continue;
    }
    reading.kit.controls.push_back(
        ReadControl{.control_id = std::string(*control_id), .value = std::move(*figure), .label_words = label_words});
  }
}

}  // namespace cw::cibc_account
