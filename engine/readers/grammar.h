#pragma once
// The named grammars by which every printed money figure and count is read, and
// read again by the statement checks. A rule reads exactly what was printed: it
// never supplies a digit, sign or point, never repairs and never rounds.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/regex.h"

namespace cw {

inline constexpr std::string_view MONEY_SIGNED_SUFFIX = "money.signed_suffix";
inline constexpr std::string_view COUNT_INTEGER = "count.integer";
inline constexpr std::string_view MONEY_SOLE_FIGURE = "money.sole_figure_in_text";
inline constexpr std::string_view MONEY_SPACED_SIGN = "money.spaced_sign";
inline constexpr std::string_view MONEY_OPERATOR_TOTAL = "money.total_after_operator";
inline constexpr std::string_view MONEY_MAGNITUDE = "money.magnitude_sign_is_side";
inline constexpr std::string_view COUNT_PARENTHESISED = "count.parenthesised_in_text";
inline constexpr std::string_view MONEY_ZEROS_DROPPED = "money.signed_suffix_trailing_zeros_dropped";
inline constexpr std::string_view COUNT_ITEMS = "count.parenthesised_items";
inline constexpr std::string_view MONEY_PARENS_NEGATIVE = "money.parenthesised_negative";
inline constexpr std::string_view MONEY_PARENS_MAGNITUDE = "money.parenthesised_magnitude";
inline constexpr std::string_view MONEY_BEFORE_DATE = "money.figure_before_date";
inline constexpr std::string_view COUNT_AFTER_LABEL = "count.after_label";
inline constexpr std::string_view MONEY_CR_SUFFIX = "money.cr_suffix_credit_balance";
inline constexpr std::string_view MONEY_CR_MAGNITUDE = "money.cr_suffix_magnitude";
inline constexpr std::string_view MONEY_SPACED_SYMBOL = "money.spaced_currency_symbol";
inline constexpr std::string_view MONEY_SPACED_SYMBOL_MAGNITUDE = "money.spaced_currency_symbol_magnitude";
inline constexpr std::string_view MONEY_ZERO_PAIR = "money.figure_beside_zero";

inline constexpr std::string_view kNotRegisteredMessage = "not a registered grammar";

// The printed text does not fit the named grammar. The message never quotes the text.
class GrammarError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "GrammarError"; }
};

// A count rule asked for an amount, or the reverse: a defect of the caller, never a
// refusal of the text, so it is deliberately outside the engine's error family.
class GrammarKindMismatch : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// An exact decimal with two places (money rules) or a non-negative integer (counts).
using GrammarValue = std::variant<Decimal, std::int64_t>;
// Reads one text or throws GrammarError.
using GrammarParser = GrammarValue (*)(std::string_view text);

struct GrammarRule {
  std::string_view name;
  GrammarParser parse;
};

// The eighteen rules in their fixed order.
extern const std::array<GrammarRule, 18> RULES;
// The rule registered under exactly this name (case included), or null.
const GrammarRule* find_rule(std::string_view name);

// The operator signs money.total_after_operator allows before a total.
inline constexpr std::array<std::string_view, 4> OPERATORS = {"+", "=", ":", "-"};

// Reads `text` under the named money rule. Throws GrammarError (unknown rule or a
// refusal) or GrammarKindMismatch (a count rule).
Decimal parse_money(std::string_view rule, std::string_view text);
// Reads `text` under the named count rule; the mirror of parse_money.
std::int64_t parse_count(std::string_view rule, std::string_view text);
// A box printing two figures side by side of which exactly one is zero: the
// non-zero figure and its side (0 when the right one is the zero, else 1).
std::pair<Decimal, int> zero_pair(std::string_view text);

// Whether a word looks like a printed figure: wider than every rule, reads nothing.
const Regex& MONEY_SHAPE();
// True when at least one word of the text matches MONEY_SHAPE whole.
bool is_money_shaped(std::string_view text);

}  // namespace cw
