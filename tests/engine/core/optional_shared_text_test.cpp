/*
 * Checks that an optional text keeps "absent" apart from "empty" and agrees with the std::optional
 * it is built from. The first test builds each kind of value and compares them with one another
 * and with plain literals. The second takes absent, filled and empty values through a conversion,
 * a copy and a reset.
 */
#include "engine/core/optional_shared_text.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cw {
namespace {

// An unattributed character and one attributed to a resource whose reference is empty
// are told apart: only the first is "none".
TEST(OptionalSharedText, NoneIsNeitherTheEmptyTextNorAnyOther) {
  const OptionalSharedText none;
  const OptionalSharedText from_nullopt = std::nullopt;
  const OptionalSharedText empty = SharedText();
  const OptionalSharedText also_empty = std::string();
  const OptionalSharedText named = "document_1.font_0000";
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(none, from_nullopt);
  EXPECT_EQ(none, std::nullopt);
  EXPECT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(empty, also_empty);
  EXPECT_NE(none, empty);
  // Comparing with a literal must not treat an absent value as empty text.
  EXPECT_NE(none, "");
  EXPECT_NE(none, "(none)");
  EXPECT_EQ(named, "document_1.font_0000");
  EXPECT_EQ(*named, SharedText("document_1.font_0000"));
  EXPECT_NE(named, empty);
  EXPECT_EQ(none.as_optional(), std::nullopt);
  EXPECT_EQ(empty.as_optional(), std::optional<std::string>(""));
}

TEST(OptionalSharedText, TakesAndGivesTheOptionalItStandsFor) {
  const std::vector<std::optional<SharedText>> drawn = {std::nullopt, SharedText("document_1.font_0001"),
                                                        SharedText("")};
  for (const std::optional<SharedText>& ref : drawn) {
    const OptionalSharedText kept = ref;
    OptionalSharedText copy = kept;
    EXPECT_EQ(copy.has_value(), ref.has_value());
    if (ref) EXPECT_EQ(*copy, *ref);
    // Resetting the copy must leave kept unchanged, which the last check confirms against the
    // source.
    copy = OptionalSharedText();
    EXPECT_EQ(kept.has_value(), ref.has_value());
  }
}

}  // namespace
}  // namespace cw
