/*
 * Follows upside-down pages from OCR to the statement: turned_pages picks the page numbers read at
 * a rotation, note_turned adds a finding for those that the statement claims, and page_list gives
 * the bracketed form in which such numbers are printed.
 */
#include "engine/run/turned_pages.h"

#include <gtest/gtest.h>

#include "engine/run/vocabulary.h"
#include "tests/engine/run/statement_builder.h"

namespace cw::run {
namespace {

OcrPage page(int number, int rotation) {
  return OcrPage{.number = number, .width = 612, .height = 792, .boxes = {}, .rotation = rotation};
}

TEST(TurnedPages, ListsPagesReadAtARotation) {
  EXPECT_EQ(turned_pages({page(1, 0), page(2, 180), page(3, 0), page(4, 180)}), (std::vector{2, 4}));
  EXPECT_TRUE(turned_pages({page(1, 0), page(2, 0)}).empty());
}

TEST(NoteTurned, NamesOnlyTheStatementsOwnTurnedPages) {
  struct Case {
    const char* why;
    std::vector<int> claimed;
    std::vector<int> turned;
    std::optional<std::string> detail;
  };
  // In the first case page 4 is turned but not claimed, and pages 1 and 3 are claimed but not
  // turned, which leaves only page 2 to name.
  const Case cases[] = {
      {"one of its pages turned", {1, 2, 3}, {2, 4}, "pages=[2]"},
      {"both turned pages its own", {2, 3, 4}, {2, 4}, "pages=[2, 4]"},
      {"no turned page of its own", {1, 3}, {2, 4}, std::nullopt},
      {"nothing turned", {1, 2}, {}, std::nullopt},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    const StatementResult before = testing::statement({.document_ref = "document_1",
                                                       .start = testing::day(2024, 1, 1),
                                                       .end = testing::day(2024, 1, 31)});
    const StatementResult after = note_turned(before, entry.claimed, entry.turned);
    // A turned page is noted without lowering the verdict, so PASS must survive in each case.
    EXPECT_EQ(after.disposition, "PASS");
    if (!entry.detail) {
      // The whole result is compared, so a finding with an empty page list would fail here too.
      EXPECT_EQ(after, before);
    } else {
      ASSERT_EQ(after.findings.size(), 1u);
      EXPECT_EQ(after.findings[0], (Finding{"acquisition", "page_turned_upside_down", entry.detail}));
    }
  }
}

TEST(PageList, PrintsBracketedCommaSpaced) {
  EXPECT_EQ(page_list({2, 4}), "[2, 4]");
  EXPECT_EQ(page_list({1}), "[1]");
}

}  // namespace
}  // namespace cw::run
