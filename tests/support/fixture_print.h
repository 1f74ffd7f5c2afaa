#pragma once
// What the statement builders print with: the placement of words (fixture_placement.h),
// the money figure's printed text (money_text, defined with the card builder) and the
// printed forms of a figure's signs.
#include <string>

#include "engine/core/decimal.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_placement.h"

namespace cw::fixture {

// How a statement prints a figure's sign and dollar sign.
enum class MoneyForm {
  kDollar,         // "$1,234.56", "-$12.34"
  kParenthesised,  // "(1,234.56)" for a negative figure
  kTrailingMinus,  // "12.34-"
  kSpacedMinus,    // "- $12.34": the minus a word of its own before the figure
};
// The figure in the form; a positive figure prints without a sign in every form, with
// its dollar sign in the dollar forms.
std::string money_text(const Decimal& value, MoneyForm form);

}  // namespace cw::fixture
