/*
 * Builds small statements in memory and checks which page numbers unsafely_shared returns for
 * them, and how page_claims counts pages. The cases turn on two situations: a word that one
 * statement sets aside as belonging to another, and a word that two statements both read. Each
 * statement is given as its pages, then its rows, its controls and its excluded words paired with
 * the rule that excluded them.
 */
#include "engine/run/shared_pages.h"

#include <gtest/gtest.h>

#include "tests/engine/run/parsed_builder.h"

namespace cw::run {
namespace {

using testing::control;
using testing::parsed;
using testing::row;
using testing::word;

// The word stands on page 2, the one page that {1, 2} and {2, 3} have in common, so page 2 is what
// an unsafe result names wherever this word is used.
const Word kFigure = word("w.balance", "1250.50", 2);
const std::string kOther(EXCLUDE_OTHER_STATEMENT);

TEST(UnsafelyShared, OneStatementSharesNothingUnlessItExcludesAnotherStatementsWord) {
  EXPECT_TRUE(unsafely_shared({parsed({1, 2})}).empty());
  // Nobody else claims page 2, so nobody accounts for the word set aside.
  EXPECT_EQ(unsafely_shared({parsed({1, 2}, {}, {}, {{kFigure, kOther}})}), std::set<int>{2});
}

// The first statement is the same in each case and sets the word aside as another statement's;
// only the second varies. Reading the word, or excluding it under a different rule, accounts for
// it. Handing it back under the same rule does not, because then each points at the other and
// nobody owns the figure.
TEST(UnsafelyShared, ExclusionHeldToAccountByTheStatementsSharingThePage) {
  struct Case {
    const char* why;
    ParsedStatement second;
    std::set<int> expected;
  };
  const Case cases[] = {
      {"the second reads the word as its opening balance", parsed({2, 3}, {}, {control("opening_balance", kFigure)}),
       {}},
      {"the second does not account for the word", parsed({2, 3}), {2}},
      {"the second excludes it under a rule of its own", parsed({2, 3}, {}, {}, {{kFigure, "page_footer"}}), {}},
      {"the second also calls it the other's", parsed({2, 3}, {}, {}, {{kFigure, kOther}}), {2}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(unsafely_shared({parsed({1, 2}, {}, {}, {{kFigure, kOther}}), entry.second}), entry.expected);
  }
}

TEST(UnsafelyShared, AFigureReadByTwoStatementsOnASharedPage) {
  // One printed word as the first's closing and the second's opening.
  EXPECT_EQ(unsafely_shared({parsed({1, 2}, {}, {control("closing_balance", kFigure)}),
                             parsed({2, 3}, {}, {control("opening_balance", kFigure)})}),
            std::set<int>{2});
  // With no page shared and nothing excluded, nothing is examined at all.
  EXPECT_TRUE(unsafely_shared({parsed({1}, {}, {control("closing_balance", kFigure)}),
                               parsed({2}, {}, {control("opening_balance", kFigure)})})
                  .empty());
}

// Page 3 is claimed twice, but each statement reads a word of its own there, so a shared page is
// not unsafe by itself.
TEST(UnsafelyShared, SharingWithSeparateFiguresIsAllowed) {
  EXPECT_TRUE(unsafely_shared({parsed({2, 3}, {row(word("a", "10.00", 3))}), parsed({3, 4}, {row(word("b", "20.00", 3))})})
                  .empty());
}

// The amounts 10.00 and 20.00 are separate words, so the extra word is all that the two rows have
// in common. "Transfer" in both is harmless, while "99.00" in both makes page 3 unsafe.
TEST(UnsafelyShared, MoneyShapedRowWordsAreFiguresButDescriptionsAreNot) {
  const Word description = word("shared.desc", "Transfer", 3);
  const Word money_shaped = word("shared.money", "99.00", 3);
  EXPECT_TRUE(unsafely_shared({parsed({3}, {row(word("a", "10.00", 3), {description})}),
                               parsed({3}, {row(word("b", "20.00", 3), {description})})})
                  .empty());
  EXPECT_EQ(unsafely_shared({parsed({3}, {row(word("a", "10.00", 3), {money_shaped})}),
                             parsed({3}, {row(word("b", "20.00", 3), {money_shaped})})}),
            std::set<int>{3});
}

TEST(UnsafelyShared, ExclusionAccountedByOthersClaimingASharedPage) {
  // The excluding statement does not claim page 2; two others share it and one reads the word.
  EXPECT_TRUE(unsafely_shared({parsed({1}, {}, {}, {{kFigure, kOther}}),
                               parsed({2}, {}, {control("opening_balance", kFigure)}), parsed({2})})
                  .empty());
}

// Page 2 is in both lists and counts 2; pages 1 and 3 are in one list each and count 1.
TEST(PageClaims, CountsEveryListing) {
  EXPECT_EQ(page_claims({parsed({1, 2}), parsed({2, 3})}), (std::map<int, int>{{1, 1}, {2, 2}, {3, 1}}));
}

}  // namespace
}  // namespace cw::run
