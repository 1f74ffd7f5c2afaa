#pragma once
// XLSX workbooks read from their zip parts with libzip and pugixml: worksheets in
// workbook order (hidden ones included, chart sheets not), shared and inline
// strings, cached formula values, date formats and the 1904 date system. Every
// part's inflated size and every sheet's extent is capped before it can exhaust
// memory.
#include <string_view>
#include <vector>

#include "engine/readers/internal/table_sheet.h"
#include "engine/readers/tables.h"

namespace cw::internal {

inline constexpr std::string_view kWorksheetUnreadableMessage = "a worksheet of the workbook could not be read";

// The workbook's worksheets as sheets. Throws TableError: the workbook could not be
// opened, a worksheet could not be read, or a cap was passed.
std::vector<TableSheet> read_workbook(std::string_view bytes, const TableLimits& limits);

}  // namespace cw::internal
