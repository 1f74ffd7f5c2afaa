#pragma once
// The dry run of one publish: a batch's confirmed invoices and receipts as the exact
// bills or expenses that would be created, every reason a selected document would not
// be, and the documents left out by their nature. Pure; reads and sends nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/ledger/publish/records.h"
#include "engine/ledger/publish/resolve.h"

namespace cw::publish {

// What the dry run reads of the coding a person confirmed for one document.
struct ConfirmedNames {
  std::string vendor;
  std::string expense_account;
};
// A document reference to its confirmed names, none when the document has no coding.
using CodingLookup = std::function<std::optional<ConfirmedNames>(const std::string& document_ref)>;
// Whether a document object of the documents wire object is held back as a possible
// duplicate (the duplicate state the caller wrote onto it, else its duplicate pairs).
using DuplicateTest = std::function<bool(const Json& document)>;

// A lookup over any map from reference to a coding record with `vendor` and
// `expense_account`; the map must outlive the lookup.
template <typename Map>
CodingLookup codes_of(const Map& codes) {
  return [&codes](const std::string& document_ref) -> std::optional<ConfirmedNames> {
    const auto at = codes.find(document_ref);
    if (at == codes.end()) return std::nullopt;
    return ConfirmedNames{at->second.vendor, at->second.expense_account};
  };
}

// The dry run's named settings beyond the lists and the person's options.
struct PublishSettings {
  VendorMapping vendor_mapping = {};
  // Supplier names a person confirmed as new vendors to create.
  std::vector<std::string> confirmed_new = {};
  std::string source_name = "Sheafwright";
  // The longest printed invoice number, in characters, the ledger takes.
  std::int64_t max_number = 21;
  // The client's locked months as YYYY-MM.
  std::vector<std::string> locked_months = {};
  // The ledger keeps a line's printed tax amount as sent (Xero).
  bool printed_tax = false;
};

// Throws InvalidValue "kind must be bill or expense" for a kind outside KINDS; every
// other refusal is a problem in the plan. The documents object's shape is trusted: a key
// a step reads missing from it is the caller's error and throws.
Plan plan_documents(std::string_view connection_id, std::string_view batch_id, const Json& wire,
                    const std::vector<std::string>& selected, const CodingLookup& codes, const Lists& lists,
                    const Options& options, const DuplicateTest& duplicate_flagged,
                    const PublishSettings& settings = {});

}  // namespace cw::publish
