#include "engine/wire/values.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(MaskAccountTest, Placeholder) { EXPECT_EQ(mask_account("12-345 67"), "****67"); }

}  // namespace
}  // namespace cw
