#pragma once
// Pages several statements of one input share. Sharing is allowed only where each
// statement's figures stay its own: no printed figure read by two statements, and
// every word set aside as another statement's accounted for by a statement that
// claims that page.
#include <map>
#include <set>
#include <vector>

#include "engine/readers/contract.h"

namespace cw::run {

// The pages where sharing is not accounted for; empty where nothing is wrong.
std::set<int> unsafely_shared(const std::vector<ParsedStatement>& parsed);

// Page number -> how many times the statements' page lists name it.
std::map<int, int> page_claims(const std::vector<ParsedStatement>& parsed);

}  // namespace cw::run
