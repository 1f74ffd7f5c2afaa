#pragma once
// The running-balance check and the row-by-row balance the rows arrive at.
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/results.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw {

// Walks the rows from the printed opening balance (a credit adds, a debit takes away)
// and gives the balance after each row; empty without an opening balance or when no
// row prints a balance.
std::vector<Decimal> balance_from_rows(const ParsedStatement& parsed);

}  // namespace cw

namespace cw::statement_checks {

// Every printed row balance and every balance brought forward against the walk; the
// first disagreement is reported, with the row's index or the page.
CheckResult running_balance_check(const ParsedStatement& parsed);

}  // namespace cw::statement_checks
