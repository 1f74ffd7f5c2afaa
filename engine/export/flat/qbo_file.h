#pragma once
// QuickBooks Web Connect: one statement as an OFX 1.02 SGML statement download,
// ASCII with CR LF line ends, leaf elements without end tags.
#include <string>
#include <string_view>

#include "engine/core/date.h"
#include "engine/export/flat/options.h"
#include "engine/export/moment.h"
#include "engine/wire/view.h"

namespace cw {

// Refuses a statement whose period or any row's date is missing.
void require_dated(const Statement& statement);
// "20250131".
std::string ofx_date(const Date& value);
// "&", then "<", then ">" escaped.
std::string sgml(std::string_view text);
// Refuses by sentence what a QuickBooks file cannot state truthfully; throws
// SubCentAmount for a money value finer than a cent.
std::string qbo_file(const Statement& statement, bool marked, const LocalDateTime& generated,
                     const ExportOptions& options = {});

}  // namespace cw
