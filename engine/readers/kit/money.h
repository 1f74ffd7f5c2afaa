#pragma once
// The money figure as layouts print it, written once: an optional minus and dollar
// sign, digits with thousands commas, the cents, and what a layout prints after them.
// Readers compose their figure patterns from it instead of spelling the digits out.
#include <string>
#include <string_view>

#include "engine/core/regex.h"

namespace cw::reader_kit {

// How the digit run before the point may be grouped.
enum class MoneyDigits {
  lead_digit,  // a digit first, then digits and commas: "1,234" ("1,." too, never ",1")
  last_digit,  // digits and commas ending in a digit: "1,234" and ",234"
  any,         // digits and commas in any order
};

struct MoneyShape {
  bool minus = false;  // a "-" may stand first
  bool dollar = true;  // a "$" may stand before the digits
  MoneyDigits digits = MoneyDigits::lead_digit;
  bool cents_optional = false;
  // What may follow the cents, as alternatives ("OD|-"); nothing when empty.
  std::string_view suffix = {};
};

// The shape as a pattern fragment without anchors or capturing groups, for a reader
// to set inside a larger pattern.
std::string money_pattern(const MoneyShape& shape);
// A pattern that matches a whole word of the shape.
Regex money_word(const MoneyShape& shape);
// A pattern that finds the shape anywhere in a text.
Regex money_anywhere(const MoneyShape& shape);

}  // namespace cw::reader_kit
