// The environment CTest gives every test (cmake/Project.cmake): without it tests
// would write into the home folder's OCR page cache and miss the source folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace cw {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

TEST(TestEnvironment, ReachesTheTestUnderCtest) {
  EXPECT_EQ(variable("COBBLEWHISTLE_OCR_CACHE"), "off");
  const std::string source = variable("CW_SOURCE_DIR");
  ASSERT_FALSE(source.empty());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(source) / "cmake" / "Project.cmake"));
  EXPECT_FALSE(variable("CW_MODELS_DIR").empty());
}

}  // namespace
}  // namespace cw
