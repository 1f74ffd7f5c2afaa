#pragma once
// A statement's findings as end-to-end tests print and search them.
#include <string>
#include <string_view>

#include "engine/model/results.h"

namespace cw::testing {

// Each finding's text on a line of its own.
std::string findings(const StatementResult& result);
// Each finding's text and its detail on a line of its own.
std::string detailed_findings(const StatementResult& result);
// Whether `text` stands in findings(result).
bool has_finding(const StatementResult& result, std::string_view text);
// A run's dispositions in order, comma-separated; "NOT READ" when it read no statement.
std::string verdict(const RunResult& result);
// Every input's reason, then the run's and each statement's findings with their details,
// a line each.
std::string run_findings(const RunResult& result);

}  // namespace cw::testing
