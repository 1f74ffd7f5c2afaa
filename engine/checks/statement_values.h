#pragma once
// Every value a read statement carries, and the re-derivation of its row dates.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw {

// The days after the printed period end the reader lets its rows be dated: 0 when it
// declares none; a declaration outside 0..MAX_PERIOD_TAIL_DAYS throws InvalidValue
// "period_tail_days out of range" (a reader defect is never a wider window).
int period_tail_days(const Reader& reader);

}  // namespace cw

namespace cw::statement_checks {

enum class ValueKind : int { kRowDate = 0, kDescription = 1, kFigure = 2, kIdentity = 3 };

// One value of the statement as the integrity checks walk it; refers into the statement,
// which outlives it: a long statement's values are walked together.
struct StatementValue {
  ValueKind kind;
  const ValueWords* words;
  const SharedText* rule;
  std::string raw_text;
  // The figure as a number (a count as a whole decimal); only for figures.
  std::optional<Decimal> figure = std::nullopt;
  // The value of a text value (descriptions and text identity parts); null for others.
  const std::string* text = nullptr;

  bool is_figure() const { return kind == ValueKind::kFigure; }
};

// Per row: date, description, amount, balance where printed; then every control's value;
// then the identity parts read (institution, product, account label, period start, period
// end, currency).
std::vector<StatementValue> values(const ParsedStatement& parsed);

// True when the reader's declared row-date rule, applied again to the date's words,
// gives the recorded date; false in every other case (no declaration, another rule,
// unreadable text, an impossible calendar date, a placing that gives nothing).
bool date_rederives(const DateValue& value, const ParsedStatement& parsed, const Reader& reader);

// What the named grammar reads again from the text, as a number; none when no grammar of
// that name is registered or it refuses the text. Any other error passes through.
std::optional<Decimal> reread_figure(std::string_view rule, const std::string& text);

}  // namespace cw::statement_checks
