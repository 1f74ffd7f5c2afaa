#pragma once
// CSV bytes as one sheet: strict UTF-8 (byte-order mark dropped), else
// Windows-1252; lines split at every Unicode line boundary; the common spreadsheet
// dialect read leniently, so malformed quoting never fails a load.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/internal/table_sheet.h"
#include "engine/readers/tables.h"

namespace cw::internal {

// The text, or none when the bytes are neither UTF-8 nor Windows-1252.
std::optional<std::string> decode_csv_bytes(std::string_view bytes);
// Windows-1252 bytes as UTF-8, or none on one of its five undefined bytes (each
// U+FFFD instead with `replace_undefined`).
std::optional<std::string> decode_windows_1252(std::string_view bytes, bool replace_undefined = false);
// The lines' records (lines as the core's split_lines cuts them), fields
// untrimmed; an empty line is a record without fields.
std::vector<std::vector<std::string>> parse_csv_lines(const std::vector<std::string>& lines);
inline constexpr std::string_view kBareCarriageReturnMessage = "a CSV record ends with a bare carriage return";
// The text's records with the given delimiter, fields untrimmed: a record ends at LF
// or CR LF, a quoted field keeps its line breaks, and an empty line is a record
// without fields. Throws InvalidValue on a bare CR outside quotes.
std::vector<std::vector<std::string>> parse_csv_records(std::string_view text, char delimiter);
// Decoded text to a sheet of trimmed cells. Throws TableError when the text or
// the sheet's extent passes the limits a worksheet has.
TableSheet csv_sheet(std::string_view text, const TableLimits& limits);

}  // namespace cw::internal
