#pragma once
// The rule names TD's business chequing readers share, whether the words come from
// the text layer or from OCR: the same printed dates and the same page regions.
#include <string_view>

namespace cw::td {

inline constexpr std::string_view DATE_RULE = "date.td_mmmdd_in_period";
inline constexpr std::string_view PERIOD_RULE = "date.td_mmm_dd_yy";
inline constexpr std::string_view EXCLUDE_ABOVE_TABLE = "td.above_transaction_header";
inline constexpr std::string_view EXCLUDE_FOOTER = "td.footer_below_control_box";

}  // namespace cw::td
