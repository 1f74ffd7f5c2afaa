/*
 * Loads CSV and XLSX bytes as a WordDocument and finds header columns in it. load_table reads the
 * file and hands over to load_table_bytes, which picks the parser by suffix and turns each sheet
 * into a page through sheet_page and cell_word. The cell's grid position is stored as its box, and
 * table_rows and column() later recover row and column from that box alone, so the two sides must
 * keep the same geometry.
 */
#include "engine/readers/tables.h"

#include <cmath>

#include "engine/core/atomic_file.h"
#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/readers/internal/csv.h"
#include "engine/readers/internal/xlsx.h"

namespace cw {
namespace {

// Sheet 1, row 2, column 3 gives an id ending ".s1.r2.c3" and a box with x from 3 to 4 and y from
// -3 to -2; negating y puts later rows lower.
Word cell_word(std::string_view document_ref, std::size_t sheet, std::size_t row, std::size_t column,
               const std::string& text) {
  const double x = static_cast<double>(column);
  const double y = static_cast<double>(row);
  return Word{.word_id = std::string(document_ref) + ".s" + std::to_string(sheet) + ".r" + std::to_string(row) +
                         ".c" + std::to_string(column),
              .text = text,
              .page = static_cast<int>(sheet),
              .source = WordSource::kText,
              .x0 = x,
              .y0 = -(y + 1.0),
              .x1 = x + 1.0,
              // The first row's top is a negative zero, equal to zero in every comparison.
              .y1 = -y,
              .confidence = 1.0};
}

PageWords sheet_page(std::string_view document_ref, std::size_t number, const internal::TableSheet& sheet) {
  PageWords page{.number = static_cast<int>(number),
                 .width = static_cast<double>(sheet.width),
                 .height = static_cast<double>(sheet.height),
                 .words = {}};
  page.words.reserve(sheet.cells.size());
  for (const internal::TableCell& cell : sheet.cells) {
    page.words.push_back(cell_word(document_ref, number, cell.row, cell.column, cell.text));
  }
  return page;
}

}  // namespace

std::string table_suffix(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  // "Data.CSV" gives ".csv", while ".csv" alone and "data." give no suffix.
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return "";
  std::string suffix = name.substr(dot);
  for (char& c : suffix) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return suffix;
}

// Compares exactly, so pass a suffix already lower-cased, as table_suffix returns it.
bool is_table_suffix(std::string_view suffix) {
  for (std::string_view known : TABLE_SUFFIXES) {
    if (suffix == known) return true;
  }
  return false;
}

WordDocument load_table(const std::filesystem::path& path, std::string_view document_ref, const TableLimits& limits) {
  // A missing or unreadable file fails here, before any suffix test.
  const std::string bytes = read_file(path);
  return load_table_bytes(bytes, path.filename().string(), document_ref, limits);
}

WordDocument load_table_bytes(std::string_view bytes, std::string_view file_name, std::string_view document_ref,
                              const TableLimits& limits) {
  WordDocument document{.document_ref = std::string(document_ref),
                        .content_digest = sha256_hex(bytes),
                        .acquisition = std::string(ACQUISITION_TABLE),
                        .pages = {}};
  const std::string suffix = table_suffix(std::filesystem::path(std::string(file_name)));
  std::vector<internal::TableSheet> sheets;
  if (suffix == ".csv") {
    // Refused before decoding copies it.
    if (bytes.size() > limits.max_part_bytes) throw TableError(std::string(kTableTooLargeMessage));
    const std::optional<std::string> text = internal::decode_csv_bytes(bytes);
    if (!text) throw TableError(std::string(kCsvEncodingMessage));
    sheets.push_back(internal::csv_sheet(*text, limits));
  } else if (suffix == ".xlsx") {
    sheets = internal::read_workbook(bytes, limits);
  } else {
    throw TableError(std::string(kNotATableMessage));
  }
  for (std::size_t index = 0; index < sheets.size(); ++index) {
    // Pages are numbered from 1 in sheet order, and the same number goes into the cell ids.
    document.pages.push_back(sheet_page(document_ref, index + 1, sheets[index]));
  }
  return document;
}

// Rows lie a full 1.0 apart, so the tolerance cannot merge neighbours.
std::vector<std::vector<Word>> table_rows(const PageWords& page) { return rows_by_y(page.words, ROW_TOLERANCE); }

int column(const Word& cell) { return static_cast<int>(std::trunc(cell.x0)); }

// Matches the name exactly as it was asked for, case included, not as the sheet prints it.
std::optional<int> HeaderIndex::find(std::string_view name) const {
  for (const auto& [header, index] : columns) {
    if (header == name) return index;
  }
  return std::nullopt;
}

std::optional<HeaderIndex> header_index(const std::vector<Word>& row, const std::vector<std::string>& names) {
  // Later cells overwrite earlier ones: of two equal headers the rightmost counts.
  std::map<std::string, int> by_folded;
  for (const Word& cell : row) by_folded[case_fold(strip(cell.text))] = column(cell);
  HeaderIndex index;
  for (const std::string& name : names) {
    const auto found = by_folded.find(case_fold(name));
    if (found == by_folded.end()) return std::nullopt;
    // A name asked for twice is stored once, but "Date" and "date" are both kept, with the same
    // column.
    if (!index.find(name)) index.columns.emplace_back(name, found->second);
  }
  return index;
}

}  // namespace cw
