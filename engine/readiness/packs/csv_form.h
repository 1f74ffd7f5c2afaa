#pragma once
// The one CSV form of every pack file: UTF-8 with a byte-order mark, CR LF after every
// row, minimal quoting, and a guard on cells a spreadsheet would take for a formula.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/readiness/records/records.h"

namespace cw::readiness {

// A cell's value: null, a whole number or a text.
using CellValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using CellRow = std::vector<CellValue>;

// The header row as written, then every row through pack_cell.
std::string pack_csv(const std::vector<std::string_view>& header, const std::vector<CellRow>& rows);
// The cell's text; a text a spreadsheet would read as a formula gets a leading apostrophe
// unless it reads as a number.
std::string pack_cell(const CellValue& value);
// Whether `text` reads as a floating-point number in the way Python's float() reads it:
// decimal digits of any script, one point, an exponent, single underscores between
// digits, inf, infinity and nan; white space around is ignored.
bool is_number(std::string_view text);
// A stored ISO day shown day first (31/03/2024); empty when shorter than a day.
std::string pack_day(const Text& iso);

}  // namespace cw::readiness
