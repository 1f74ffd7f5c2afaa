#pragma once
// Masked mode, for design screenshots only: stored results served with synthetic
// descriptions, dates and names and every digit substituted under a permutation
// drawn once per process. The stored data never changes.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace cw {

// The synthetic row descriptions.
inline constexpr std::array<std::string_view, 10> WORDS = {"E-TRANSFER", "POS PURCHASE", "SERVICE FEE", "DEPOSIT",
                                                           "PAYROLL",    "BILL PAYMENT", "TRANSFER",    "CHEQUE",
                                                           "INTEREST",   "CARD PAYMENT"};

// The account label every identified statement carries in a masked copy.
inline constexpr std::string_view MASKED_ACCOUNT = "****00";

// Every decimal digit (any script) replaced through the process's digit table,
// which keeps 0 as 0; everything else stays in place.
std::string digits(std::string_view text);
// "statement-" and the index padded to two digits, then the extension.
std::string masked_name(long long index, std::string_view ext = ".pdf");
// A masked copy of a run-result wire object; the argument is left unchanged.
// Throws when the object breaks the wire shape.
Json mask_result(const Json& result);
// A masked copy of a documents wire object as a batch's result route serves it:
// file names, head lines, every read value with the text it was read from, the
// figures of checks and derived values, and the supplier view's printed names.
// Dispositions, reasons, check ids and value names stay. Throws when the object
// breaks the wire shape.
Json mask_documents(const Json& documents);

}  // namespace cw
