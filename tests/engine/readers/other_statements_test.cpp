// The step that names, on each statement's pages, the figures of the other statements
// read from the same input.
#include <gtest/gtest.h>

#include "engine/readers/shared/other_statements.h"
#include "tests/engine/readers/card_words.h"

namespace cw::readers_shared {
namespace {

using testing::card_word;

ParsedStatement claiming(std::vector<int> pages) {
  return ParsedStatement{.identity = {}, .pages = std::move(pages), .transaction_pages = {}, .rows = {}, .controls = {}};
}

TEST(OtherStatementsFigures, NamedOnTheStatementsOwnPagesOnly) {
  const Word a_on_1 = card_word("1.00", 100, 500, 20, 1);
  const Word a_on_2 = card_word("2.00", 100, 500, 20, 2);
  const Word b_on_2 = card_word("3.00", 100, 400, 20, 2);
  const Word b_on_3 = card_word("4.00", 100, 400, 20, 3);
  const Word shared = card_word("5.00", 100, 300, 20, 2);
  std::vector<ParsedStatement> statements = {claiming({1, 2}), claiming({2, 3})};
  statements[0].excluded = {{a_on_1, "reader.own_rule"}};
  // The shared word is B's figure but A holds it as its own: never named as another's.
  const std::vector<StatementFigures> figures = {
      {.figures = {a_on_1, a_on_2}, .own = {a_on_1.word_id, a_on_2.word_id, shared.word_id}},
      {.figures = {b_on_2, b_on_3, shared}, .own = {b_on_2.word_id, b_on_3.word_id, shared.word_id}}};
  name_other_statements_figures(statements, figures);

  // The reader's own exclusions stay first.
  ASSERT_EQ(statements[0].excluded.size(), 2u);
  EXPECT_EQ(statements[0].excluded[0].second, "reader.own_rule");
  EXPECT_EQ(statements[0].excluded[1], (Exclusion{b_on_2, "other_statement_of_this_input"}));
  ASSERT_EQ(statements[1].excluded.size(), 1u);
  EXPECT_EQ(statements[1].excluded[0], (Exclusion{a_on_2, "other_statement_of_this_input"}));
}

}  // namespace
}  // namespace cw::readers_shared
