#include "engine/model/results.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(ResultsTest, FindingText) {
  EXPECT_EQ((Finding{.check_id = "value", .reason = "mismatch", .detail = "row=1"}).as_text(), "value:mismatch");
}

}  // namespace
}  // namespace cw
