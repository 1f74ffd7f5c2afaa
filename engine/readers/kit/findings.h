#pragma once
// The read findings readers of several layouts report, by one name each: the
// contract's own, and those only the kit's account-statement helpers give so far.
#include <string_view>

#include "engine/readers/contract.h"

namespace cw::reader_kit {

using ::cw::AMBIGUOUS_ROW;
using ::cw::BALANCE_FORWARD_UNREADABLE;
using ::cw::PAGE_CONTROL_UNREADABLE;
using ::cw::PAGE_NOT_READ;
using ::cw::ROW_FIGURE_UNREADABLE;
using ::cw::UNREADABLE_LINE;

inline constexpr std::string_view ROW_DATE_UNREADABLE = "row_date_unreadable";
inline constexpr std::string_view PAGE_CONTROL_MISSING = "page_control_missing";
inline constexpr std::string_view DATE_COLUMN_NOT_FOUND = "date_column_not_found";
inline constexpr std::string_view STATEMENT_FIRST_PAGE_MISSING = "statement_first_page_missing";
inline constexpr std::string_view TABLE_CLOSING_LINE_NOT_FOUND = "table_closing_line_not_found";
inline constexpr std::string_view CONTROL_PRINTED_TWICE = "control_printed_twice";
inline constexpr std::string_view CONTROL_FIGURE_UNREADABLE = "control_figure_unreadable";
inline constexpr std::string_view FIGURE_IN_DESCRIPTION = "figure_in_description";

}  // namespace cw::reader_kit
