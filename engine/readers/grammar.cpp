/*
 * Reads printed figures and counts by named rules, each giving an exact decimal or a 64-bit count,
 * or throwing GrammarError. parse_money() and parse_count() look the name up in one table, run its
 * parser on the text and then check that the result is of the kind asked for. A parser checks the
 * encoding and trims or splits the text, matches it whole against a pattern, and converts the
 * captured digits. The patterns are shared and compiled once. is_money_shaped() stands outside the
 * table: it answers yes or no with a looser pattern and does not refuse.
 */
#include "engine/readers/grammar.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/unicode.h"

namespace cw {
namespace {

// These texts name the rule and do not quote the refused input. zeros_dropped() shares the signed
// suffix message because it falls back to that rule.
constexpr std::string_view kSignedSuffixMessage = "not a money figure under money.signed_suffix";
constexpr std::string_view kCountIntegerMessage = "not a count under count.integer";
constexpr std::string_view kSoleFigureMessage = "not exactly one figure under money.sole_figure_in_text";
constexpr std::string_view kSpacedSignMessage = "not a figure under money.spaced_sign";
constexpr std::string_view kOperatorTotalMessage = "not a figure under money.total_after_operator";
constexpr std::string_view kParenthesisedMessage = "not exactly one count under count.parenthesised_in_text";
constexpr std::string_view kItemsMessage = "not a count under count.parenthesised_items";
constexpr std::string_view kParensMessage = "not a figure under money.parenthesised_negative";
constexpr std::string_view kBeforeDateMessage = "not a figure and a date under money.figure_before_date";
constexpr std::string_view kAfterLabelMessage = "not a count under count.after_label";
constexpr std::string_view kCrSuffixMessage = "not a figure under money.cr_suffix_credit_balance";
constexpr std::string_view kSpacedSymbolMessage = "not a figure under money.spaced_currency_symbol";
constexpr std::string_view kZeroPairMessage = "not a figure under money.figure_beside_zero";
constexpr std::string_view kZeroPairCountMessage = "money.figure_beside_zero needs exactly one zero";

// Compiled once, on first use, and only read afterwards.
struct Patterns {
  // Takes "-$1,234.56", "12.00OD" and "12.00-". The comma positions are not checked, so "1,23.45"
  // fits too.
  Regex money{R"(^(?P<lead>-)?\$?(?P<body>\d[\d,]*\.\d{2})(?P<trail>OD|-)?$)"};
  // Allows one separator character between figure and date, as in "$12.34|JAN 5". The date part is
  // tested for shape only.
  Regex before_date{R"(^\$?(?P<body>\d[\d,]*\.\d{2})\s*[|/Il]?\s*[A-Z0-9]{3}\s?\d{1,2}$)"};
  Regex count{R"(^\d[\d,]*$)"};
  Regex after_label{R"(^[A-Za-z]+\s*\|?\s*(\d[\d,]*)$)"};
  Regex parenthesised{R"(^\((\d+)\)$)"};
  Regex spaced_symbol{R"(^(?P<lead>-)?\$ ?(?P<body>\d[\d,]*\.\d{2})$)"};
  Regex zero_pair{R"(^(?P<a>\$ ?\d[\d,]*\.\d{2}) (?P<b>\$ ?\d[\d,]*\.\d{2})$)"};
  Regex cr_suffix{R"(^\$?(?P<body>\d[\d,]*\.\d{2})\s?(?P<cr>CR)?$)"};
  Regex items{R"(^\((\d[\d,]*) items?\)$)"};
  // Each bracket is optional by itself, so the pattern alone also accepts "(5.00";
  // parenthesised_negative() has to compare the two.
  Regex parens{R"(^(?P<open>\()?\$?(?P<body>\d[\d,]*\.\d{2})(?P<close>\))?$)"};
  // Commas must set off groups of three here, and the cents may be missing or have one digit:
  // "1,234" and "5.5" both fit.
  Regex zeros_dropped{R"(^(?P<lead>-)?\$?(?P<body>(?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d{1,2})?)(?P<trail>OD|-)?$)"};
  // Wider than the parsing patterns, to catch anything that looks like a figure: "12,34", "(5.00)"
  // and "1.50." fit, but "1,234" does not, as it ends in three digits.
  Regex money_shape{R"(^[-(]?\$?-?\d[\d,]*[.,]\d{2}(?:OD|CR|DR|-|\))?\.?$)"};
};

// A function-local static is initialised once even when threads race for the first call.
const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

// Being noreturn, it lets callers use a match right after testing it, and lets a function that
// returns a value end in a refusal.
[[noreturn]] void refuse(std::string_view message) { throw GrammarError(std::string(message)); }

// A text that is not UTF-8 fits no grammar; refusing it here keeps the matcher's own
// failure from escaping as something other than a refusal.
std::string_view stripped(std::string_view text, std::string_view message) {
  // The result is a view into the caller's text, which must stay alive while it is used.
  if (!is_valid_utf8(text)) refuse(message);
  return strip(text);
}
std::vector<std::string> words_of(std::string_view text, std::string_view message) {
  if (!is_valid_utf8(text)) refuse(message);
  return split_whitespace(text);
}
// Runs of whitespace become single spaces, which the patterns with a literal space in them rely
// on.
std::string normalised(std::string_view text, std::string_view message) {
  if (!is_valid_utf8(text)) refuse(message);
  return collapse_whitespace(text);
}

// Dropping single bytes cannot damage other characters, since in UTF-8 a comma byte does not occur
// inside a longer sequence.
std::string without_commas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ',') out.push_back(c);
  }
  return out;
}

// The body's digits and point as an exact decimal, commas wherever they stand
// removed. A figure too large to hold is refused, never approximated.
Decimal read_body(std::string_view body, std::string_view message) {
  // A body that does not parse and one that overflows both leave as the same refusal, so callers
  // have one exception type to handle.
  try {
    const std::optional<Decimal> value = Decimal::parse(without_commas(body));
    if (!value) refuse(message);
    return *value;
  } catch (const OverflowError&) {
    refuse(message);
  }
}

// Digits (any Unicode decimal digit, by value) with commas removed, as a count.
std::int64_t read_count(std::string_view digits, std::string_view message) {
  const std::string plain = without_commas(digits);
  std::int64_t value = 0;
  std::size_t pos = 0;
  while (pos < plain.size()) {
    const auto [code_point, length] = decode_utf8(plain, pos);
    const int digit = decimal_digit_value(code_point);
    if (digit < 0) refuse(message);
    // Both steps are checked, so a count beyond 64 bits is refused before a wrapped value can be
    // returned.
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, digit, &value)) refuse(message);
    pos += length;
  }
  return value;
}

Decimal signed_suffix(std::string_view text) {
  const std::optional<Match> found = patterns().money.fullmatch(stripped(text, kSignedSuffixMessage));
  if (!found) refuse(kSignedSuffixMessage);
  const Decimal body = read_body(found->str("body"), kSignedSuffixMessage);
  // A leading and a trailing sign together still negate once.
  return found->matched("lead") || found->matched("trail") ? -body : body;
}

// The pattern has no place for a sign, so the result is zero or more.
std::int64_t count_integer(std::string_view text) {
  const std::string_view prepared = stripped(text, kCountIntegerMessage);
  if (!patterns().count.fullmatch(prepared)) refuse(kCountIntegerMessage);
  return read_count(prepared, kCountIntegerMessage);
}

// Words that are not figures are ignored, so "Total $5.00 due" gives 5.00. A second figure refuses
// the text even when it equals the first.
Decimal sole_figure(std::string_view text) {
  const std::string* figure = nullptr;
  const std::vector<std::string> words = words_of(text, kSoleFigureMessage);
  for (const std::string& word : words) {
    if (!patterns().money.fullmatch(word)) continue;
    if (figure != nullptr) refuse(kSoleFigureMessage);
    // Points into words, which must therefore be a named variable that lives until the return.
    figure = &word;
  }
  if (figure == nullptr) refuse(kSoleFigureMessage);
  return signed_suffix(*figure);
}

// "- $25.00" splits into two words and gives -25.00, the same as "-$25.00" as one word. A second
// minus on the figure is refused, so two signs cannot cancel out.
Decimal spaced_sign(std::string_view text) {
  const std::vector<std::string> words = words_of(text, kSpacedSignMessage);
  if (words.size() == 2 && words[0] == "-" && !words[1].starts_with('-')) return -signed_suffix(words[1]);
  if (words.size() == 1) return signed_suffix(words[0]);
  refuse(kSpacedSignMessage);
}

// The operator is dropped and not applied: "- $50.00" gives 50.00, so a caller who needs the
// operator must read it from the text.
Decimal operator_total(std::string_view text) {
  std::string_view prepared = stripped(text, kOperatorTotalMessage);
  if (!prepared.empty()) {
    for (std::string_view sign : OPERATORS) {
      if (prepared.substr(0, 1) == sign) {
        prepared = strip(prepared.substr(1));
        break;
      }
    }
  }
  const std::optional<Match> found = patterns().money.fullmatch(prepared);
  // Only one operator is removed, so a sign still on the figure, as in "+ -5.00" or "5.00OD", is
  // refused.
  if (!found || found->matched("lead") || found->matched("trail")) refuse(kOperatorTotalMessage);
  return read_body(found->str("body"), kOperatorTotalMessage);
}

// For figures whose column tells the side. The sign is lost here, so a caller that wants to check
// it must look at the text, as the eqbank row reader does.
Decimal magnitude_sign_is_side(std::string_view text) { return spaced_sign(text).abs(); }

// "Cheques (3)" gives 3, while "(3) (4)" is refused as two counts. A bracketed number with commas
// does not fit the pattern and is skipped like any other word.
std::int64_t parenthesised_in_text(std::string_view text) {
  std::optional<std::string> digits;
  for (const std::string& word : words_of(text, kParenthesisedMessage)) {
    const std::optional<Match> found = patterns().parenthesised.fullmatch(word);
    if (!found) continue;
    if (digits) refuse(kParenthesisedMessage);
    digits = found->str(1);
  }
  if (!digits) refuse(kParenthesisedMessage);
  return read_count(*digits, kParenthesisedMessage);
}

Decimal zeros_dropped(std::string_view text) {
  const std::optional<Match> found = patterns().zeros_dropped.fullmatch(stripped(text, kSignedSuffixMessage));
  // Without a match the text is read exactly as money.signed_suffix reads it.
  if (!found) return signed_suffix(text);
  // Brings the value to two decimals, so "5.5" becomes 5.50 and "1,234" becomes 1234.00. Text with
  // commas out of place, such as "1,23.45", does not get this far and is read by the fallback as
  // 123.45.
  const std::optional<Decimal> scaled = read_body(found->str("body"), kSignedSuffixMessage).rescaled(2);
  if (!scaled) refuse(kSignedSuffixMessage);
  return found->matched("lead") || found->matched("trail") ? -*scaled : *scaled;
}

// Takes "(1 item)" and "(12 items)"; the word is required, unlike in the plain bracketed count.
std::int64_t parenthesised_items(std::string_view text) {
  const std::optional<Match> found = patterns().items.fullmatch(normalised(text, kItemsMessage));
  if (!found) refuse(kItemsMessage);
  return read_count(found->str(1), kItemsMessage);
}

Decimal parenthesised_negative(std::string_view text) {
  const std::optional<Match> found = patterns().parens.fullmatch(stripped(text, kParensMessage));
  if (!found) refuse(kParensMessage);
  const bool open = found->matched("open");
  // Brackets count only as a pair: "(5.00)" gives -5.00 and "5.00" gives 5.00, but "(5.00" and
  // "5.00)" are refused.
  if (open != found->matched("close")) refuse(kParensMessage);
  const Decimal body = read_body(found->str("body"), kParensMessage);
  return open ? -body : body;
}

Decimal parenthesised_magnitude(std::string_view text) { return parenthesised_negative(text).abs(); }

// Returns the figure alone; the date beside it only has to be present in the right shape.
Decimal figure_before_date(std::string_view text) {
  const std::optional<Match> found = patterns().before_date.fullmatch(stripped(text, kBeforeDateMessage));
  if (!found) refuse(kBeforeDateMessage);
  return read_body(found->str("body"), kBeforeDateMessage);
}

// The label is a single run of ASCII letters, with a bar allowed before the number: "Debits | 12"
// gives 12.
std::int64_t after_label(std::string_view text) {
  const std::optional<Match> found = patterns().after_label.fullmatch(stripped(text, kAfterLabelMessage));
  if (!found) refuse(kAfterLabelMessage);
  return read_count(found->str(1), kAfterLabelMessage);
}

// The suffix marks the negative side: "5.00 CR" and "5.00CR" give -5.00, while "5.00" stays
// positive.
Decimal cr_suffix(std::string_view text) {
  const std::optional<Match> found = patterns().cr_suffix.fullmatch(normalised(text, kCrSuffixMessage));
  if (!found) refuse(kCrSuffixMessage);
  const Decimal body = read_body(found->str("body"), kCrSuffixMessage);
  return found->matched("cr") ? -body : body;
}

Decimal cr_magnitude(std::string_view text) { return cr_suffix(text).abs(); }

// Here the dollar sign is required and may be followed by one space: "$ 5.00" gives 5.00 and
// "-$5.00" gives -5.00.
Decimal spaced_symbol(std::string_view text) {
  const std::optional<Match> found = patterns().spaced_symbol.fullmatch(stripped(text, kSpacedSymbolMessage));
  if (!found) refuse(kSpacedSymbolMessage);
  const Decimal body = read_body(found->str("body"), kSpacedSymbolMessage);
  return found->matched("lead") ? -body : body;
}

Decimal spaced_symbol_magnitude(std::string_view text) { return spaced_symbol(text).abs(); }

// Keeps the figure from zero_pair() and drops which side it stood on; call zero_pair() itself
// where the side matters.
Decimal figure_beside_zero(std::string_view text) { return zero_pair(text).first; }

// Gives parsers of both result types one signature, so they can share a table. The type the parser
// returns decides which kind the value holds.
template <auto Reader>
GrammarValue as_value(std::string_view text) {
  return GrammarValue(Reader(text));
}

}  // namespace

// Const objects at namespace scope are local to their unit by default, hence the extern. The size
// is part of the type, so a further entry does not compile until the 18 is raised.
extern const std::array<GrammarRule, 18> RULES = {{
    {MONEY_SIGNED_SUFFIX, &as_value<signed_suffix>},
    {COUNT_INTEGER, &as_value<count_integer>},
    {MONEY_SOLE_FIGURE, &as_value<sole_figure>},
    {MONEY_SPACED_SIGN, &as_value<spaced_sign>},
    {MONEY_OPERATOR_TOTAL, &as_value<operator_total>},
    {MONEY_MAGNITUDE, &as_value<magnitude_sign_is_side>},
    {COUNT_PARENTHESISED, &as_value<parenthesised_in_text>},
    {MONEY_ZEROS_DROPPED, &as_value<zeros_dropped>},
    {COUNT_ITEMS, &as_value<parenthesised_items>},
    {MONEY_PARENS_NEGATIVE, &as_value<parenthesised_negative>},
    {MONEY_PARENS_MAGNITUDE, &as_value<parenthesised_magnitude>},
    {MONEY_BEFORE_DATE, &as_value<figure_before_date>},
    {COUNT_AFTER_LABEL, &as_value<after_label>},
    {MONEY_CR_SUFFIX, &as_value<cr_suffix>},
    {MONEY_CR_MAGNITUDE, &as_value<cr_magnitude>},
    {MONEY_SPACED_SYMBOL, &as_value<spaced_symbol>},
    {MONEY_SPACED_SYMBOL_MAGNITUDE, &as_value<spaced_symbol_magnitude>},
    {MONEY_ZERO_PAIR, &as_value<figure_beside_zero>},
}};

// Names must match exactly. The pointer leads into the constant table and stays valid while the
// program runs; null means no rule has that name.
const GrammarRule* find_rule(std::string_view name) {
  for (const GrammarRule& rule : RULES) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

namespace {

// An unknown rule name is refused with the same exception type as unreadable text, and only the
// message tells them apart.
GrammarValue run_rule(std::string_view rule, std::string_view text) {
  const GrammarRule* found = find_rule(rule);
  if (found == nullptr) refuse(kNotRegisteredMessage);
  return found->parse(text);
}

}  // namespace

Decimal parse_money(std::string_view rule, std::string_view text) {
  // The rule reads its text first, so a refusal is reported before a kind mismatch.
  const GrammarValue value = run_rule(rule, text);
  // Asking for money under a count rule throws the mismatch only when the text fits that rule;
  // otherwise the refusal comes first.
  if (const Decimal* amount = std::get_if<Decimal>(&value)) return *amount;
  throw GrammarKindMismatch("parse_money called with a count rule");
}

std::int64_t parse_count(std::string_view rule, std::string_view text) {
  const GrammarValue value = run_rule(rule, text);
  if (const std::int64_t* count = std::get_if<std::int64_t>(&value)) return *count;
  throw GrammarKindMismatch("parse_count called with a money rule");
}

std::pair<Decimal, int> zero_pair(std::string_view text) {
  const std::optional<Match> found = patterns().zero_pair.fullmatch(normalised(text, kZeroPairMessage));
  if (!found) refuse(kZeroPairMessage);
  const Decimal left = spaced_symbol(found->str("a"));
  const Decimal right = spaced_symbol(found->str("b"));
  // Equal answers mean two zeros or none, and neither case says which figure is meant.
  if (left.is_zero() == right.is_zero()) refuse(kZeroPairCountMessage);
  return right.is_zero() ? std::pair{left, 0} : std::pair{right, 1};
}

const Regex& MONEY_SHAPE() { return patterns().money_shape; }

namespace {

// ASCII text with none of the engine's spaces in it is one word by itself.
bool one_ascii_word(std::string_view text) {
  static const std::array<bool, 128> spaces = [] {
    std::array<bool, 128> table{};
    for (char32_t c = 0; c < table.size(); ++c) table[c] = is_space(c);
    return table;
  }();
  return std::none_of(text.begin(), text.end(), [](char c) {
    // A plain char may be signed, so without the cast a byte above 127 could become a negative
    // index. The size test comes first for the same reason: such bytes lie outside the table.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= spaces.size() || spaces[byte];
  });
}

}  // namespace

bool is_money_shaped(std::string_view text) {
  // The shape needs a point or comma before its cents: a word without one is no figure,
  // and most words a reader asks about (dates, names, labels) have neither.
  if (text.find_first_of(".,") == std::string_view::npos) return false;
  // Most of the rest are single words, which need no splitting.
  if (one_ascii_word(text)) return patterns().money_shape.fullmatch(text).has_value();
  // Unlike the rules, a text that is not UTF-8 is answered with false, not a refusal. The
  // single-word path above needs no such test, as ASCII is valid UTF-8.
  if (!is_valid_utf8(text)) return false;
  // One fitting word is enough: "- $5.00" splits into "-" and "$5.00", and the second makes the
  // whole text money-shaped.
  for (const std::string& word : split_whitespace(text)) {
    if (word.find_first_of(".,") == std::string::npos) continue;
    if (patterns().money_shape.fullmatch(word)) return true;
  }
  return false;
}

}  // namespace cw
