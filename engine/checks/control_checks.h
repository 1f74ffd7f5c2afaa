#pragma once
// The six control-level checks of a read statement: its printed figures against its rows.
#include <string_view>
#include <vector>

#include "engine/model/results.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw::statement_checks {

// Opening + credits - debits against the printed closing balance.
CheckResult value_check(const ParsedStatement& parsed, const Reader& reader);
// Printed debit and credit counts against the rows read on each side.
CheckResult counts_check(const ParsedStatement& parsed, const Reader& reader);
// One printed total (debits or credits) against the sum of its side.
CheckResult total_check(const ParsedStatement& parsed, const Reader& reader, std::string_view control_id);

// Always six, in the order value, counts, debit total, credit total, running balance,
// page controls; all NOT_RUN "no_printed_controls" when nothing at all was printed.
std::vector<CheckResult> checks(const ParsedStatement& parsed, const Reader& reader);

}  // namespace cw::statement_checks
