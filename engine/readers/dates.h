#pragma once
// What every statement reader shares: month names, whitespace normalisation, a
// figure read from its words under a named grammar, the placing of a year-less date
// inside the printed period, printed-date readers, and the page-marker test.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/grammar.h"

namespace cw {

inline constexpr std::array<std::string_view, 12> MONTH_NAMES = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Month keys in calendar order; lookups match letter for letter, case included.
struct MonthMap {
  std::array<std::pair<std::string_view, int>, 12> entries;

  constexpr std::optional<int> find(std::string_view key) const {
    for (const auto& [name, number] : entries) {
      if (name == key) return number;
    }
    return std::nullopt;
  }
  constexpr bool contains(std::string_view key) const { return find(key).has_value(); }
};

inline constexpr MonthMap MONTHS_FULL = {{{{"January", 1},
                                            {"February", 2},
                                            {"March", 3},
                                            {"April", 4},
                                            {"May", 5},
                                            {"June", 6},
                                            {"July", 7},
                                            {"August", 8},
                                            {"September", 9},
                                            {"October", 10},
                                            {"November", 11},
                                            {"December", 12}}}};
inline constexpr MonthMap MONTHS_TITLE = {{{{"Jan", 1},
                                             {"Feb", 2},
                                             {"Mar", 3},
                                             {"Apr", 4},
                                             {"May", 5},
                                             {"Jun", 6},
                                             {"Jul", 7},
                                             {"Aug", 8},
                                             {"Sep", 9},
                                             {"Oct", 10},
                                             {"Nov", 11},
                                             {"Dec", 12}}}};
inline constexpr MonthMap MONTHS_UPPER = {{{{"JAN", 1},
                                             {"FEB", 2},
                                             {"MAR", 3},
                                             {"APR", 4},
                                             {"MAY", 5},
                                             {"JUN", 6},
                                             {"JUL", 7},
                                             {"AUG", 8},
                                             {"SEP", 9},
                                             {"OCT", 10},
                                             {"NOV", 11},
                                             {"DEC", 12}}}};

inline constexpr std::string_view ROW_DATE_OUTSIDE_PERIOD = "row_date_outside_period";
inline constexpr std::string_view ROW_YEAR_AMBIGUOUS = "row_year_ambiguous";
inline constexpr std::string_view PAGE_MARKER_UNREADABLE = "page_marker_unreadable";
inline constexpr std::string_view STATEMENT_PAGES_MISSING = "statement_pages_missing";
// A member statement's summary lists an account whose section the pages do not hold.
inline constexpr std::string_view SUMMARY_ACCOUNT_NOT_HELD = "summary_account_not_held";

// Runs of whitespace become one space; none left at either end.
std::string norm(std::string_view text);
// Each word's text without whitespace, concatenated: split fragments read as one.
std::string compact_text(const std::vector<Word>& words);

// The figure the words print under `rule` (texts joined by one space), or none when
// the rule refuses it or is not registered. Other errors pass through.
std::optional<MoneyValue> money_value(const std::vector<Word>& words, std::string_view rule = MONEY_SIGNED_SUFFIX);
std::optional<MoneyValue> money_value(const Word& word, std::string_view rule = MONEY_SIGNED_SUFFIX);

// The one date with this month and day in [start, end + tail_days], or none with
// the reason ("" on success). No nearest year, no tie-break.
std::pair<std::optional<Date>, std::string_view> date_in_period(int month, int day, const Date& start,
                                                                const Date& end, int tail_days = 0);
// date_in_period over the identity's printed period; none without both bounds.
std::optional<Date> place_in_period(int month, int day, const ReadIdentity& identity, int tail_days);
// year_of_period_end over the identity's period end; the tail is ignored.
std::optional<Date> place_by_period_end(int month, int day, const ReadIdentity& identity, int tail_days);
// The end's year for a month up to the end's month, else the year before.
std::optional<Date> year_of_period_end(int month, int day, const Date& end);

// The last month and day printed in the text (whitespace removed first).
std::optional<PrintedDate> last_month_day(std::string_view raw);
// YYYY-MM-DD, whitespace removed; ranges are not tested.
std::optional<PrintedDate> iso_date(std::string_view raw);
// MM/DD/YYYY, whitespace removed; ranges are not tested.
std::optional<PrintedDate> mm_dd_yyyy(std::string_view raw);

// A page's printed "page n of m", or none where it was not read.
struct PageMarker {
  int number;
  int count;
  bool operator==(const PageMarker&) const = default;
};
// Whether a statement numbered page n of m has every page up to its closing line:
// PAGE_MARKER_UNREADABLE, STATEMENT_PAGES_MISSING or none. `closed_index` must lie
// inside `markers`.
std::optional<std::string_view> page_markers_finding(const std::vector<std::optional<PageMarker>>& markers,
                                                     std::optional<int> closed_index);

}  // namespace cw
