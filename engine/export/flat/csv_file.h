#pragma once
// The statement CSV: what was read, unsigned, in the column of its direction,
// UTF-8 with a byte-order mark. It refuses nothing of its own.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::array<std::string_view, 14> CSV_COLUMNS = {
    "Statement", "Institution", "Product",           "Account", "Currency", "Date",         "Description",
    "Debit",     "Credit",      "Statement balance", "Page",    "Row",      "Account head", "Tax code"};

// Throws SubCentAmount for a money value finer than a cent.
std::string csv_file(const std::vector<Statement>& statements, bool marked, const Codes& codes = {});

}  // namespace cw
