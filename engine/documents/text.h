#pragma once
// The money and date lexis every document reader shares. Strict, never repairing:
// a money figure prints exactly two decimals, and a numeric date is read only where
// its halves settle day and month by themselves; no convention is ever chosen.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/regex.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

// The printed forms of a date, in the order they are tried.
enum class DateForm : int { kIso = 0, kMonDY = 1, kDMonY = 2, kYMonD = 3, kMonDYy = 4, kDMonYy = 5, kNumeric = 6 };

// Why date-shaped text gave no date.
enum class DateRefusal : int { kAmbiguous = 0, kNotADate = 1 };

}  // namespace documents

template <>
struct NameTable<documents::DateForm> {
  static constexpr std::array<std::pair<documents::DateForm, std::string_view>, 7> entries = {{
      {documents::DateForm::kIso, "iso"},
      {documents::DateForm::kMonDY, "mon-d-y"},
      {documents::DateForm::kDMonY, "d-mon-y"},
      {documents::DateForm::kYMonD, "y-mon-d"},
      {documents::DateForm::kMonDYy, "mon-d-yy"},
      {documents::DateForm::kDMonYy, "d-mon-yy"},
      {documents::DateForm::kNumeric, "numeric"},
  }};
};

template <>
struct NameTable<documents::DateRefusal> {
  static constexpr std::array<std::pair<documents::DateRefusal, std::string_view>, 2> entries = {{
      {documents::DateRefusal::kAmbiguous, "ambiguous"},
      {documents::DateRefusal::kNotADate, "not_a_date"},
  }};
};

namespace documents {

// A match of one of the lexis patterns. `match` counts in bytes of the UTF-8 text;
// `start` and `end` count characters, as the readers do.
struct TextMatch {
  Match match;
  std::string text() const { return match.str(); }
  std::size_t start() const;
  std::size_t end() const;
};

struct MoneyValue {
  Decimal value;  // keeps the two printed places
  TextMatch match;
};

// Exactly one of `value` and `refusal` is set.
struct DateRead {
  std::optional<Date> value;
  std::optional<DateRefusal> refusal;
  TextMatch match;
};

struct DateFound {
  DateForm form;
  DateRead read;
};

// The money pattern, compiled once.
const Regex& money_pattern();
// The date patterns in the order they are tried.
const std::array<std::pair<DateForm, const Regex*>, 7>& date_patterns();
// Three-letter lower-case abbreviation to month number.
const std::map<std::string, int, std::less<>>& months();
inline constexpr std::array<std::string_view, 12> MONTH_NAMES = {"January",   "February", "March",    "April",
                                                                 "May",       "June",     "July",     "August",
                                                                 "September", "October",  "November", "December"};

// Every money figure in the text, in text order. A figure too long for an exact
// decimal throws OverflowError rather than let the next figure bind in its place.
std::vector<MoneyValue> money_values(std::string_view text);
// The value of a text that is one money figure and nothing else, or none.
std::optional<Decimal> money_only(std::string_view text);
// Whether the text ends in a money figure in any form a page prints it, as an amount
// column does: the wide shape (a decimal comma, "CR", "DR", a trailing minus or full
// stop) or whole dollars beside a dollar sign ("$80", "80 $"); a dollar sign, a
// currency code, a till's tax flag or a paid stamp after it aside. A figure inside a
// sentence, or ending one ("a fee of $25"), ends nothing. Reads no value: a figure this
// finds may be one `money_values` cannot read.
bool ends_in_money(std::string_view text);
// The date a match of that form's pattern prints, or its refusal.
DateRead read_date(DateForm form, const Match& match);

// Date-shaped texts, unambiguous forms first; a span taken by an earlier form, even
// by a refusal, is not read again. Lazy: each `next` searches only as far as needed.
class DateScan {
 public:
  explicit DateScan(std::string_view text);
  std::optional<DateFound> next();

 private:
  std::string text_;
  std::size_t form_ = 0;
  std::size_t from_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> taken_;
};

inline DateScan dates_in(std::string_view text) { return DateScan(text); }

}  // namespace documents
}  // namespace cw
