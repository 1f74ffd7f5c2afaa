/*
 * Flattens a read statement into one list of values for the integrity checks, and reads dates and
 * figures again by the rules that gave them. List entries point into the statement instead of
 * owning its words, rules and text, so they are valid only while it lives unchanged. Figures also
 * get a number, whatever type the control behind them holds. The re-reading functions answer with
 * false or none where a rule gives nothing, while a bad tail declaration throws.
 */
#include "engine/checks/statement_values.h"

#include <type_traits>

#include "engine/checks/control_helpers.h"
#include "engine/checks/vocabulary.h"
#include "engine/core/errors.h"
#include "engine/readers/grammar.h"

namespace cw {

int period_tail_days(const Reader& reader) {
  if (!reader.period_tail_days) return 0;
  const int declared = *reader.period_tail_days;
  if (declared < 0 || declared > MAX_PERIOD_TAIL_DAYS) throw InvalidValue("period_tail_days out of range");
  return declared;
}

}  // namespace cw

namespace cw::statement_checks {

namespace {

// Keeps addresses taken from the value, so it must be given a value that lives in the statement,
// not a temporary. The figure is left empty for the caller to fill.
template <typename T>
StatementValue entry(ValueKind kind, const Value<T>& value) {
  StatementValue result{
      .kind = kind, .words = &value.words(), .rule = &value.shared_rule(), .raw_text = value.raw_text()};
  // Decided at compile time: text can point only at a std::string, so this assignment would not
  // compile for dates or money.
  if constexpr (std::is_same_v<T, std::string>) result.text = &value.value();
  return result;
}

StatementValue figure_entry(const MoneyValue& value) {
  StatementValue result = entry(ValueKind::kFigure, value);
  result.figure = value.value();
  return result;
}

}  // namespace

std::vector<StatementValue> values(const ParsedStatement& parsed) {
  std::vector<StatementValue> result;
  // Sized once: grown by doubling, the old and new arrays of a long statement's values
  // were briefly held together.
  std::size_t count = parsed.controls.size() + 6;
  // Six leaves room for every identity part. Five controls and two rows, one with a balance,
  // reserve 5 + 6 + 4 + 3 = 18 entries.
  for (const ReadRow& row : parsed.rows) count += row.balance() ? 4 : 3;
  result.reserve(count);
  for (const ReadRow& row : parsed.rows) {
    result.push_back(entry(ValueKind::kRowDate, row.date()));
    result.push_back(entry(ValueKind::kDescription, row.description()));
    result.push_back(figure_entry(row.amount()));
    if (row.balance()) result.push_back(figure_entry(*row.balance()));
  }
  for (const ReadControl& control : parsed.controls) {
    // A control's value may hold one of several types, and visit picks the matching entry; the
    // number then comes from decimal, which serves them all.
    StatementValue figure =
        std::visit([](const auto& value) { return entry(ValueKind::kFigure, value); }, control.value);
    figure.figure = decimal(control);
    result.push_back(std::move(figure));
  }
  const ReadIdentity& identity = parsed.identity;
  if (identity.institution) result.push_back(entry(ValueKind::kIdentity, *identity.institution));
  if (identity.product) result.push_back(entry(ValueKind::kIdentity, *identity.product));
  if (identity.account_label) result.push_back(entry(ValueKind::kIdentity, *identity.account_label));
  if (identity.period_start) result.push_back(entry(ValueKind::kIdentity, *identity.period_start));
  if (identity.period_end) result.push_back(entry(ValueKind::kIdentity, *identity.period_end));
  if (identity.currency) result.push_back(entry(ValueKind::kIdentity, *identity.currency));
  return result;
}

bool date_rederives(const DateValue& value, const ParsedStatement& parsed, const Reader& reader) {
  // The tail is asked for only when a year-less date has to be placed, as the reader does.
  const RowDates* dates = reader.row_dates ? &*reader.row_dates : nullptr;
  const int tail_days = dates != nullptr ? period_tail_days(reader) : 0;
  return row_date_rederives(value, dates, parsed.identity, tail_days);
}

std::optional<Decimal> reread_figure(std::string_view rule, const std::string& text) {
  const GrammarRule* grammar = find_rule(rule);
  if (grammar == nullptr) return std::nullopt;
  try {
    const GrammarValue result = grammar->parse(text);
    // A grammar may give a whole count instead of a decimal; a count of 12 becomes the decimal 12,
    // so callers compare one type.
    if (const auto* count = std::get_if<std::int64_t>(&result)) return Decimal::from_int(*count);
    // A result that is neither count nor decimal throws std::bad_variant_access here, which the
    // catch below does not turn into none.
    return std::get<Decimal>(result);
  } catch (const GrammarError&) {
    return std::nullopt;
  }
}

}  // namespace cw::statement_checks
