// Page 1 of the Investments statement told apart by its captions: the allocation and
// holdings tables, whose figures are excluded once the table's closing line prints, and
// the Portfolio Cash block, whose four captions give the controls and whose breakdown
// of cash in and out by kind is excluded figure by figure. On every page the activity
// header hands the rest of the page to the activity reader.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/core/regex.h"
#include "engine/readers/wealthsimple/internal/wealthsimple_investment.h"

namespace cw::wealthsimple_investment {
namespace {

const Regex& ACTIVITY_HEADING() {
  static const Regex pattern("^Activity-");
  return pattern;
}

bool contains_all(const std::string& text, std::span<const std::string_view> parts) {
  return std::all_of(parts.begin(), parts.end(),
                     [&](std::string_view part) { return text.find(part) != std::string::npos; });
}

bool has_word(const Line& line, std::string_view compact) {
  return std::any_of(line.begin(), line.end(), [&](const Word& word) { return compact_text({word}) == compact; });
}

bool money(const Word& word) { return is_money_shaped(word.text); }

bool is_component_caption(std::string_view compact) {
  return std::find(COMPONENT_CAPTIONS.begin(), COMPONENT_CAPTIONS.end(), compact) != COMPONENT_CAPTIONS.end();
}

// The section a line's captions open: an exclusion rule, the cash heading, the empty
// text for the activity heading (which opens nothing), or none.
std::optional<std::string_view> heading_of(const std::string& text) {
  if (contains_all(text, ALLOCATION_CAPTIONS)) return EXCLUDE_ALLOCATION;
  if (contains_all(text, HOLDINGS_CAPTIONS)) return EXCLUDE_HOLDINGS;
  if (text == CASH_HEADING) return CASH_HEADING;
  if (ACTIVITY_HEADING().match(text)) return std::string_view();
  return std::nullopt;
}

// Whether the figure at `index` of the line is a cash-flow component: a component
// caption ends the run of words before it, or its last word is the second half of a
// caption whose head the previous line prints just above it.
bool is_component(const Line& line, std::size_t index, const Line& previous) {
  std::size_t from = index;
  while (from > 0 && !money(line[from - 1])) --from;
  for (std::size_t start = from; start < index; ++start) {
    if (is_component_caption(compact_text(std::vector<Word>(line.begin() + static_cast<std::ptrdiff_t>(start),
                                                            line.begin() + static_cast<std::ptrdiff_t>(index))))) {
      return true;
    }
  }
  const Word& label = line[index - 1];
  const std::string label_text = compact_text({label});
  for (const auto& [tail, head] : COMPONENT_SPLIT) {
    if (label_text != tail) continue;
    return std::any_of(previous.begin(), previous.end(), [&](const Word& word) {
      const double rise = word.y0 - label.y0;
      return compact_text({word}) == head && std::abs(word.x0 - label.x0) <= CONTINUATION_SLACK && rise > 0 &&
             rise <= SPLIT_CAPTION_GAP;
    });
  }
  return false;
}

void read_cash_line(int page, const Line& line, const Line& previous, InvestmentReading& reading) {
  reader_kit::Reading& gathered = reading.reading;
  const std::optional<ControlLine> control = control_caption(line);
  if (control) {
    if (gathered.has_control(control->control_id)) {
      gathered.record_finding(SUMMARY_LINE_AMBIGUOUS, page, std::string(control->control_id));
    } else {
      const std::optional<MoneyValue> figure = money_value(control->figure, MONEY_SPACED_SYMBOL);
      const bool total = control->control_id == TOTAL_CREDITS || control->control_id == TOTAL_DEBITS;
      if (!figure || (total && figure->value().is_negative())) {
        gathered.record_finding(SUMMARY_LINE_UNREADABLE, page, std::string(control->control_id));
      } else {
        gathered.controls.push_back(ReadControl{
            .control_id = std::string(control->control_id), .value = *figure, .label_words = control->caption});
      }
    }
  }
  for (std::size_t index = 0; index < line.size(); ++index) {
    const Word& word = line[index];
    if (!money(word) || (control && word.word_id == control->figure.word_id)) continue;
    if (index == 0 || money(line[index - 1])) continue;
    if (is_component(line, index, previous)) gathered.excluded.emplace_back(word, std::string(EXCLUDE_COMPONENT));
  }
}

}  // namespace

std::optional<ControlLine> control_caption(const Line& line) {
  const auto at = std::find_if(line.begin(), line.end(), money);
  if (at == line.end() || at == line.begin()) return std::nullopt;
  std::vector<Word> caption(line.begin(), at);
  const std::string text = compact_text(caption);
  for (const auto& [key, control_id] : CONTROL_CAPTIONS) {
    if (text == key) return ControlLine{.control_id = control_id, .caption = std::move(caption), .figure = *at};
  }
  return std::nullopt;
}

void read_page(int page, const std::vector<Line>& lines, bool first, InvestmentReading& reading) {
  std::optional<std::string_view> section;
  std::vector<Word> pending;
  const Line none;
  const Line* previous = &none;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    if (header(line)) {
      reading.activity_seen = true;
      std::vector<int>& pages = reading.reading.transaction_pages;
      if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
      read_activity(page, std::vector<Line>(lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end()), reading);
      return;
    }
    if (!first) continue;
    if (const std::optional<std::string_view> heading = heading_of(compact_text(line))) {
      section = heading->empty() ? std::nullopt : heading;
      pending.clear();
    }
    if (section == EXCLUDE_ALLOCATION || section == EXCLUDE_HOLDINGS) {
      for (const Word& word : line) {
        if (money(word)) pending.push_back(word);
      }
      if (has_word(line, section == EXCLUDE_ALLOCATION ? ALLOCATION_CLOSE : HOLDINGS_CLOSE)) {
        reading.reading.exclude(pending, *section);
        section.reset();
        pending.clear();
      }
    } else if (section == CASH_HEADING) {
      read_cash_line(page, line, *previous, reading);
    }
    previous = &line;
  }
}

}  // namespace cw::wealthsimple_investment
