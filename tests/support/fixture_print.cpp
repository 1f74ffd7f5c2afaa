/*
 * Adds a form's sign and dollar sign to the grouped digits of the one-argument money_text.
 */
#include "tests/support/fixture_print.h"

namespace cw::fixture {

std::string money_text(const Decimal& value, MoneyForm form) {
  // The digits are made without a sign, so -12.34 prints one minus or one pair of parentheses.
  const std::string digits = money_text(value.abs());
  const bool negative = value.is_negative();
  switch (form) {
    case MoneyForm::kDollar: return (negative ? "-$" : "$") + digits;
    case MoneyForm::kParenthesised: return negative ? "(" + digits + ")" : digits;
    case MoneyForm::kTrailingMinus: return digits + (negative ? "-" : "");
    case MoneyForm::kSpacedMinus: return (negative ? "- $" : "$") + digits;
  }
  return digits;
}

}  // namespace cw::fixture
