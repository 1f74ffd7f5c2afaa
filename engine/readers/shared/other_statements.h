#pragma once
// Several statements read from one input share pages. Each statement names, under
// "other_statement_of_this_input", the figures of the other statements printed on
// the pages it lists, so that its own coverage holds and the run can check that
// the other statement accounts for each of them. Which words count as a statement's
// figures is the reader's choice.
#include <set>
#include <string>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::readers_shared {

struct StatementFigures {
  // The statement's figures, in the order they are to be named on other statements.
  std::vector<Word> figures;
  // The ids of the words the statement holds as its own: never named as another's.
  std::set<std::string> own;
};

// Appends to each statement, in statement order, the figures of every other statement
// (by index, each in its own order) that lie on one of its pages and that it does not
// hold itself. `figures` holds one entry per statement.
void name_other_statements_figures(std::vector<ParsedStatement>& statements,
                                   const std::vector<StatementFigures>& figures);

}  // namespace cw::readers_shared
