#pragma once
// What readers share where a layout prints no statement summary: the closing balance
// is the running balance printed on the statement's final row, never one computed.
#include <vector>

#include "engine/readers/contract.h"

namespace cw::reader_kit {

inline constexpr std::string_view NO_TRANSACTION_PAGE = "no_transaction_page";
inline constexpr std::string_view CLOSING_NOT_ON_FINAL_ROW = "closing_balance_not_printed_on_final_row";

// At most one of: "no_transaction_page" without a transaction page; the final row's
// balance as the closing control; "closing_balance_not_printed_on_final_row" when
// that row prints none; nothing for transaction pages without a row.
void close_from_final_row(bool any_transaction_page, const std::vector<ReadRow>& rows,
                          std::vector<ReadControl>& controls, std::vector<ReadFinding>& findings);

}  // namespace cw::reader_kit
