/*
 * Turns printed words into figures and dates, and judges whether page markers form a whole
 * statement. The printed-date readers strip whitespace, match a pattern and hand back the numbers
 * as printed, without range tests. The placing functions give a month and day a year, either by
 * trying each year of a period or by comparing months with the period's end, and both go through
 * calendar_date, where impossible dates become none. Unreadable input is reported as none or a
 * reason code, not thrown. The only lasting state is the set of compiled patterns.
 */
#include "engine/readers/dates.h"

#include <algorithm>
#include <set>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

struct Patterns {
  // Letters after the first three are skipped, so "January31" gives "Jan" and 31. The day may not
  // be followed by another digit, which keeps "Jan2024" from being read as a day.
  Regex month_day{R"(([A-Za-z]{3})[A-Za-z]*\.?\s?(\d{1,2})(?!\d))"};
  Regex iso{R"(^(\d{4})-(\d{2})-(\d{2})$)"};
  Regex mm_dd_yyyy{R"(^(\d{2})/(\d{2})/(\d{4})$)"};
};

// Compiled on the first call and shared by every later one.
const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// The date, or none when it does not exist. Ranges are tested before the calendar
// types see the numbers, which would otherwise wrap large values.
std::optional<Date> calendar_date(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return make_date(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

// Steps by whole characters, not bytes, so whitespace encoded in several bytes is removed without
// leaving part of it behind.
std::string without_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto [code_point, length] = decode_utf8(text, pos);
    if (!is_space(code_point)) out.append(text.substr(pos, length));
    pos += length;
  }
  return out;
}

int year_of(const Date& date) { return static_cast<int>(date.year()); }

}  // namespace

std::string norm(std::string_view text) { return collapse_whitespace(text); }

// Nothing marks where one word ended, so "Page:", "2 of" and "3" become "Page:2of3"; patterns
// matched against the result must not expect spaces.
std::string compact_text(const std::vector<Word>& words) {
  std::string text;
  for (const Word& word : words) text += without_whitespace(word.text);
  return text;
}

std::optional<MoneyValue> money_value(const std::vector<Word>& words, std::string_view rule) {
  try {
    const Decimal amount = parse_money(rule, line_text(words, " "));
    return MoneyValue::make({.value = amount, .words = words, .rule = std::string(rule)});
  } catch (const GrammarError&) {
    return std::nullopt;
  }
}

std::optional<MoneyValue> money_value(const Word& word, std::string_view rule) {
  return money_value(std::vector<Word>{word}, rule);
}

// Tries the month and day in each year the period touches. For 15 Dec 2023 to 14 Jan 2024, 20
// December fits only in 2023 and 1 February fits nowhere. A period longer than a year can hold two
// candidates, which is reported as ambiguous.
std::pair<std::optional<Date>, std::string_view> date_in_period(int month, int day, const Date& start,
                                                                const Date& end, int tail_days) {
  // The tail moves only the end, and can bring in a further year: an end of 31 December with a
  // tail of 5 also admits early January.
  const Date last = add_days(end, tail_days);
  std::vector<Date> found;
  for (int year = year_of(start); year <= year_of(last); ++year) {
    // 29 February yields no candidate in a common year; it is not moved to a neighbouring day.
    const std::optional<Date> candidate = calendar_date(year, month, day);
    if (candidate && start <= *candidate && *candidate <= last) found.push_back(*candidate);
  }
  if (found.size() == 1) return {found.front(), ""};
  if (found.empty()) return {std::nullopt, ROW_DATE_OUTSIDE_PERIOD};
  return {std::nullopt, ROW_YEAR_AMBIGUOUS};
}

// Drops the reason, so a caller that must tell an outside date from an ambiguous one needs
// date_in_period.
std::optional<Date> place_in_period(int month, int day, const ReadIdentity& identity, int tail_days) {
  if (!identity.period_start || !identity.period_end) return std::nullopt;
  return date_in_period(month, day, identity.period_start->value(), identity.period_end->value(), tail_days).first;
}

std::optional<Date> place_by_period_end(int month, int day, const ReadIdentity& identity, int /*tail_days*/) {
  if (!identity.period_end) return std::nullopt;
  return year_of_period_end(month, day, identity.period_end->value());
}

// Only months are compared. With an end of 15 Feb 2024, December goes to 2023 and January to 2024,
// but 28 February also goes to 2024, after the end itself.
std::optional<Date> year_of_period_end(int month, int day, const Date& end) {
  const int end_month = static_cast<int>(static_cast<unsigned>(end.month()));
  const int year = month <= end_month ? year_of(end) : year_of(end) - 1;
  return calendar_date(year, month, day);
}

// Later matches replace earlier ones, so "Jan 1 - Jan 31" gives 31 January. A match whose letters
// are no month is passed over and the earlier result stays. The day is not range-tested.
std::optional<PrintedDate> last_month_day(std::string_view raw) {
  if (!is_valid_utf8(raw)) return std::nullopt;
  std::optional<PrintedDate> last;
  for (const Match& found : patterns().month_day.find_all(without_whitespace(raw))) {
    // Recased to the "Jan" form because the map's lookup is case-sensitive; the pattern admits
    // only ASCII letters, so byte arithmetic is enough.
    std::string key = found.str(1);
    key[0] = static_cast<char>(key[0] >= 'a' && key[0] <= 'z' ? key[0] - 'a' + 'A' : key[0]);
    for (std::size_t index = 1; index < key.size(); ++index) {
      if (key[index] >= 'A' && key[index] <= 'Z') key[index] = static_cast<char>(key[index] - 'A' + 'a');
    }
    if (const std::optional<int> month = MONTHS_TITLE.find(key)) {
      last = PrintedDate{.month = *month, .day = digits_value(found.str(2)), .year = std::nullopt};
    }
  }
  return last;
}

std::optional<PrintedDate> iso_date(std::string_view raw) {
  if (!is_valid_utf8(raw)) return std::nullopt;
  const std::optional<Match> found = patterns().iso.fullmatch(without_whitespace(raw));
  if (!found) return std::nullopt;
  return PrintedDate{.month = digits_value(found->str(2)),
                     .day = digits_value(found->str(3)),
                     .year = digits_value(found->str(1))};
}

std::optional<PrintedDate> mm_dd_yyyy(std::string_view raw) {
  if (!is_valid_utf8(raw)) return std::nullopt;
  const std::optional<Match> found = patterns().mm_dd_yyyy.fullmatch(without_whitespace(raw));
  if (!found) return std::nullopt;
  return PrintedDate{.month = digits_value(found->str(1)),
                     .day = digits_value(found->str(2)),
                     .year = digits_value(found->str(3))};
}

// With a closing page, only the pages before it must be present; without one, all pages up to the
// printed count must be. Markers 1 of 3 and 2 of 3 pass if the second page closes the statement,
// but otherwise page 3 is missing.
std::optional<std::string_view> page_markers_finding(const std::vector<std::optional<PageMarker>>& markers,
                                                     std::optional<int> closed_index) {
  std::set<int> totals;
  std::set<int> present;
  for (const std::optional<PageMarker>& marker : markers) {
    if (!marker) continue;
    totals.insert(marker->count);
    present.insert(marker->number);
  }
  // The set is ordered, so this is the largest printed count; with no marker read it is 0 and the
  // search for gaps has nothing to do.
  const long long printed = totals.empty() ? 0 : *totals.rbegin();
  const std::size_t upto = closed_index ? static_cast<std::size_t>(*closed_index) + 1 : markers.size();
  const std::optional<PageMarker> closed = closed_index ? markers.at(static_cast<std::size_t>(*closed_index))
                                                        : std::optional<PageMarker>();
  const long long limit = closed ? closed->number : printed + 1;

  // A single page may go without a marker. With several, each page up to and including the closing
  // one needs its marker, while unread ones after it are tolerated.
  if (markers.size() > 1) {
    const bool unread_before_close =
        std::any_of(markers.begin(), markers.begin() + static_cast<std::ptrdiff_t>(std::min(upto, markers.size())),
                    [](const std::optional<PageMarker>& marker) { return !marker.has_value(); });
    // Two page counts mean the pages are not one statement's, wherever they stand.
    if (unread_before_close || totals.size() > 1) return PAGE_MARKER_UNREADABLE;
  }
  // Stops at the first gap, so a misread huge page count costs nothing.
  for (long long page = 1; page < std::min(limit, printed + 1); ++page) {
    if (!present.contains(static_cast<int>(page))) return STATEMENT_PAGES_MISSING;
  }
  return std::nullopt;
}

}  // namespace cw
