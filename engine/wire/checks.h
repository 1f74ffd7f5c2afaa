#pragma once
// A statement's judgement as wire values: checks with the figures they compared,
// findings, the integrity report as counts and shapes, and the per-page control
// comparisons that the page-controls check carries.
#include <string_view>

#include "engine/core/json.h"
#include "engine/model/results.h"

namespace cw::wire {

// `extra` follows the check's own comparison in "comparisons".
Json check(const CheckResult& check, const Json& extra = Json::array());
Json finding(const Finding& finding);
Json integrity(const IntegrityReport& report);
// One comparison per valued per-page total or count of the statement, when its
// page-controls check ran (PASS or FAIL); otherwise empty.
Json page_comparisons(const StatementResult& statement);

}  // namespace cw::wire
