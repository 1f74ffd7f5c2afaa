#pragma once
// The posting pack: five CSV files an external poster reads into QuickBooks
// Desktop, UTF-16 little-endian with a byte-order mark. The file a row lands in
// says its direction, so amounts are written unsigned.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::array<std::string_view, 5> QB_PACK_FILES = {"checks.csv", "deposits.csv", "ccharges.csv",
                                                                   "ccredits.csv", "journal.csv"};
inline constexpr std::array<std::string_view, 10> QB_PACK_HEADER = {
    "Date", "RefNo", "Name", "Account", "Memo", "Amount", "TaxCode", "TaxAmount", "NetAmount", "AdjAmount"};

// Every file, header-only where it has no rows, in QB_PACK_FILES order.
std::vector<std::pair<std::string, std::string>> qb_pack(const Statement& statement, bool marked,
                                                         const ExportOptions& options, const Codes& codes = {});

}  // namespace cw
