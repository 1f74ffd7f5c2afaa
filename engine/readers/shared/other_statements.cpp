/*
 * Adds to each statement's exclusions the figures that other statements print on its pages,
 * pairing statements and figures by index.
 */
#include "engine/readers/shared/other_statements.h"

#include <stdexcept>

namespace cw::readers_shared {

void name_other_statements_figures(std::vector<ParsedStatement>& statements,
                                   const std::vector<StatementFigures>& figures) {
  if (figures.size() != statements.size()) {
    throw std::logic_error("one set of figures per statement");
  }
  for (std::size_t mine = 0; mine < statements.size(); ++mine) {
    const std::set<int> pages(statements[mine].pages.begin(), statements[mine].pages.end());
    std::vector<Exclusion> named;
    for (std::size_t other = 0; other < statements.size(); ++other) {
      if (other == mine) continue;
      for (const Word& word : figures[other].figures) {
        // Ids in `own` are left out, but exclusions already present are not consulted, and a word
        // among two other statements' figures is named twice.
        if (pages.contains(word.page) && !figures[mine].own.contains(word.word_id)) {
          named.emplace_back(word, std::string(EXCLUDE_OTHER_STATEMENT));
        }
      }
    }
    std::vector<Exclusion>& excluded = statements[mine].excluded;
    excluded.insert(excluded.end(), named.begin(), named.end());
  }
}

}  // namespace cw::readers_shared
