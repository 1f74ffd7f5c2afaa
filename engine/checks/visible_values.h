#pragma once
// A statement proves only what its pages show: every word a bound value is read from
// must be seen where the text layer puts it.
#include <vector>

#include "engine/model/results.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::statement_checks {

// One finding per bound value with a word that is not shown. A word's sight is the
// document's where the document settled it (a doubtful word rendered), else its own;
// a word still doubtful counts as not shown.
std::vector<Finding> unseen_values(const ParsedStatement& parsed, const WordDocument& document);

}  // namespace cw::statement_checks
