// The build stamp's fields as the rest of the shell reads them.
#include "desktop/version.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(BuildIdentity, StampFieldsOrDev) {
  const struct {
    const char* why;
    // Fields that a case does not name keep their defaults. Commit and time count only as a pair,
    // so one without the other reads as "dev" for both, while the store flag is judged separately.
    std::optional<BuildStamp> stamp;
    const char* commit;
    const char* time;
    const char* channel;
  } cases[] = {
      {"a developer's build has no stamp", std::nullopt, "dev", "dev", "direct"},
      {"a revision without a build time gives neither", BuildStamp{.commit = "0123456789ab"}, "dev", "dev", "direct"},
      {"a build time without a revision gives neither", BuildStamp{.time = "2026-01-02T03:04:05Z"}, "dev", "dev",
       "direct"},
      {"a whole stamp without the store flag", BuildStamp{.commit = "0123456789ab", .time = "2026-01-02T03:04:05Z"},
       "0123456789ab", "2026-01-02T03:04:05Z", "direct"},
      {"the store flag alone still marks the channel", BuildStamp{.store_build = true}, "dev", "dev", "store"},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.why);
    const BuildIdentity identity = build_identity(example.stamp);
    EXPECT_EQ(identity.build_commit, example.commit);
    EXPECT_EQ(identity.build_time, example.time);
    EXPECT_EQ(identity.channel, example.channel);
    // The flag and the channel express the same fact, so they must agree in each case, including
    // the one without a stamp.
    EXPECT_EQ(identity.store_build, identity.channel == "store");
  }
}

// A number or a text that would pass for true elsewhere does not count: 1 and "true" both give
// false.
TEST(BuildIdentity, OnlyTheBooleanTrueMarksAStoreBuild) {
  EXPECT_TRUE(store_flag(true));
  EXPECT_FALSE(store_flag(false));
  EXPECT_FALSE(store_flag(1));
  EXPECT_FALSE(store_flag("true"));
}

TEST(BuildIdentity, ADevelopersBuildAndTheProductsNames) {
  // The test program is expected to carry no stamp, so it reads as a developer's build.
  EXPECT_EQ(this_build().build_commit, "dev");
  EXPECT_EQ(this_build().channel, "direct");
  EXPECT_EQ(PRODUCT, "Sheafwright");
  // The log line expected in start_test.cpp spells out the same version, so a new version has to
  // change both places.
  EXPECT_EQ(APP_VERSION, "0.1.2");
  // The service stores under the same folder name as the desktop.
  EXPECT_EQ(DATA_FOLDER, "Sheafwright");
}

}  // namespace
}  // namespace cw
