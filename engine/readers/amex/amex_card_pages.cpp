// Figures outside the transaction tables: each figure line is excluded under the rule
// its own label or its page's label names, or its page is a page not read. Nothing
// here is bound, and no figure is excluded on any other ground.
#include <algorithm>

#include "engine/core/unicode.h"
#include "engine/readers/amex/internal/amex_card.h"
#include "engine/readers/grammar.h"
#include "engine/readers/kit/findings.h"

namespace cw::amex_card {

// True when the words hold at least one figure and each figure has a comma before its last two
// digits. The shape takes "1,234,56" and refuses "1,234.56", and one refusal decides the line. A
// word is split at blanks first, since it may hold several figures.
bool comma_shapes_only(const std::vector<Word>& words) {
  bool any = false;
  for (const Word& word : words) {
    for (const std::string& part : split_whitespace(word.text)) {
      if (!is_money_shaped(part)) continue;
      if (!patterns().comma_shape.match(part)) return false;
      any = true;
    }
  }
  // A line may count as a figure line only because split_figure joined two words; with no whole
  // figure in it, the answer here is false.
  return any;
}

// Returns whether this page itself carries the notice heading, and the read hands that back as
// continued_notice for the next page. A continuation without its own heading returns false, so the
// allowance reaches one page further and no more.
bool other_page(int number, const std::vector<Line>& lines, const std::set<SharedText>& used,
                reader_kit::Reading& reading, bool continued_notice) {
  const Patterns& re = patterns();
  const auto any_text = [&](const Regex& pattern) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return pattern.match(line_text(line)).has_value(); });
  };
  const bool rewards_page = any_text(re.rewards_page);
  std::optional<double> caption_height;
  // Only the first caption line counts. Its height is the lower limit for the dated rewards rows,
  // which are recognised above it.
  for (const Line& line : lines) {
    if (re.rewards_caption.search(line_text(line))) {
      caption_height = line.front().mid_y();
      break;
    }
  }
  const bool notice = number != 1 && any_text(re.notice_page);
  for (const Line& line : lines) {
    std::vector<Word> free;
    std::copy_if(line.begin(), line.end(), std::back_inserter(free),
                 [&](const Word& word) { return !used.contains(word.word_id); });
    // Words the summary has already used are left out, so a line whose only figures are those
    // needs no rule.
    const bool figure_line = std::any_of(free.begin(), free.end(), [](const Word& word) { return is_money_shaped(word.text); }) ||
                             split_figure(free);
    if (!figure_line) continue;
    const std::string text = line_text(line);
    std::optional<std::string_view> rule;
    // The first ground that holds wins, so the page-wide rewards and notice grounds come before
    // those that look at the line's own text.
    if (rewards_page || (caption_height && line.front().mid_y() < *caption_height &&
                         re.rewards_row_date.match(strip(line.front().text)))) {
      rule = EXCLUDE_REWARDS;
    } else if (notice) {
      rule = EXCLUDE_NOTICE;
    } else if (re.rate_table_line.search(text)) {
      rule = EXCLUDE_RATE_TABLE;
    } else if (number == 1 && re.panel_labels.search(text)) {
      rule = EXCLUDE_PANEL;
    } else if (number == 1 && re.debit_notice.search(text)) {
      rule = EXCLUDE_DEBIT_NOTICE;
    } else if (continued_notice && comma_shapes_only(free)) {
      rule = EXCLUDE_NOTICE;
    }
    // One figure without a ground marks the whole page as not read and ends the loop; exclusions
    // made for earlier lines stay in the reading.
    if (!rule) {
      reading.record_finding(PAGE_NOT_READ, number);
      return notice;
    }
    reading.exclude(digit_words(line, used), *rule);
  }
  return notice;
}

}  // namespace cw::amex_card
