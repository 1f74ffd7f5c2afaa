#pragma once
// The per-page control boxes of a layout that prints one on every transaction page.
#include "engine/model/results.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw::statement_checks {

// Each transaction page's printed counts and totals, debit side first, against that
// page's rows; the first disagreement or missing figure is reported.
CheckResult page_controls_check(const ParsedStatement& parsed, const Reader& reader);

}  // namespace cw::statement_checks
