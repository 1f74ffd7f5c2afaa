#pragma once
// Shape repairs of recognised text: a character whose reading the surrounding
// shape forces is replaced or removed ("3.046.87" can only be "3,046.87"). No
// repair inserts a character or turns one digit into another.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// Names recorded in OcrBox::repairs, in the order the repairs run.
inline constexpr std::string_view REPAIR_SEPARATOR_SPACING = "separator_spacing";
inline constexpr std::string_view REPAIR_DOUBLE_DOT = "thousands_dot";
inline constexpr std::string_view REPAIR_OVERDRAWN_SUFFIX = "overdrawn_suffix";
inline constexpr std::string_view REPAIR_GROUP_COLON = "group_colon";
inline constexpr std::string_view REPAIR_DOUBLE_STOP = "double_stop";
inline constexpr std::string_view REPAIR_COMMA_STOP = "comma_stop";
inline constexpr std::string_view REPAIR_DECIMAL_COMMA = "decimal_comma";
inline constexpr std::string_view REPAIR_TRAILING_STOP = "trailing_stop";
inline constexpr std::string_view REPAIR_LETTER_ZERO = "letter_zero";
inline constexpr std::string_view REPAIR_MONTH_LETTER = "month_letter";
inline constexpr std::string_view REPAIR_LABEL_LETTER = "label_letter";

inline constexpr std::array<std::string_view, 12> MONTHS = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

struct RepairedText {
  std::string text;
  // Names of the repairs that changed the text, in the order they ran.
  std::vector<std::string> repairs;
};

// Never fails; the empty text yields the empty text and no names. Callers repair
// the recognised raw text, never an already repaired text.
RepairedText repair(std::string_view text);

}  // namespace cw
