#pragma once
// XLSX workbooks read from their zip parts with libzip and pugixml: worksheets in
// workbook order (hidden ones included, chart sheets not), shared and inline
// strings, cached formula values, date formats and the 1904 date system. Every
// part's inflated size and every sheet's extent is capped before it can exhaust
// memory.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/readers/internal/xlsx_values.h"

#include "engine/readers/internal/table_sheet.h"
#include "engine/readers/tables.h"

namespace cw::internal {

inline constexpr std::string_view kWorksheetUnreadableMessage = "a worksheet of the workbook could not be read";

// The workbook's worksheets as sheets. Throws TableError: the workbook could not be
// opened, a worksheet could not be read, or a cap was passed.
std::vector<TableSheet> read_workbook(std::string_view bytes, const TableLimits& limits);

// A workbook held open to read its worksheets one at a time as typed values, so a
// damaged sheet after the one a caller wanted is never read. The caps apply to the
// sheets read, together.
class TypedWorkbook {
 public:
  // Throws TableError with kWorkbookUnopenedMessage when the bytes do not open as a
  // workbook, or with kTableTooLargeMessage when a cap is passed while opening.
  TypedWorkbook(std::string_view bytes, const TableLimits& limits);
  ~TypedWorkbook();
  TypedWorkbook(const TypedWorkbook&) = delete;
  TypedWorkbook& operator=(const TypedWorkbook&) = delete;

  // Worksheets in workbook order, hidden ones included, chart sheets not.
  std::size_t sheet_count() const;
  // Worksheet `index`'s rows from row 1 down (a missing row is empty), each up to its
  // last cell that holds a value. Throws TableError: unreadable, or a cap passed.
  std::vector<std::vector<XlsxValue>> rows(std::size_t index);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cw::internal
