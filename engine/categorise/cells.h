#pragma once
// Text of one workbook cell for the coding readers: an integer as its digits, a
// floating value by Python's repr ("7700.0", "1e-05"), a date as ISO text, a truth
// value "True" or "False".
#include <string>

#include "engine/readers/internal/xlsx_values.h"

namespace cw::categorise {

using Cell = internal::XlsxValue;

std::string cell_text(const Cell& cell);

}  // namespace cw::categorise
