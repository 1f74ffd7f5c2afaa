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

}  // namespace cw::testing
