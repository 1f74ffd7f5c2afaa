#pragma once
// Where every statement of one input claims every page, each names the figures of the
// others under "other_statement_of_this_input", so the run can hold the shared pages
// against the statement that accounts for them.
#include <functional>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::reader_kit {

// For the statement at `own`: every figure of every other statement, statements in
// order, as (word, EXCLUDE_OTHER_STATEMENT), except the words `keep_out` refuses (the
// statement's own words, and words named under another rule).
std::vector<Exclusion> other_statements_figures(const std::vector<std::vector<Word>>& figures, std::size_t own,
                                                const std::function<bool(const Word&)>& keep_out);

}  // namespace cw::reader_kit
