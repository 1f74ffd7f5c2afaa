#pragma once
// A printed month read from a recogniser's box: where the letters do not name a month
// and exactly one of them came out as a digit, the digits a recogniser prints for
// month letters (0 O, 1 I, 5 S, 8 B) are read as those letters.
#include <optional>
#include <string_view>

#include "engine/readers/dates.h"

namespace cw::reader_kit {

std::optional<int> folded_month(std::string_view token, const MonthMap& months);

}  // namespace cw::reader_kit
