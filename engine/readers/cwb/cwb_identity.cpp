// What identifies the statement and proves it whole: the masthead's bank name, the
// one account line of page 1, the statement date in the right panel, and the page
// markers, none on page 1 and "Page: n of m" on every later page.
#include "engine/core/unicode.h"
#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/lines.h"

namespace cw::cwb_business_account {
namespace {

// Joins the map's own keys into "JAN|FEB|...|DEC", so whatever month the pattern captures is sure
// to be found again; statement_date dereferences that lookup unchecked.
std::string months_alternation() {
  std::string alternation;
  for (const auto& [name, number] : MONTHS_UPPER.entries) alternation += (alternation.empty() ? "" : "|") + std::string(name);
  return alternation;
}

// Written for compacted text, hence no spaces: "Statement date: 31 JAN 2024" arrives as
// "Statementdate:31JAN2024".
const Regex& STATEMENT_DATE() {
  static const Regex pattern("^Statementdate:(\\d{2})(" + months_alternation() + ")(\\d{4})$");
  return pattern;
}

const Regex& ACCOUNT() {
  static const Regex pattern(R"(^(.*Account)\s*(\d{12})$)");
  return pattern;
}

const Regex& PAGE() {
  static const Regex pattern(R"(^Page:(\d+)of(\d+)$)");
  return pattern;
}

// Judged by the left edge alone, so a word that starts left of the panel and runs into it is left
// out.
Line right_panel(const Line& line) {
  Line panel;
  for (const Word& word : line) {
    if (word.x0 >= RIGHT_PANEL_X) panel.push_back(word);
  }
  return panel;
}

}  // namespace

// Vertical positions grow upward, so the masthead is everything with a bottom edge at or above
// MASTHEAD_Y. The name must be a word of its own, and the first one found wins.
std::optional<TextValue> institution(const std::vector<Word>& words) {
  for (const Word& word : words) {
    if (norm(word.text) == INSTITUTION && word.y0 >= MASTHEAD_Y && word.x1 <= LEFT_X) {
      return reader_kit::text_value(std::string(INSTITUTION), {word}, TEXT_AS_PRINTED);
    }
  }
  return std::nullopt;
}

// Name and number come from the same line or not at all. A second qualifying line, even an
// identical one, leaves both unread, because nothing here could choose between them.
std::pair<std::optional<TextValue>, std::optional<TextValue>> account(const std::vector<Line>& lines) {
  std::optional<std::pair<Match, Line>> found;
  int qualifying = 0;
  for (const Line& line : lines) {
    Line kept;
    for (const Word& word : line) {
      if (word.x0 < RIGHT_PANEL_X) kept.push_back(word);
    }
    // Matched with its spaces kept, since group 1 becomes the printed account name; the bank-name
    // test uses compacted text, so a name split as "C" and "WB" still counts.
    auto match = ACCOUNT().fullmatch(norm(line_text(kept)));
    if (!match || !compact_text(kept).starts_with(INSTITUTION)) continue;
    ++qualifying;
    found.emplace(std::move(*match), std::move(kept));
  }
  if (qualifying != 1) return {std::nullopt, std::nullopt};
  const auto& [match, words] = *found;
  return {reader_kit::text_value(norm(match.str(1)), words, TEXT_AS_PRINTED),
          reader_kit::text_value(match.str(2), words, TEXT_AS_PRINTED)};
}

// The first panel that fits the pattern decides: if its date does not exist or its year is 0000,
// the result is none and later lines are not tried.
std::optional<DateValue> statement_date(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    const Line panel = right_panel(line);
    const auto found = STATEMENT_DATE().fullmatch(compact_text(panel));
    if (!found) continue;
    // Two and four digits of any script.
    const auto date = make_date(digits_value(found->str(3)), static_cast<unsigned>(*MONTHS_UPPER.find(found->str(2))),
                                static_cast<unsigned>(digits_value(found->str(1))));
    if (!date || static_cast<int>(date->year()) == 0) return std::nullopt;
    return DateValue::make({.value = *date, .words = panel, .rule = std::string(PERIOD_RULE)});
  }
  return std::nullopt;
}

// Pages are judged by their place in the list, not by the number stored with them. Of three pages,
// the second must read "Page:2of3" and the third "Page:3of3".
bool pages_complete(const std::vector<PageLines>& pages) {
  for (std::size_t position = 1; position <= pages.size(); ++position) {
    std::vector<PageMarker> markers;
    // Set when text has the marker's shape but its numbers were refused; such a page fails even if
    // a good marker stands beside it.
    bool unread = false;
    for (const Line& line : pages[position - 1].second) {
      const auto found = PAGE().fullmatch(compact_text(right_panel(line)));
      if (!found) continue;
      const auto marker = reader_kit::read_marker(*found);
      if (marker) {
        markers.push_back(*marker);
      } else {
        unread = true;
      }
    }
    if (position == 1) {
      if (!markers.empty() || unread) return false;
      continue;
    }
    if (unread || markers.size() != 1) return false;
    if (markers[0].number != static_cast<int>(position) || markers[0].count != static_cast<int>(pages.size())) {
      return false;
    }
  }
  return true;
}

}  // namespace cw::cwb_business_account
