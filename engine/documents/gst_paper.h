#pragma once
// Sales-tax codes of a client and the starter codes a new client begins with.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"

namespace cw::documents {

struct TaxCode {
  Decimal rate;
  Decimal itc_share = Decimal::from_int(1);
  std::string label = "";
  bool operator==(const TaxCode&) const = default;
};

// Codes in the order they were given.
using TaxCodes = std::vector<std::pair<std::string, TaxCode>>;

// The province's starting codes from the shipped sales-tax table, read afresh on
// every call; none for a province the table has no rate for. Throws IoError or
// InvalidValue when the table is missing or malformed.
TaxCodes starter_codes(std::string_view province);

}  // namespace cw::documents
