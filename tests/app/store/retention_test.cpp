/*
 * Drives `sweep` over a real store in a temporary folder, then reads and writes the retention
 * setting's JSON file. A test sets a run's age by moving the clock the store reads at creation,
 * while the sweep is given a fixed `now`, so no age depends on the real time. What a sweep did is
 * checked three ways: the count it returns, the run folders left on disk and the captured log
 * lines.
 */
#include "app/store/retention.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/errors.h"
#include "store_test_support.h"
#include "tests/app/store/forwarding_store.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Noon, 31 March 2025. A run aged `days(7)` is therefore created at noon on 24 March.
constexpr LocalTime kNow = local_days(year(2025) / 3 / 31) + hours(12);

// Replaces whatever the file held. Binary mode keeps the bytes as given, and the stream is closed
// on return, so the caller can read the file at once.
void write_bytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class RetentionSweepTest : public ::testing::Test {
 protected:
  // A run created the given time before the reference time.
  RunMeta run_aged(seconds age, std::string owner = "local") {
    // Must come before `create`, which takes the creation time from this member through the
    // store's clock.
    next_created = kNow - age;
    return store.create(owner, {}, 1, 1);
  }
  // Looks at the folder itself rather than asking the store, which would also report a run with an
  // unreadable record as absent.
  bool exists(const RunMeta& meta) { return fs::exists(store.root() / meta.run_id); }

  testing::TempDir temp;
  LocalTime next_created = kNow;
  // The lambda reads `next_created` anew at each call. `temp` and `next_created` are declared
  // earlier because members are initialised in order and this one uses both.
  LocalRunStore store{temp.path() / "runs", {.clock = [this] { return next_created; }}};
  testing::LogCapture log;
};

TEST_F(RetentionSweepTest, AgeLimitsAreStrict) {
  struct Case {
    const char* retention;
    seconds age;
    bool removed;
  };
  constexpr Case kCases[] = {
      {"7_days", days(7), false},              // exactly 7 days old stays
      {"7_days", days(7) + seconds(1), true},  // one second more goes
      {"30_days", days(29), false},
      {"30_days", days(30), false},
      {"30_days", days(31), true},
      {"on_close", days(400), false},  // not closing: nothing goes
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.retention) + " " + std::to_string(c.age.count()));
    const RunMeta run = run_aged(c.age);
    EXPECT_EQ(sweep(store, c.retention, {.now = kNow}), c.removed ? 1 : 0);
    EXPECT_EQ(exists(run), !c.removed);
    // Clears a run that stayed, so the next case's count concerns its own run alone. For a run
    // already swept this does nothing.
    store.remove(run.run_id);
  }
}

TEST_F(RetentionSweepTest, OnCloseRemovesEveryRunOfEveryOwnerWhenClosing) {
  const RunMeta fresh = run_aged(seconds(0));
  RunMeta processing = run_aged(days(1), "someone-else");
  processing.status = "processing";
  store.update(processing);
  EXPECT_EQ(sweep(store, "on_close", {.closing = false, .now = kNow}), 0);
  // A sweep that removes nothing logs nothing.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(sweep(store, "on_close", {.closing = true, .now = kNow}), 2);
  EXPECT_FALSE(exists(fresh));
  EXPECT_FALSE(exists(processing));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info retention_sweep removed=2 setting=on_close"});
}

TEST_F(RetentionSweepTest, ARunWhoseAgeCannotBeToldStaysUnderAnAgeSetting) {
  RunMeta odd = run_aged(days(100));
  // At 100 days the run is well past the limit, so only the unreadable time can be what keeps it.
  // Closing needs no age and takes it.
  odd.created_at = "last spring";
  store.update(odd);
  EXPECT_EQ(sweep(store, "7_days", {.now = kNow}), 0);
  EXPECT_TRUE(exists(odd));
  EXPECT_EQ(sweep(store, "on_close", {.closing = true, .now = kNow}), 1);
}

// A store whose removal of one run leaves something behind.
class StubbornStore final : public cw::testing::ForwardingStore {
 public:
  StubbornStore(RunStore& inner, std::string stubborn) : ForwardingStore(inner), stubborn_(std::move(stubborn)) {}
  // For the stubborn id the `&&` stops before the inner store is asked, so the folder stays and
  // the sweep is told false.
  bool remove(std::string_view run_id) override { return run_id != stubborn_ && inner_.remove(run_id); }

 private:
  std::string stubborn_;
};

TEST_F(RetentionSweepTest, OnlyRunsThatAreGoneAreCounted) {
  const RunMeta old = run_aged(days(10));
  const RunMeta stuck = run_aged(days(11));
  StubbornStore stubborn(store, stuck.run_id);
  // Both runs are over 7 days old, but only the removal that returned true counts: 1, not 2.
  EXPECT_EQ(sweep(stubborn, "7_days", {.now = kNow}), 1);
  EXPECT_FALSE(exists(old));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info retention_sweep removed=1 setting=7_days"});
  // Tried again at the next sweep.
  EXPECT_EQ(sweep(store, "7_days", {.now = kNow}), 1);
  EXPECT_FALSE(exists(stuck));
}

TEST_F(RetentionSweepTest, UnknownRetentionIsRefused) { EXPECT_THROW(sweep(store, "forever"), InvalidValue); }

TEST(RetentionSettingsTest, DefaultForEveryFileThatGivesNoSetting) {
  testing::TempDir temp;
  const RetentionSettings settings(temp.path(), "7_days");
  EXPECT_EQ(settings.get(), "7_days");  // no file
  // Each text overwrites the one before under the same `settings` object, so `get` has to read the
  // file at every call for the last check below to see "30_days".
  constexpr const char* kFiles[] = {
      "{\"retention\": \"forever\"}",  // not a choice
      "{\"retention\": null}",
      "{\"retention\": 30}",
      "{\"other\": \"30_days\"}",
      "[\"30_days\"]",                         // not an object
      "{\"retention\": ",                      // not JSON
      "\xff\xfe{\"retention\": \"30_days\"}",  // not UTF-8
  };
  for (const char* text : kFiles) {
    SCOPED_TRACE(text);
    write_bytes(settings.path(), text);
    EXPECT_EQ(settings.get(), "7_days");
  }
  write_bytes(settings.path(), "{\"retention\": \"30_days\", \"theme\": \"dark\"}");
  EXPECT_EQ(settings.get(), "30_days");
}

TEST(RetentionSettingsTest, SetWritesTheOneMemberObject) {
  testing::TempDir temp;
  // Neither `new` nor `data` exists yet, so `set` has to create both folders.
  const RetentionSettings settings(temp.path() / "new" / "data", "7_days");
  settings.set("on_close");
  EXPECT_EQ(read_file(settings.path()), "{\"retention\": \"on_close\"}");
  EXPECT_EQ(settings.get(), "on_close");
  write_bytes(settings.path(), "{\"retention\": \"on_close\", \"theme\": \"dark\"}");
  settings.set("30_days");
  // Other members are not preserved.
  EXPECT_EQ(read_file(settings.path()), "{\"retention\": \"30_days\"}");
  try {
    settings.set("forever");
    ADD_FAILURE() << "stored";
  } catch (const InvalidValue& refusal) {
    EXPECT_EQ(std::string(refusal.what()), "unknown retention");
  }
  // The refused value never reached the file: the earlier setting is intact.
  EXPECT_EQ(read_file(settings.path()), "{\"retention\": \"30_days\"}");
}

}  // namespace
}  // namespace cw
