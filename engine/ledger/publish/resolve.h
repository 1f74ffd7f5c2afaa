#pragma once
// Exact resolution of the names a person confirmed to the one active record of the
// ledger's lists they designate: the same characters, case kept, no trimming, no
// closeness. A name that fits several records is never settled by order.
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/ledger/publish/records.h"

namespace cw::publish {

// The matching record itself (an element of the sequence given), or one problem code.
template <typename T>
using Resolved = std::variant<const T*, Code>;

template <typename T>
const T* found(const Resolved<T>& result) {
  const auto* record = std::get_if<const T*>(&result);
  return record ? *record : nullptr;
}

// A supplier's name as confirmed to the id of the ledger vendor a person chose for it.
using VendorMapping = std::unordered_map<std::string, std::string>;

// By full name, else by bare name when one active account alone carries it:
// the account, kAccountAmbiguous or kAccountMissing.
Resolved<Account> resolve_account(std::string_view name, const std::vector<Account>& accounts);
// By a person's mapping (final, even when stale), else by exactly the same name:
// the vendor, kVendorMappingStale, kVendorAmbiguous or kNewVendor.
Resolved<Vendor> resolve_vendor(std::string_view name, const std::vector<Vendor>& vendors,
                                const VendorMapping& mapping);

}  // namespace cw::publish
