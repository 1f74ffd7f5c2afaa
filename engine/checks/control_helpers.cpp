/*
 * Gives the control checks one shared way to add up a side, report an absent control and read a
 * printed figure or its words.
 */
#include "engine/checks/control_helpers.h"

#include <string>

#include "engine/checks/vocabulary.h"

namespace cw::statement_checks {

Decimal sum(std::span<const ReadRow> rows, bool debit) {
  // The scale of two holds even when no row matches, so an empty side gives 0.00.
  Decimal total = Decimal::from_parts(0, 2);
  for (const ReadRow& row : rows) {
    if (row.is_debit() == debit) total += row.amount().value();
  }
  return total;
}

CheckResult missing(std::string_view check_id, std::string_view control_id, const Reader& reader) {
  const bool required = is_required(reader, control_id);
  return CheckResult{
      .check_id = std::string(check_id),
      .status = std::string(required ? NOT_RUN : NOT_APPLICABLE),
      .reason = std::string(required ? REQUIRED_CONTROL_MISSING : NOT_PRESENT_ON_STATEMENT),
      .control_id = std::string(control_id),
  };
}

Decimal decimal(const ReadControl& control) {
  // Whatever is not a count must be money; std::get throws if the variant holds anything else.
  if (const auto* count = std::get_if<CountValue>(&control.value)) return Decimal::from_int(count->value());
  return std::get<MoneyValue>(control.value).value();
}

const ValueWords& control_words(const ReadControl& control) {
  // The explicit return type keeps this a reference into control, which must outlive it.
  return std::visit([](const auto& value) -> const ValueWords& { return value.words(); }, control.value);
}

}  // namespace cw::statement_checks
