/*
 * Corrects misread characters in a recognised text, such as separators in figures, letters
 * standing for zeros and digits inside month names. repair runs a fixed table of regex steps,
 * feeds each the output of the one before and records the names of those that changed something.
 * Patterns and table are built on first use and shared by later calls.
 */
#include "engine/ocr/repair.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

using Step = std::function<std::string(const std::string&)>;

// A backslash not followed by a digit from 1 to 9 is copied as it stands. With groups 1, 234 and
// 56, the template "\1,\2.\3" gives "1,234.56".
std::string groups_template(const Match& match, std::string_view format) {
  // Expands "\1", "\2", "\3" in a replacement template.
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '\\' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      out += match.str(static_cast<std::size_t>(format[i + 1] - '0'));
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

bool has_decimal_digit(std::string_view text) {
  for (char32_t c : to_code_points(text)) {
    if (is_decimal(c)) return true;
  }
  return false;
}

bool is_month(std::string_view token) { return std::find(MONTHS.begin(), MONTHS.end(), token) != MONTHS.end(); }

// These helpers work on single bytes without the locale, so the bytes of a non-ASCII character
// pass through unchanged.
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Maps a digit to the capital letter it may stand for in a month, so "0CT" folds to "OCT" and
// "FE8" to "FEB". Other characters stay, which leaves a token with any other digit unable to match
// a month.
char month_fold(char c) {
  switch (c) {
    case '0': return 'O';
    case '1': return 'I';
    case '5': return 'S';
    case '8': return 'B';
    default: return c;
  }
}

// Most patterns check the neighbouring characters with lookarounds, which are not part of the
// match, so a replacement need not put them back.
struct Patterns {
  // There must be a space on at least one side of the separator. The two alternatives capture it
  // in different groups, and the step keeps whichever matched: "1, 234" and "1 ,234" both become
  // "1,234".
  Regex separator_spacing{R"((?<=\d)\s*([,.])\s+(?=\d)|(?<=\d)\s+([,.])(?=\d))"};
  // "1.234.56" becomes "1,234.56", while "1.234.567" is left alone because a third digit follows
  // the last stop.
  Regex double_dot{R"((?<![\d.,])(\d{1,3})\.(\d{3})\.(\d{2})(?![\d]))"};
  // A zero read for the letter O after two decimals: "12.340D" becomes "12.34OD".
  Regex overdrawn{R"((\d\.\d\d)0D\b)"};
  // "1:234.56" becomes "1,234.56". The three digits and two decimals required after the colon keep
  // a time such as "12:30" out.
  Regex group_colon{R"((?<![\d,.:;])(\d{1,3})[:;](\d{3})\.(\d{2})(?!\d))"};
  Regex double_stop{R"((?<=\d)\.\.(?=\d{2}(?!\d)))"};
  // Drops the stop from a doubled separator before a group of three: "1,.234.56" becomes
  // "1,234.56".
  Regex comma_stop{R"((?<=\d),\.(?=\d{3}[.,]))"};
  // "1,234,56" becomes "1,234.56". At least one full group of three must come first, so "12,34" is
  // not touched.
  Regex decimal_comma{R"((?<![\d,.:;])(\d{1,3}(?:,\d{3})+),(\d{2})(?![\d,.:;]))"};
  Regex trailing_stop{R"((?<=\d\.\d{2})\.(?=\s|$))"};
  // Only proposes candidates; the letter_zero function decides whether one is changed.
  Regex letter_zero{R"((?<![A-Za-z])\$?[\dOo][\dOo,]*\.[\dOo]{2}(?![\dA-Za-z]))"};
  // Ordinary three-letter words match too, and repair_month returns them unchanged.
  Regex month_candidate{R"((?<![A-Za-z0-9])([A-Za-z0-9]{3})(?=\d{1,2}\b|\b))"};
  // A month glued to what is printed before it: a figure's two decimals (a credit box
  // running into the date column, "83.150CT15"), or a day of one or two digits that
  // stands alone on its left, then a year or nothing ("310CT2024").
  Regex month_after_figure{R"((?<=\d\.\d\d)([A-Za-z0-9]{3})(?=\d{1,2}\b|\b))"};
  Regex month_after_day{
      R"((?:(?<=(?<![\d.,:;A-Za-z])\d)|(?<=(?<![\d.,:;A-Za-z])\d\d))([A-Za-z0-9]{3})(?=(?:\d{2}|\d{4})?\b))"};
  // A day right after a month, with a letter O among its one or two characters ("OCTO2").
  Regex day_after_month{R"((?<![A-Za-z])((?i:JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC))([0-9Oo]{1,2})\b)"};
  // Commas must split the figure into groups of three or be absent altogether.
  Regex grouped_figure{R"(^\$?(?:\d{1,3}(?:,\d{3})+|\d+)\.\d{2}$)"};
  std::array<std::pair<Regex, std::string_view>, 5> labels{{
      {Regex(R"((?<=\d )0F(?= \d))"), "OF"},
      {Regex(R"(\b[Cc][il1][o0]s[il1]ng\b)"), "Closing"},
      {Regex(R"(\bD ?eb[il1]ts\b)"), "Debits"},
      {Regex(R"(\bC ?red[il1]ts\b)"), "Credits"},
      {Regex(R"(\bBa[il1]ance\b)"), "Balance"},
  }};
};

// Compiled once and shared read-only by every thread.
const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// Replaces each letter O only if the figure already holds a digit and the result is well grouped.
// "1,2O4.5O" becomes "1,204.50"; "O.OO" stays for want of a digit, and "12,O4.50" stays because
// "12,04.50" is wrongly grouped.
std::string letter_zero(const Match& match) {
  const std::string figure = match.str();
  if (!has_decimal_digit(figure)) return figure;
  std::string zeroed = figure;
  std::replace_if(zeroed.begin(), zeroed.end(), [](char c) { return c == 'O' || c == 'o'; }, '0');
  return patterns().grouped_figure.fullmatch(zeroed) ? zeroed : figure;
}

// The patterns that call this match nothing beyond group 1, so returning the token leaves the text
// as it was. A token is changed only when it has a letter, is not a month already, and becomes one
// by folding exactly one digit.
std::string repair_month(const Match& match) {
  const std::string token = match.str(1);
  std::string upper = token;
  std::transform(upper.begin(), upper.end(), upper.begin(), ascii_upper);
  if (std::none_of(token.begin(), token.end(), is_ascii_letter) || is_month(upper)) return token;
  std::string folded = upper;
  std::transform(folded.begin(), folded.end(), folded.begin(), month_fold);
  if (!is_month(folded) || std::count_if(token.begin(), token.end(), is_ascii_digit) != 1) return token;
  const bool all_upper =
      std::all_of(token.begin(), token.end(), [](char c) { return !is_ascii_letter(c) || ascii_upper(c) == c; });
  // The printed case is kept: "0CT" gives "OCT", while "0ct" gives "Oct".
  if (all_upper) return folded;
  return std::string{folded[0], ascii_lower(folded[1]), ascii_lower(folded[2])};
}

// Only a letter O becomes a zero, and only where the day it makes is a day of a month.
std::string day_zero(const Match& match) {
  const std::string day = match.str(2);
  if (std::none_of(day.begin(), day.end(), [](char c) { return c == 'O' || c == 'o'; })) return match.str();
  std::string zeroed = day;
  std::replace_if(zeroed.begin(), zeroed.end(), [](char c) { return c == 'O' || c == 'o'; }, '0');
  // The pattern lets through one or two characters, digits or O, so stoi sees only digits here.
  // "OO" gives 0 and "4O" gives 40, and both leave the text unchanged.
  const int number = std::stoi(zeroed);
  if (number < 1 || number > 31) return match.str();
  return match.str(1) + zeroed;
}

// These four passes count as one repair. In "83.150CT15" the first finds nothing, as a digit
// stands before "0CT"; the second recognises the two decimals and gives "83.15OCT15".
std::string repair_months(const std::string& text) {
  std::string out = patterns().month_candidate.replace(text, repair_month);
  out = patterns().month_after_figure.replace(out, repair_month);
  out = patterns().month_after_day.replace(out, repair_month);
  return patterns().day_after_month.replace(out, day_zero);
}

// The order matters, because a step may need the shape an earlier one produces. "1,.234,56" first
// loses its extra stop and becomes "1,234,56"; only then does the decimal comma pattern match and
// give "1,234.56".
const std::array<std::pair<std::string_view, Step>, 11>& steps() {
  static const std::array<std::pair<std::string_view, Step>, 11> table = {{
      {REPAIR_SEPARATOR_SPACING,
       [](const std::string& text) {
         return patterns().separator_spacing.replace(
             text, [](const Match& m) { return m.matched(1) ? m.str(1) : m.str(2); });
       }},
      {REPAIR_DOUBLE_DOT,
       [](const std::string& text) {
         return patterns().double_dot.replace(text, [](const Match& m) { return groups_template(m, "\\1,\\2.\\3"); });
       }},
      {REPAIR_OVERDRAWN_SUFFIX,
       [](const std::string& text) {
         return patterns().overdrawn.replace(text, [](const Match& m) { return groups_template(m, "\\1OD"); });
       }},
      {REPAIR_GROUP_COLON,
       [](const std::string& text) {
         return patterns().group_colon.replace(text, [](const Match& m) { return groups_template(m, "\\1,\\2.\\3"); });
       }},
      {REPAIR_DOUBLE_STOP, [](const std::string& text) { return patterns().double_stop.replace(text, "."); }},
      {REPAIR_COMMA_STOP, [](const std::string& text) { return patterns().comma_stop.replace(text, ","); }},
      {REPAIR_DECIMAL_COMMA,
       [](const std::string& text) {
         return patterns().decimal_comma.replace(text, [](const Match& m) { return groups_template(m, "\\1.\\2"); });
       }},
      {REPAIR_TRAILING_STOP, [](const std::string& text) { return patterns().trailing_stop.replace(text, ""); }},
      {REPAIR_LETTER_ZERO, [](const std::string& text) { return patterns().letter_zero.replace(text, letter_zero); }},
      {REPAIR_MONTH_LETTER, repair_months},
      {REPAIR_LABEL_LETTER,
       [](const std::string& text) {
         std::string out = text;
         // The labels run one after another on the same string and are recorded together as one
         // repair.
         for (const auto& [pattern, replacement] : patterns().labels) out = pattern.replace(out, replacement);
         return out;
       }},
  }};
  return table;
}

}  // namespace

RepairedText repair(std::string_view text) {
  RepairedText result{.text = std::string(text), .repairs = {}};
  for (const auto& [name, step] : steps()) {
    std::string next = step(result.text);
    // A step is named once however many places it changed, and not at all if it changed none; the
    // names follow the table's order.
    if (next != result.text) {
      result.repairs.emplace_back(name);
      result.text = std::move(next);
    }
  }
  return result;
}

}  // namespace cw
