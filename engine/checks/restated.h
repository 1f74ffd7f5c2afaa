#pragma once
// The figures a statement prints again, held against what they restate: a bound
// control to the cent, a page's summary components together against the rows, a
// section's subtotal against the section's rows.
#include <vector>

#include "engine/model/results.h"
#include "engine/readers/contract.h"

namespace cw::statement_checks {

// One finding per disagreeing printing (a page's summary components count as one),
// in printed order; none when every printing agrees. A restated control is held against
// its page's control where the page prints a box, else the statement's; one the
// statement did not bind is held against its side's rows where it is a total and is not
// checked where it is a balance.
std::vector<Finding> restated_findings(const ParsedStatement& parsed);

}  // namespace cw::statement_checks
