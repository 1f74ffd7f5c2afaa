#include "engine/core/char_text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace cw {
namespace {

// Lengths either side of what fits in the record: a ligature or a ToUnicode mapping
// to a whole word is longer than any single code point.
constexpr std::string_view kTexts[] = {
    "",
    "7",
    "\xE2\x82\xAC",                      // the euro sign, three bytes
    "\xF0\x9F\x98\x80",                  // four bytes, outside the basic plane
    "fifteen bytes!!",                   // exactly what fits inside
    "sixteen bytes!!!",                  // one more: kept on the heap
    "a mapping to a whole word or more",
};

TEST(CharText, KeepsEveryLengthThroughCopiesMovesAndAssignment) {
  for (const std::string_view text : kTexts) {
    SCOPED_TRACE(std::string(text));
    const CharText original(text);
    EXPECT_EQ(original.view(), text);
    EXPECT_EQ(original.size(), text.size());
    CharText copy = original;
    EXPECT_EQ(copy, original);
    CharText moved = std::move(copy);
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text reads as empty
    // Assigning over a text of the other kind gives back its buffer and takes the new one.
    CharText other("a long text that the assignment replaces");
    other = original;
    EXPECT_EQ(other, text);
    CharText short_one("x");
    short_one = std::move(moved);
    EXPECT_EQ(short_one, text);
    const CharText& same = short_one;
    short_one = same;
    EXPECT_EQ(short_one, text);
    EXPECT_EQ(short_one.str(), std::string(text));
  }
}

TEST(CharText, ComparesAndPrintsAsItsText) {
  EXPECT_EQ(CharText("A"), "A");
  EXPECT_EQ(CharText("A"), std::string("A"));
  EXPECT_NE(CharText("A"), CharText("B"));
  EXPECT_LT(CharText("A"), CharText("a mapping to a whole word or more"));
  EXPECT_EQ(fmt::format("<{}>", CharText("sixteen bytes!!!")), "<sixteen bytes!!!>");
  std::string joined;
  for (const CharText& piece : std::vector<CharText>{"1", "2", "sixteen bytes!!!"}) joined += piece;
  EXPECT_EQ(joined, "12sixteen bytes!!!");
}

}  // namespace
}  // namespace cw
