#pragma once
// The marked form of a statement that is not clean, and the cell-safety rule of
// files a spreadsheet may open.
#include <string>
#include <string_view>
#include <vector>

#include "engine/wire/view.h"

namespace cw {

// File-name suffix of a marked export.
inline constexpr std::string_view MARKED_SUFFIX = "_NOT_RECONCILED";
// In front of the memo of every transaction of a marked posting file.
inline constexpr std::string_view MEMO_MARKER = "NOT RECONCILED - ";

// "NOT RECONCILED (FAILED); flagged by running_balance".
std::string row_status(const Statement& statement, const std::vector<std::string>& flags);
// An apostrophe in front of a text a spreadsheet would run as a formula.
std::string neutralise(std::string_view text);

}  // namespace cw
