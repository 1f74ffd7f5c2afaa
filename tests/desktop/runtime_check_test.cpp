// The web engine check over fake readers: each place parsed alone, the newest
// version kept, and the minimum compared number by number.
#include "desktop/runtime_check.h"

#include <gtest/gtest.h>

#include <map>

namespace cw {
namespace {

// Answers with `machine` when asked for PLACE_MACHINE and with `user` for whatever else is asked,
// so a case sets both answers without touching the system. Both are captured by copy, so the
// reader stays good after the arguments are gone.
Reader fake(std::optional<std::string> machine, std::optional<std::string> user) {
  return [machine, user](std::string_view place) { return place == PLACE_MACHINE ? machine : user; };
}

TEST(RuntimeCheck, VersionsFromBothPlaces) {
  const struct {
    const char* why;
    std::optional<std::string> machine;
    std::optional<std::string> user;
    std::optional<RuntimeVersion> version;
    bool available;
  } cases[] = {
      {"neither place has a value", std::nullopt, std::nullopt, std::nullopt, false},
      {"the machine's alone", "2.44.1", std::nullopt, RuntimeVersion{2, 44, 1}, true},
      {"all zeros is no install; the user's decides", "0.0.0", "2.42.5", RuntimeVersion{2, 42, 5}, true},
      {"the greater wins whichever place holds it", "2.41.0", "2.46.3", RuntimeVersion{2, 46, 3}, true},
      {"the greater wins on the machine too", "2.48.0", "2.46.3", RuntimeVersion{2, 48, 0}, true},
      {"the minimum with white space around it", "  2.40.0 \t", std::nullopt, RuntimeVersion{2, 40, 0}, true},
      {"just below the minimum", "2.39.99", std::nullopt, RuntimeVersion{2, 39, 99}, false},
      {"the minimum's beginning is below it", "2.40", std::nullopt, RuntimeVersion{2, 40}, false},
      {"one number above the minimum", "3", std::nullopt, RuntimeVersion{3}, true},
      {"an empty part", "2..40.0", std::nullopt, std::nullopt, false},
      {"a part that is no number", "2.40.x", std::nullopt, std::nullopt, false},
      {"an empty text", "", std::nullopt, std::nullopt, false},
      {"a bad machine value leaves the user's", "2.4O.0", "2.40.1", RuntimeVersion{2, 40, 1}, true},
      {"white space around parts and a sign", "+2. 41 .0", std::nullopt, RuntimeVersion{2, 41, 0}, true},
      {"a huge part saturates instead of failing", "2.99999999999999999999999", std::nullopt,
       RuntimeVersion{2, std::numeric_limits<long>::max()}, true},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.why);
    const Reader read = fake(example.machine, example.user);
    EXPECT_EQ(installed_version(read), example.version);
    EXPECT_EQ(runtime_available(read), example.available);
  }
}

// Comparing the whole map pins the count and the places together. A check that stopped at the
// first good answer would leave out one key, and one that asked twice would show a 2.
TEST(RuntimeCheck, BothPlacesAreAlwaysRead) {
  std::map<std::string, int> reads;
  const Reader counting = [&reads](std::string_view place) -> std::optional<std::string> {
    ++reads[std::string(place)];
    return "2.50.0";
  };
  EXPECT_TRUE(runtime_available(counting));
  EXPECT_EQ(reads, (std::map<std::string, int>{{"machine", 1}, {"user", 1}}));
}

TEST(RuntimeCheck, TheSystemReaderAnswersForTheMachineWithTheLoadedLibrary) {
  EXPECT_FALSE(system_reader(PLACE_USER));
  // The assertion below stops the test when nothing parses, so the optional is not dereferenced
  // empty.
  const auto version = parse_version(system_reader(PLACE_MACHINE));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->size(), 3u);
}

TEST(RuntimeCheck, TheMessagesNameThePackageAloneOnItsLine) {
  for (const std::string& message : {MISSING, WINDOW_FAILED}) {
    SCOPED_TRACE(message);
    EXPECT_NE(message.find("WebKitGTK"), std::string::npos);
    // The line breaks around the package name are part of the check: it starts right after a colon
    // and a newline and is followed by an empty line, so the user can select the whole line and
    // get only the name.
    EXPECT_NE(message.find(":\nlibwebkit2gtk-4.1-0\n\n"), std::string::npos);
    EXPECT_NE(message.find("\n\nThen start Sheafwright again. "), std::string::npos);
  }
  EXPECT_TRUE(MISSING.starts_with("Sheafwright needs WebKitGTK, which is not installed on this computer.\n\n"));
  EXPECT_TRUE(WINDOW_FAILED.starts_with("Sheafwright could not open its window. WebKitGTK may be missing or damaged.\n\n"));
}

}  // namespace
}  // namespace cw
