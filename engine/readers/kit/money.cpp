/*
 * Assembles the pattern for a money figure piece by piece from a shape, which money_word anchors
 * to a whole word and money_anywhere leaves free.
 */
#include "engine/readers/kit/money.h"

namespace cw::reader_kit {

std::string money_pattern(const MoneyShape& shape) {
  std::string pattern;
  if (shape.minus) pattern += "-?";
  if (shape.dollar) pattern += R"(\$?)";
  switch (shape.digits) {
    case MoneyDigits::lead_digit:
      pattern += R"(\d[\d,]*)";
      break;
    case MoneyDigits::last_digit:
      pattern += R"([\d,]*\d)";
      break;
    case MoneyDigits::any:
      pattern += R"([\d,]+)";
      break;
  }
  pattern += shape.cents_optional ? R"((?:\.\d{2})?)" : R"(\.\d{2})";
  // The group makes the whole set of alternatives optional, and being non-capturing it leaves a
  // surrounding pattern's group numbers unchanged.
  if (!shape.suffix.empty()) pattern += "(?:" + std::string(shape.suffix) + ")?";
  return pattern;
}

Regex money_word(const MoneyShape& shape) { return Regex("^(?:" + money_pattern(shape) + ")$"); }

Regex money_anywhere(const MoneyShape& shape) { return Regex(money_pattern(shape)); }

}  // namespace cw::reader_kit
