#pragma once
// The workbook export: a Summary sheet, one sheet per statement in the house
// layout, and the Certificate sheet.
#include <string>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/export/moment.h"
#include "engine/wire/view.h"

namespace cw {

extern const std::vector<std::string> SUMMARY_COLUMNS;
extern const std::vector<std::string> CERTIFICATE_COLUMNS;

// The complete XLSX file. `statements` get sheets; `summary_scope` is every
// statement the export was asked for, shown on the Summary and the Certificate.
std::string workbook(const Run& run, const std::vector<Statement>& statements, bool marked,
                     const std::vector<Statement>& summary_scope, const LocalDateTime& generated, const Codes* codes);

}  // namespace cw
