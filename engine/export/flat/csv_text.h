#pragma once
// CSV records as the export files write them: a field is quoted only when it
// holds a comma, a double quote, CR or LF; every record ends with CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace cw {

std::string csv_field(std::string_view value);
// The fields joined by "," with CR LF after them.
std::string csv_record(const std::vector<std::string>& fields);
// UTF-8 text as UTF-16 little-endian bytes with the byte-order mark FF FE.
std::string utf16le_with_bom(std::string_view text);

}  // namespace cw
