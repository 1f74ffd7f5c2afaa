#pragma once
// One statement's worksheet in the house layout, with a live running balance.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/wire/view.h"
#include "engine/xlsx/workbook_writer.h"

namespace cw {

inline const std::vector<std::string> HOUSE_COLUMNS = {"Date", "Ref", "Description", "Accounthead",
                                                        "Tax", "Debit", "Credit", "Balance"};
inline const std::vector<std::string> EXTRA_COLUMNS = {"Statement balance", "Page"};
inline const std::vector<double> HOUSE_WIDTHS = {15.14, 15.14, 61.29, 42.14, 9.14, 23.57, 22.71, 22.29, 22.29, 8.0};
inline constexpr double kStatusWidth = 48.0;

// A title from `stem` not yet in `taken` (lower-cased titles), recorded there.
std::string sheet_title(std::string_view stem, std::set<std::string>& taken);
void statement_sheet(xlsx::Worksheet& sheet, const Statement& statement, bool marked, const Codes* codes);

}  // namespace cw
