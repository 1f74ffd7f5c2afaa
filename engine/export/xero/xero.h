#pragma once
// Xero's bank-statement import: its CSV template and OFX. Both first require the
// account type, the period, every row's date and the currency, refused in
// Xero's words beginning with the statement's label.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/export/moment.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::array<std::string_view, 6> XERO_BANK_COLUMNS = {"*Date",     "*Amount",   "Payee",
                                                                      "Description", "Reference", "Cheque Number"};
// The most characters Xero accepts in "Cheque Number".
inline constexpr std::size_t CHEQUE_MAX = 20;

// UTF-8 without a byte-order mark, CR LF; throws SubCentAmount for a value finer
// than a cent.
std::string xero_bank_csv(const Statement& statement, bool marked);
// The QuickBooks Web Connect file with default options, so never a bank id.
std::string xero_ofx(const Statement& statement, bool marked, const LocalDateTime& generated);

}  // namespace cw
