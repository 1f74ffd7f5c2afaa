/*
 * Tests the three housekeeping passes over stored items: refusing work that has waited or run too
 * long, refusing claims whose process is gone, and deleting items past their retention window. The
 * fixture writes items with chosen states and times into a temporary store, runs a pass, then
 * reads the items back and compares them, the returned count and the captured log lines. The
 * age-based passes get a fixed clock, so their limits can be tested to the second. The claim pass
 * takes no clock and goes by the process recorded in the claim file.
 */
#include "app/intake/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/store/retention.h"
#include "engine/core/log.h"
#include "tests/app/intake/intake_log.h"
#include "tests/app/store/store_test_support.h"

namespace cw::intake {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// Noon UTC on 10 March 2025. Item ages are counted back from this instant, and the passes that
// judge age must be given kClock, or the real date would make the items look far older.
const auto kNow = std::chrono::sys_days(std::chrono::year(2025) / 3 / 10) + 12h;
const UtcClock kClock = [] { return std::chrono::system_clock::time_point(kNow); };

// Gives the stored text form of a moment before kNow: ago(61min) is "2025-03-10T10:59:00Z".
std::string ago(std::chrono::seconds age) { return format_time(std::chrono::system_clock::time_point(kNow) - age); }

// Sets or clears a file's immutable flag; false where the file system or the
// process's rights do not allow it.
bool set_immutable(const std::filesystem::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // Starts from the flags just read and alters the one bit, because the second ioctl replaces
    // the file's whole set of flags.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

class IntakeHousekeeping : public ::testing::Test {
 protected:
  // An item in the state, received and claimed when given.
  IntakeItem item(State state, std::string received_at, std::optional<std::string> claimed_at = std::nullopt,
                  std::optional<std::string> quarantine = std::nullopt) {
    // Adding a refused item yields a stored record without any upload. The lines below then
    // overwrite its state and times and clear the refusal, so that a later refusal can only come
    // from the pass under test.
    IntakeItem made = store.add_refused(NewItem{.tenant = "local", .owner = "local", .arrival_id = new_arrival_id()},
                                        "scan.pdf", "empty_file");
    made.state = std::string(state_name(state));
    made.refusal = std::nullopt;
    made.received_at = std::move(received_at);
    made.claimed_at = std::move(claimed_at);
    made.quarantine = std::move(quarantine);
    store.update(made);
    return made;
  }
  // Reads the stored record, not the copy in the test. The item must still exist, since the result
  // is dereferenced unchecked; tests of removal call store.read themselves.
  IntakeItem now_of(const IntakeItem& made) const { return *store.read(made.item_id); }

  TempDir temp;
  // Must be declared after temp: its path is built from temp, and members are destroyed in
  // reverse, so the store goes before its folder does.
  LocalIntakeStore store{temp.path() / "intake"};
  testing::IntakeLog log;
};

// Two different clocks are at work. An item in processing is measured from claimed_at against the
// limit passed in, and must exceed it: 61 minutes is refused, exactly 1 hour is not. An item still
// in received is measured from received_at against a fixed limit between 2 and 4 hours, so passing
// 10 minutes or 5 hours changes nothing for it. A missing or unreadable claim time leaves the item
// alone, as does a quarantine reason.
TEST_F(IntakeHousekeeping, InterruptedAndLongWaitingItemsAreRefusedAsInterrupted) {
  struct Case {
    const char* why;
    State state;
    std::string received_at;
    std::optional<std::string> claimed_at;
    std::optional<std::string> quarantine;
    std::chrono::seconds older_than;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"claimed 59 minutes ago", State::processing, ago(5h), ago(59min), std::nullopt, INTERRUPTED_AFTER, false},
      {"claimed 61 minutes ago", State::processing, ago(5h), ago(61min), std::nullopt, INTERRUPTED_AFTER, true},
      {"claimed exactly the limit ago", State::processing, ago(5h), ago(1h), std::nullopt, INTERRUPTED_AFTER, false},
      {"processing without a claim, however old", State::processing, ago(1000h), std::nullopt, std::nullopt,
       INTERRUPTED_AFTER, false},
      {"waiting 2 hours", State::received, ago(2h), std::nullopt, std::nullopt, INTERRUPTED_AFTER, false},
      {"waiting 4 hours", State::received, ago(4h), std::nullopt, std::nullopt, INTERRUPTED_AFTER, true},
      {"waiting 4 hours, a short limit does not apply", State::received, ago(4h), std::nullopt, std::nullopt, 10min,
       true},
      {"waiting 4 hours, a long limit does not apply", State::received, ago(4h), std::nullopt, std::nullopt, 5h, true},
      {"waiting 2 hours, a short limit does not apply", State::received, ago(2h), std::nullopt, std::nullopt, 10min,
       false},
      {"a retried item, received long ago, claimed before", State::received, ago(30h), ago(29h), std::nullopt,
       INTERRUPTED_AFTER, true},
      {"quarantined while received", State::received, ago(24h), std::nullopt, "not_scanned", INTERRUPTED_AFTER, false},
      {"a time of another form", State::processing, ago(5h), "2025-03-10 09:00:00", std::nullopt, INTERRUPTED_AFTER,
       false},
      {"quarantined", State::quarantined, ago(100h), ago(99h), std::nullopt, INTERRUPTED_AFTER, false},
      {"refused", State::refused, ago(100h), ago(99h), std::nullopt, INTERRUPTED_AFTER, false},
      {"not identified", State::not_identified, ago(100h), ago(99h), std::nullopt, INTERRUPTED_AFTER, false},
      {"dispatched", State::dispatched, ago(100h), ago(99h), std::nullopt, INTERRUPTED_AFTER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const IntakeItem made = item(c.state, c.received_at, c.claimed_at, c.quarantine);
    EXPECT_EQ(recover_interrupted(store, c.older_than, kClock), c.refused ? 1 : 0);
    // The whole record is compared, so a refusal may touch the state and the refusal code and
    // nothing else.
    IntakeItem expected = made;
    if (c.refused) {
      expected.state = "refused";
      expected.refusal = "processing_interrupted";
    }
    EXPECT_EQ(now_of(made), expected);
    // Leaves the store empty for the next case; otherwise an old item could be counted again and
    // the expected 0 or 1 would no longer hold.
    ASSERT_TRUE(store.remove(made.item_id));
  }
}

TEST_F(IntakeHousekeeping, ARefusedItemKeepsItsDecisionAndAttemptsAndOneLineCountsThem) {
  // An empty store returns 0 and must also write no log line.
  EXPECT_EQ(recover_interrupted(store, INTERRUPTED_AFTER, kClock), 0);
  EXPECT_TRUE(log.lines().empty());
  std::vector<IntakeItem> made;
  for (int index = 0; index < 3; ++index) {
    IntakeItem one = item(State::processing, ago(5h), ago(2h));
    one.decision = Json{{"route", "statement"}, {"source", "engine"}};
    one.attempts.push_back(Attempt{.n = 1,
                                   .route = "statement",
                                   .kind = std::nullopt,
                                   .source = "engine",
                                   .at = ago(2h),
                                   .refusal = "These files are larger than one run allows."});
    store.update(one);
    made.push_back(one);
  }
  EXPECT_EQ(recover_interrupted(store, INTERRUPTED_AFTER, kClock), 3);
  for (const IntakeItem& one : made) {
    const IntakeItem after = now_of(one);
    EXPECT_EQ(after.decision, one.decision);
    EXPECT_EQ(after.attempts, one.attempts);
    EXPECT_EQ(after.claimed_at, one.claimed_at);
  }
  // Three refused items share one line carrying the count, and the earlier empty pass has added
  // none.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning intake_interrupted items=3"});
}

// A job that finishes an item between the recovery's listing and its write.
class FinishingStore : public LocalIntakeStore {
 public:
  using LocalIntakeStore::LocalIntakeStore;
  std::optional<IntakeItem> finish_on_refusal;

 protected:
  void saved(const IntakeItem& item) override {
    // Waits for the moment the recovery stores its first refusal; saves of other kinds, including
    // those made while the test sets up its items, pass through.
    if (!finish_on_refusal || item.refusal != "processing_interrupted") return;
    IntakeItem done = *finish_on_refusal;
    // Disarmed once the copy is taken, so the job finishes its item a single time even though the
    // update below is itself a write to this store.
    finish_on_refusal.reset();
    done.state = "dispatched";
    done.attempts.push_back(Attempt{.n = 1,
                                    .route = "statement",
                                    .kind = std::nullopt,
                                    .source = "engine",
                                    .at = ago(0s),
                                    .target = "runs",
                                    .run_id = "20250310120000-0a1b2c3d",
                                    .file_id = "document_1"});
    update(done);
  }
};

// Checks that the recovery decides on the item as it stands at the time of writing, not as it was
// listed. Both items were claimed 2 hours ago and so are due for refusal, but the older one
// becomes dispatched while the newer is being refused. The count is therefore 1, and the older
// item keeps its new state and its attempt.
TEST_F(IntakeHousekeeping, AJobThatWroteItsItemAfterTheListingKeepsWhatItWrote) {
  FinishingStore racing(temp.path() / "racing");
  const auto add = [&racing](std::string received_at) {
    IntakeItem made = racing.add_refused(NewItem{.tenant = "local", .owner = "local", .arrival_id = new_arrival_id()},
                                         "a.pdf", "empty_file");
    made.state = "processing";
    made.refusal = std::nullopt;
    made.received_at = std::move(received_at);
    made.claimed_at = ago(2h);
    racing.update(made);
    return made;
  };
  // Listed newest first: the newer item is refused first, and its write lets the job finish the older one.
  const IntakeItem older = add(ago(4h));
  const IntakeItem newer = add(ago(3h));
  racing.finish_on_refusal = older;
  EXPECT_EQ(recover_interrupted(racing, INTERRUPTED_AFTER, kClock), 1);
  EXPECT_EQ(racing.read(newer.item_id)->state, "refused");
  const IntakeItem finished = *racing.read(older.item_id);
  EXPECT_EQ(finished.state, "dispatched");
  EXPECT_EQ(finished.refusal, std::nullopt);
  EXPECT_EQ(finished.attempts.size(), 1u);
}

// Claims the item in a child process that then ends without a word, as a killed one does.
void claim_in_a_process_that_dies(LocalIntakeStore& store, const IntakeItem& item) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The claim has to be made in the child so that it records the child's process. The child
    // leaves through _exit, which skips destructors and exit handlers; a normal return would carry
    // on running the tests in a second process.
    const bool claimed = store.claim(item.tenant, item.item_id).has_value();
    ::_exit(claimed ? 0 : 1);
  }
  int status = 0;
  // Waiting also reaps the child. Until then its pid would remain in the process table as a
  // zombie, and the claim might not look abandoned yet.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(IntakeHousekeeping, AClaimWhoseProcessEndedIsRefusedAtOnce) {
  IntakeItem made = item(State::received, ago(0s));
  claim_in_a_process_that_dies(store, made);
  const IntakeItem claimed = now_of(made);
  ASSERT_EQ(claimed.state, "processing");
  // No age limit is involved: the item was claimed a moment ago and is refused because its
  // claimant has ended. The second call below finds nothing left to do.
  EXPECT_EQ(recover_abandoned(store), 1);
  const IntakeItem after = now_of(made);
  EXPECT_EQ(after.state, "refused");
  EXPECT_EQ(after.refusal, "processing_interrupted");
  EXPECT_EQ(after.claimed_at, claimed.claimed_at);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning intake_interrupted items=1"});
  EXPECT_EQ(recover_abandoned(store), 0);
}

// A claimant is identified by pid, start time and boot together, and a mismatch in any of them
// makes the claim stale. Without the start time, a reused pid would keep a dead claim alive. A
// claim file that is absent or cannot be read proves nothing, so its item is left as it is, and so
// is an item no longer in processing.
TEST_F(IntakeHousekeeping, OnlyAClaimNamingAProcessThatNoLongerRunsIsStale) {
  const Claimant self = this_process();
  ASSERT_TRUE(is_running(self));
  struct Case {
    const char* why;
    State state;
    std::optional<std::string> claim;  // the claim file's text; none for no file
    bool refused;
  };
  // Builds the claim text with the program's own writer, so the stale cases differ from a valid
  // claim in the one value altered.
  const auto claim_of = [](Claimant claimant) { return dumps(claimant_json(claimant)); };
  const std::vector<Case> cases = {
      {"claimed by this process", State::processing, claim_of(self), false},
      {"its pid reused by a process started later", State::processing,
       claim_of(Claimant{.pid = self.pid, .started = self.started + "1", .boot = self.boot}), true},
      {"claimed before this boot", State::processing,
       claim_of(Claimant{.pid = self.pid, .started = self.started, .boot = self.boot + "-before"}), true},
      {"a pid no process has", State::processing,
       claim_of(Claimant{.pid = 0x7ffffffe, .started = self.started, .boot = self.boot}), true},
      {"a claim naming no process, written before claims named theirs", State::processing, std::nullopt, false},
      {"a claim file that is not one", State::processing, std::string("{\"pid\": \"x\"}"), false},
      {"a claim file that is not JSON", State::processing, std::string("pid=1"), false},
      {"a stale claim on an item the job finished", State::dispatched,
       claim_of(Claimant{.pid = self.pid, .started = self.started + "1", .boot = self.boot}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const IntakeItem made = item(c.state, ago(0s), ago(0s));
    const std::filesystem::path claim = store.root() / made.item_id / "claim.json";
    std::filesystem::remove(claim);
    // The temporary stream is flushed and closed at the end of this statement, before the pass
    // reads the file.
    if (c.claim) std::ofstream(claim) << *c.claim;
    EXPECT_EQ(recover_abandoned(store), c.refused ? 1 : 0);
    IntakeItem expected = made;
    if (c.refused) {
      expected.state = "refused";
      expected.refusal = "processing_interrupted";
    }
    EXPECT_EQ(now_of(made), expected);
    ASSERT_TRUE(store.remove(made.item_id));
  }
}

TEST_F(IntakeHousekeeping, TheSweepRemovesItemsOlderThanTheirWindowFromTheirReceipt) {
  EXPECT_EQ(sweep_items(
                store, [](const IntakeItem&) { return std::optional<std::chrono::seconds>(24h * 7); }, kClock),
            0);
  // Claimed a day ago but received 8 days ago. It is removed under a 7-day window, which shows
  // that a later claim does not extend an item's life.
  const IntakeItem routed_again = item(State::dispatched, ago(24h * 8), ago(24h));
  const IntakeItem young = item(State::dispatched, ago(24h * 6));
  // Being in processing does not protect an item from the sweep.
  const IntakeItem processing = item(State::processing, ago(24h * 8), ago(24h * 8));
  const IntakeItem kept = item(State::refused, ago(24h * 400));
  int asked = 0;
  // An empty result means the item is kept without limit, which is why the one received 400 days
  // ago survives. The counter shows that the window is asked once for each of the four items.
  const RetentionWindow window = [&](const IntakeItem& listed) -> std::optional<std::chrono::seconds> {
    ++asked;
    if (listed.item_id == kept.item_id) return std::nullopt;
    return 24h * 7;
  };
  EXPECT_EQ(sweep_items(store, window, kClock), 2);
  EXPECT_EQ(asked, 4);
  EXPECT_FALSE(store.read(routed_again.item_id));
  EXPECT_FALSE(store.read(processing.item_id));
  EXPECT_TRUE(store.read(young.item_id));
  EXPECT_TRUE(store.read(kept.item_id));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info intake_sweep removed=2"});
}

// The service's window: every item alike, by the retention setting's age.
TEST_F(IntakeHousekeeping, TheRetentionSettingGivesTheWindow) {
  const IntakeItem old = item(State::dispatched, ago(24h * 400));
  const IntakeItem week_old = item(State::dispatched, ago(24h * 8));
  // The setting is turned into an age once, when the window is made, and that same age is then
  // returned for whichever item is asked about.
  const auto by_setting = [](std::string_view setting) {
    return [window = max_age(setting)](const IntakeItem&) { return window; };
  };
  // This setting yields no age for the sweep, so even the item of 400 days stays. The 30-day
  // setting then takes that one and leaves the item of 8 days, which the 7-day setting removes.
  EXPECT_EQ(sweep_items(store, by_setting(RETENTION_ON_CLOSE), kClock), 0);
  EXPECT_EQ(sweep_items(store, by_setting(RETENTION_30_DAYS), kClock), 1);
  EXPECT_FALSE(store.read(old.item_id));
  EXPECT_TRUE(store.read(week_old.item_id));
  EXPECT_EQ(sweep_items(store, by_setting(RETENTION_7_DAYS), kClock), 1);
  EXPECT_FALSE(store.read(week_old.item_id));
}

TEST_F(IntakeHousekeeping, AnItemWhoseFolderStaysIsNotCountedAndTheSweepGoesOn) {
  // Listed newest first: the folder that cannot go comes before the other.
  const IntakeItem stuck = item(State::dispatched, ago(24h * 8));
  const IntakeItem gone = item(State::dispatched, ago(24h * 9));
  // An immutable file cannot be deleted, even by root, so removing the folder around it fails.
  // Setting the flag needs a privilege and file system support, hence the skip below.
  const std::filesystem::path pinned = *store.dir(stuck.item_id) / "pinned";
  std::ofstream(pinned) << "x";
  if (!set_immutable(pinned, true)) GTEST_SKIP() << "no immutable files here";
  const int removed = sweep_items(
      store, [](const IntakeItem&) { return std::optional<std::chrono::seconds>(24h * 7); }, kClock);
  // Cleared before the checks, because the temporary folder could not be deleted at the end of the
  // test with the flag still set.
  set_immutable(pinned, false);
  // Both items are past the window, yet the count and the log line cover the one whose folder
  // really went. The failure on the first must not stop the sweep from reaching the second.
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(store.read(gone.item_id));
  EXPECT_TRUE(std::filesystem::exists(pinned));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info intake_sweep removed=1"});
}

}  // namespace
}  // namespace cw::intake
