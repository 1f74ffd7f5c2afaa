#pragma once
// Word documents and workbooks as document lines without geometry: one line per
// non-empty paragraph or table row, one per non-empty worksheet row. Nothing is
// invented for the place on a page: the lines carry no words and no boxes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/documents/acquire.h"
#include "engine/readers/internal/xlsx_values.h"

namespace cw::documents {

// The most bytes an office archive's members may declare in total, unpacked.
inline constexpr std::uint64_t MAX_OFFICE_UNZIPPED = 104'857'600;
// Between the cells of one row, in both formats.
inline constexpr std::string_view CELL_SEPARATOR = "  ";

// An office archive that declares more than MAX_OFFICE_UNZIPPED bytes unpacked.
class OfficeFileTooLarge : public Error {
 public:
  OfficeFileTooLarge() : Error("") {}
  std::string_view type_name() const override { return "OfficeFileTooLarge"; }
};

// Decided on the central directory's declared sizes alone, before anything inflates.
void check_unzipped(std::string_view bytes);

// Paragraphs first, then table rows, all on page 1.
std::vector<Line> docx_lines(std::string_view bytes);

struct WorkbookLines {
  std::vector<Line> lines;
  int sheet_count;
};
// Worksheet by worksheet, each sheet's non-empty rows numbered from 0.
WorkbookLines xlsx_lines(std::string_view bytes);

// A cell's text: money stored as a number reads as printed money ("575.40"), while a
// value with more places than a cent keeps them.
std::string cell_text(const internal::XlsxValue& value);

}  // namespace cw::documents
