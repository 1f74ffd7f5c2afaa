#include "engine/core/shared_text.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(SharedText, CopiesShareOneBufferAndCompareAsText) {
  const SharedText original = std::string("statement.p12.t0034");
  const SharedText copy = original;
  EXPECT_EQ(&copy.str(), &original.str());
  // Equal text from another source is equal, whatever buffer holds it.
  const SharedText other = "statement.p12.t0034";
  EXPECT_NE(&other.str(), &original.str());
  EXPECT_EQ(other, original);
  EXPECT_EQ(original, "statement.p12.t0034");
  EXPECT_EQ(original, std::string("statement.p12.t0034"));
  EXPECT_NE(original, SharedText("statement.p12.t0035"));
  EXPECT_LT(SharedText("a"), SharedText("b"));
  EXPECT_EQ(fmt::format("<{}>", original), "<statement.p12.t0034>");
}

TEST(SharedText, DefaultIsTheEmptyTextAndAssignmentLeavesOtherCopiesAlone) {
  SharedText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, "");
  EXPECT_EQ(empty, SharedText(""));
  SharedText word = "Coffee";
  const SharedText kept = word;
  word = "Tea";
  EXPECT_EQ(kept, "Coffee");
  EXPECT_EQ(word, "Tea");
  const std::string& as_string = kept;
  EXPECT_EQ(as_string, "Coffee");
  const std::set<SharedText> ordered{"b", "a", "b"};
  EXPECT_EQ(ordered.size(), 2u);
}

}  // namespace
}  // namespace cw
