// One line of a scanned page's control box, read box by box: a count may sit in the
// label's own box ("Credits 7") and a count box may start inside the label's box.
#include "engine/readers/grammar.h"
#include "engine/readers/kit/account_rows.h"
#include "engine/readers/td/internal/td_business_ocr.h"

namespace cw::td_business_ocr {
namespace {

// The count is an optional group: "Credits 7" and "Credits|7" capture 7, while "Credits" matches
// with nothing captured. A label other than "Credits" gets the debits pattern.
const Regex& label_pattern(std::string_view label) {
  static const Regex credits(R"(^Credits\s*\|?\s*(\d{1,3})?$)");
  static const Regex debits(R"(^Debits\s*\|?\s*(\d{1,3})?$)");
  return label == "Credits" ? credits : debits;
}

const Regex& COUNT() {
  static const Regex pattern(R"(^\d{1,3}$)");
  return pattern;
}

// How far left of the date column a label box may start.
constexpr double kLabelLead = 5.0;

}  // namespace

std::optional<Match> label(const Word& word) {
  const std::string text = stripped(word.text);
  for (const std::string_view name : {"Credits", "Debits"}) {
    if (auto found = label_pattern(name).match(text)) return found;
  }
  return std::nullopt;
}

// Takes the first fitting label box in line order and reads only that box's line. Controls and
// findings go into `reading`; the result holds the ids of the boxes accounted for, and is empty
// when no label was found.
std::set<SharedText> control_box(const Page& page, std::string_view label_text, const Band& band, Reading& reading) {
  const auto [count_id, total_id] = reader_kit::count_total_ids(label_text);
  const int number = page.page.number;
  const Regex& pattern = label_pattern(label_text);

  const Line* control_line = nullptr;
  const Word* label_box = nullptr;
  for (const Line& line : page.lines) {
    for (const Word& word : line) {
      // With a date column starting at 500, a label may start at 495 but not at 494, so the same
      // word in a description further left is passed over.
      if (word.x0 >= band.first - kLabelLead && pattern.match(stripped(word.text))) {
        label_box = &word;
        break;
      }
    }
    if (label_box) {
      control_line = &line;
      break;
    }
  }
  if (!label_box) {
    reading.record_finding(PAGE_CONTROL_MISSING, number);
    return {};
  }

  std::vector<const Word*> right_of_label;
  std::vector<const Word*> counts;
  std::vector<const Word*> totals;
  for (const Word& word : *control_line) {
    // A box counts as right of the label by its middle, not its left edge: with a label ending at
    // 440, a count box from 436 to 448 has its middle at 442 and is kept.
    if (&word == label_box || (word.x0 + word.x1) / 2 <= label_box->x1) continue;
    right_of_label.push_back(&word);
    if (COUNT().match(stripped(word.text))) counts.push_back(&word);
    if (is_money_shaped(word.text)) totals.push_back(&word);
  }
  // A count inside the label's box competes with separate ones, so "Credits 7" followed by a box
  // "7" makes two counts and is reported.
  const auto own = pattern.match(stripped(label_box->text));
  if (own && own->matched(1)) counts.push_back(label_box);

  std::set<SharedText> used = {label_box->word_id};
  // Without exactly one count and one total no control is recorded, yet the boxes right of the
  // label are still returned as used.
  if (counts.size() != 1 || totals.size() != 1) {
    for (const Word* word : right_of_label) used.insert(word->word_id);
    reading.record_finding(PAGE_CONTROL_UNREADABLE, number);
    return used;
  }
  const Word& count_box = *counts.front();
  const Word& total_box = *totals.front();
  // A total that yields no value is reported, but the count is still recorded.
  if (auto total = money_value(total_box)) {
    reading.controls.push_back(ReadControl{.control_id = total_id, .value = *total, .page = number});
  } else {
    reading.record_finding(PAGE_CONTROL_UNREADABLE, number);
  }
  const bool in_label = &count_box == label_box;
  // The rule follows where the count stands, because the text parsed is the whole box: "Credits 7"
  // in one case, "7" in the other.
  const std::string_view rule = in_label ? COUNT_AFTER_LABEL : COUNT_INTEGER;
  const std::int64_t count = parse_count(rule, stripped(count_box.text));
  reading.controls.push_back(
      ReadControl{.control_id = count_id,
                  .value = CountValue::make({.value = count, .words = {count_box}, .rule = std::string(rule)}),
                  .page = number,
                  .label_words = {*label_box}});
  // When the count sits in the label's box its id is already in the set, and inserting it again
  // changes nothing.
  used.insert(count_box.word_id);
  used.insert(total_box.word_id);
  return used;
}

}  // namespace cw::td_business_ocr
