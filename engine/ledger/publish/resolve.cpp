#include "engine/ledger/publish/resolve.h"

#include <exception>

#include "engine/core/unicode.h"
#include "engine/ledger/publish/internal/figures.h"

namespace cw::publish {

Resolved<Account> resolve_account(std::string_view name, const std::vector<Account>& accounts) {
  std::vector<const Account*> by_full_name;
  std::vector<const Account*> by_name;
  for (const Account& account : accounts) {
    if (!account.active) continue;
    if (account.full_name == name) by_full_name.push_back(&account);
    if (account.name == name) by_name.push_back(&account);
  }
  if (by_full_name.size() == 1) return by_full_name.front();
  if (by_full_name.size() > 1 || by_name.size() > 1) return Code::kAccountAmbiguous;
  if (by_name.size() == 1) return by_name.front();
  return Code::kAccountMissing;
}

Resolved<Vendor> resolve_vendor(std::string_view name, const std::vector<Vendor>& vendors,
                                const VendorMapping& mapping) {
  // Active vendors by id in first-seen order; a repeated id takes the later vendor.
  std::vector<const Vendor*> indexed;
  std::unordered_map<std::string_view, std::size_t> by_id;
  for (const Vendor& vendor : vendors) {
    if (!vendor.active) continue;
    const auto [at, inserted] = by_id.emplace(vendor.id, indexed.size());
    if (inserted) {
      indexed.push_back(&vendor);
    } else {
      indexed[at->second] = &vendor;
    }
  }
  if (const auto chosen = mapping.find(std::string(name)); chosen != mapping.end()) {
    const auto at = by_id.find(chosen->second);
    if (at == by_id.end()) return Code::kVendorMappingStale;
    return indexed[at->second];
  }
  const Vendor* match = nullptr;
  std::size_t count = 0;
  for (const Vendor* vendor : indexed) {
    if (vendor->name == name) {
      match = vendor;
      ++count;
    }
  }
  if (count > 1) return Code::kVendorAmbiguous;
  if (count == 1) return match;
  return Code::kNewVendor;
}

namespace internal {

namespace {

bool blank(const std::optional<std::string>& name) { return !name || strip(*name).empty(); }

const TaxCode* only_active(const std::string& name, const std::vector<TaxCode>& codes) {
  const TaxCode* match = nullptr;
  std::size_t count = 0;
  for (const TaxCode& code : codes) {
    if (code.active && code.name == name) {
      match = &code;
      ++count;
    }
  }
  return count == 1 ? match : nullptr;
}

// NaN, sNaN (each with an optional diagnostic payload) and infinities, any case, either sign.
bool special_number(std::string_view text) {
  text = strip(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  std::string lowered;
  for (char c : text) lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lowered == "inf" || lowered == "infinity") return true;
  std::string_view rest = lowered;
  if (rest.starts_with("snan")) {
    rest.remove_prefix(4);
  } else if (rest.starts_with("nan")) {
    rest.remove_prefix(3);
  } else {
    return false;
  }
  for (char c : rest) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string text_form(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) return python_float_repr(value.get<double>());
  throw InvalidValue("a value of this type has no decimal text");
}

}  // namespace

Resolved<TaxCode> tax_code(const std::optional<std::string>& name, const std::vector<TaxCode>& codes) {
  if (blank(name)) return Code::kNoTaxCode;
  const TaxCode* code = only_active(*name, codes);
  if (!code) return Code::kTaxCodeMissing;
  if (code->taxable != false) return Code::kTaxCodeTaxable;
  return code;
}

Resolved<TaxCode> tax_rate(const std::optional<std::string>& name, const std::vector<TaxCode>& codes) {
  if (blank(name)) return Code::kNoTaxRate;
  const TaxCode* rate = only_active(*name, codes);
  if (!rate) return Code::kTaxRateMissing;
  if (rate->taxable != true) return Code::kTaxRateNotTaxable;
  return rate;
}

Decimal money(const Json& value) {
  std::string text;
  try {
    text = text_form(value);
  } catch (const InvalidValue&) {
    std::throw_with_nested(Unreadable());
  }
  if (special_number(text)) throw Unreadable();
  const auto number = Decimal::parse_number(text);
  if (!number) {
    try {
      throw InvalidValue("not a decimal number, or one too large to hold");
    } catch (const InvalidValue&) {
      std::throw_with_nested(Unreadable());
    }
  }
  return *number;
}

}  // namespace internal

}  // namespace cw::publish
