#pragma once
// The cheque number a row's description prints after a cheque word: the rule the
// Xero writer, the books check and the cheque reader share.
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// A cheque word ("chq", "cheque", "check" or "ch", any case) starting a word,
// optional spaces, at most one of "#", "." or ":", optional spaces, leading zeros,
// then the number of 1 to 12 digits (the one group) ending at a word boundary.
inline constexpr std::string_view ROW_NUMBER = "(?i)\\b(?:chq|cheque|check|ch)\\s*[#.:]?\\s*0*(\\d{1,12})\\b";

// The number of the first place ROW_NUMBER matches, leading zeros dropped ("0" for
// a number of zeros only); none for a bare number.
std::optional<std::string> cheque_number(std::string_view description);

}  // namespace cw
