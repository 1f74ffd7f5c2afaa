/*
 * Checks that display_name matches keys exactly, letter case included, and returns nullopt for an
 * unknown, empty or absent key.
 */
#include "engine/model/institutions.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(DisplayName, ExactKeysOnly) {
  EXPECT_EQ(display_name("td"), "TD");
  EXPECT_EQ(display_name("eqbank"), "EQ Bank");
  EXPECT_EQ(display_name("desjardins"), std::nullopt);
  EXPECT_EQ(display_name("TD"), std::nullopt);
  EXPECT_EQ(display_name(""), std::nullopt);
  EXPECT_EQ(display_name(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace cw
