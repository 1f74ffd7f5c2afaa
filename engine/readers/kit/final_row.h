#pragma once
// What readers share where a layout prints no statement summary: the closing balance
// is the running balance printed on the statement's final row, never one computed.
#include <vector>

#include "engine/readers/contract.h"

namespace cw::reader_kit {

inline constexpr std::string_view NO_TRANSACTION_PAGE = "no_transaction_page";
inline constexpr std::string_view CLOSING_NOT_ON_FINAL_ROW = "closing_balance_not_printed_on_final_row";

// What transaction pages without a single row close at: nothing, or (a layout whose
// balance-forward line is its table's only line then) the first opening balance read,
// whatever its page, "closing_balance_not_printed_on_final_row" without one.
enum class EmptyTables { no_closing, close_at_opening };

// At most one of: "no_transaction_page" without a transaction page; the final row's
// balance as the closing control; "closing_balance_not_printed_on_final_row" when
// that row prints none; for transaction pages without a row, what `empty` says.
void close_from_final_row(bool any_transaction_page, const std::vector<ReadRow>& rows,
                          std::vector<ReadControl>& controls, std::vector<ReadFinding>& findings,
                          EmptyTables empty = EmptyTables::no_closing);

}  // namespace cw::reader_kit
