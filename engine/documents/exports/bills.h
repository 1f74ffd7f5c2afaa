#pragma once
// A batch of invoices as a QuickBooks IIF file of bills: the payable account
// credited with the printed total, the printed subtotal (or each section subtotal)
// and each printed tax debited to the accounts a person confirmed. Every amount is
// a printed figure; an invoice that cannot be written exactly is refused.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

namespace cw::documents {

// What a person confirmed for one invoice: who it is from and where it posts.
struct BillCoding {
  std::string vendor;
  std::string expense_account;
  std::string tax_account;
  std::string payable_account = "Accounts Payable";
  // Read by the online-ledger publishing, not by the bills files.
  std::optional<std::string> tax_code = std::nullopt;
  std::optional<std::string> publish_type = std::nullopt;
  std::optional<std::string> payment_account = std::nullopt;
  bool operator==(const BillCoding&) const = default;
};

// Codings by document ref.
using BillCodes = std::map<std::string, BillCoding, std::less<>>;

inline constexpr std::string_view NOT_PASSED_IIF =
    "An invoice in this selection did not pass its arithmetic check. Tick the override to export it; its memo is then "
    "marked NOT RECONCILED.";
inline constexpr std::string_view NO_CODING = "Every invoice needs a confirmed vendor and accounts before export.";
inline constexpr std::string_view NOT_A_BILL =
    "An invoice has no printed subtotal, total or date, so it cannot be a bill.";
inline constexpr std::string_view PARTS_DO_NOT_ADD = "An invoice's printed parts do not add to its printed total.";
inline constexpr std::string_view NO_BILL = "No invoice in this batch can be written as a bill.";

// The IIF bytes in code page 1252, CR LF after every line. `override` lets invoices
// that did not pass through, their memo marked. Throws ExportRefused with the
// first sentence met.
std::string bills_iif(const Json& wire, const BillCodes& codes, bool override = false,
                      std::string_view date_format = "%m/%d/%Y");

// The refs, in batch order, of invoices whose first record is flagged not_a_cost:
// the ones a bills file leaves out.
std::vector<std::string> not_a_cost(const Json& wire);

}  // namespace cw::documents
