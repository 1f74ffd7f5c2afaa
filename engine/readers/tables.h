#pragma once
// CSV and XLSX exports loaded as words: a cell holding text is a word, a sheet is a
// page, and a cell's box is its grid position (one unit square per cell, rows
// growing downward as y falls), so printed-line grouping still finds table rows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/model/words.h"

namespace cw {

// ACQUISITION_TABLE ("table") is declared with the word model.
inline constexpr std::array<std::string_view, 2> TABLE_SUFFIXES = {".csv", ".xlsx"};
// Table rows lie 1.0 apart; this groups one row's cells into one line.
inline constexpr double ROW_TOLERANCE = 0.25;

// Limits that keep a hostile table from exhausting memory: a zip bomb, or a sheet
// naming cells at A1 and XFD1048576, is refused rather than inflated.
struct TableLimits {
  // Bytes any one part of a workbook may inflate to.
  std::uint64_t max_part_bytes = 64ull << 20;
  // Bytes all parts read from a workbook may inflate to together.
  std::uint64_t max_total_bytes = 160ull << 20;
  // Cells a sheet may span (rows times columns, empty cells included).
  std::uint64_t max_sheet_cells = 20'000'000;
  // Cells a workbook may span over all its sheets.
  std::uint64_t max_total_cells = 50'000'000;
  // Rows and columns one sheet may span.
  std::uint64_t max_rows = 1'048'576;
  std::uint64_t max_columns = 16'384;
};

inline constexpr std::string_view kNotATableMessage = "not a table file";
inline constexpr std::string_view kCsvEncodingMessage = "the CSV is not UTF-8 or Windows-1252 text";
inline constexpr std::string_view kWorkbookUnopenedMessage = "the workbook could not be opened";
inline constexpr std::string_view kTableTooLargeMessage = "the table is larger than the loader accepts";

// The table could not be read; the caller refuses that one input.
class TableError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "TableError"; }
};

// The lower-cased suffix of a file name (from its last dot, when that dot is neither
// the first nor the last character), else "".
std::string table_suffix(const std::filesystem::path& path);
bool is_table_suffix(std::string_view suffix);

// Reads one CSV or XLSX file into a document of cells. Throws IoError when the file
// cannot be read, TableError as described beside the messages.
WordDocument load_table(const std::filesystem::path& path, std::string_view document_ref,
                        const TableLimits& limits = {});
// The same from bytes already in memory; `file_name` gives the suffix.
WordDocument load_table_bytes(std::string_view bytes, std::string_view file_name, std::string_view document_ref,
                              const TableLimits& limits = {});

// A sheet's rows that hold at least one word, first row first, each left to right.
std::vector<std::vector<Word>> table_rows(const PageWords& page);
// The column index of a cell word built by load_table.
int column(const Word& cell);
// Each header name, exactly as asked for, with its column, in order of first
// appearance.
struct HeaderIndex {
  std::vector<std::pair<std::string, int>> columns;
  std::optional<int> find(std::string_view name) const;
  bool operator==(const HeaderIndex&) const = default;
};
// Each name's column in a header row, matched by full case folding (cells trimmed,
// names not); none when any name is missing.
std::optional<HeaderIndex> header_index(const std::vector<Word>& row, const std::vector<std::string>& names);

}  // namespace cw
