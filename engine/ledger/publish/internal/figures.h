#pragma once
// What only the document publish dry run uses: its tax-code and tax-rate resolvers and
// the reader of a stored money value.
#include <optional>
#include <string>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/ledger/publish/resolve.h"

namespace cw::publish::internal {

// A stored money value that is not a finite decimal number. No message; where the value
// was no number at all, the conversion failure is nested in it.
class Unreadable : public InvalidValue {
 public:
  Unreadable() : InvalidValue("") {}
  std::string_view type_name() const override { return "Unreadable"; }
};

// The one active code of the name that adds no tax: kNoTaxCode for an absent or blank
// name, kTaxCodeMissing, kTaxCodeTaxable.
Resolved<TaxCode> tax_code(const std::optional<std::string>& name, const std::vector<TaxCode>& codes);
// The one active purchase rate of the name that adds tax: kNoTaxRate, kTaxRateMissing,
// kTaxRateNotTaxable.
Resolved<TaxCode> tax_rate(const std::optional<std::string>& name, const std::vector<TaxCode>& codes);
// A text as it is, an integer's digits or a float's shortest text, read as an exact
// finite decimal with its printed scale; throws Unreadable on anything else.
Decimal money(const Json& value);

}  // namespace cw::publish::internal
