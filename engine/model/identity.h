#pragma once
// What a statement must establish before it may be reconciled.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/model/provenance.h"

namespace cw {

inline constexpr std::string_view PRINTED_NOTE = "printed on statement";
inline constexpr std::string_view USER_ASSERTED_NOTE = "supplied by user; not printed on statement";

// Printed on the statement, or supplied by the caller for this one input.
using Currency = std::variant<ParsedField<std::string>, AssertedField<std::string>>;

std::string_view source_of(const Currency& value);
const std::string& currency_value(const Currency& value);

struct StatementIdentity {
  ParsedField<std::string> institution_family;
  ParsedField<std::string> product_type;
  Currency currency;
  // As printed; for display and the certificate, never logged.
  ParsedField<std::string> account_label;
  std::string account_ref;
  ParsedField<Date> period_start;
  ParsedField<Date> period_end;
  // The id of the reader that read the statement.
  std::string layout_generation;

  std::pair<Date, Date> period() const { return {period_start.value, period_end.value}; }
  std::string_view currency_source() const { return source_of(currency); }
  std::string_view currency_note() const;
  // (institution, account reference, currency, product): one account within one run.
  std::array<std::string, 4> chain_key() const;
  bool operator==(const StatementIdentity&) const = default;
};

}  // namespace cw
