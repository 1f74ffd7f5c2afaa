/*
 * Drives harvesting over a local run store and client store: the harvest for one user, the harvest
 * across firms, and forgetting a run. The tests store runs, assign them to clients, harvest, and
 * then read back the records, the index file and the captured log lines. A run's statements reach
 * a client's records once the run is both assigned and harvested, so that order runs through the
 * tests. Where runs must belong to several firms, a wrapping store answers from a map that the
 * test fills.
 */
#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include <map>

#include "app/store/run_ids.h"
#include "tests/app/store/forwarding_store.h"
#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

// A store shared by several firms, which can tell the firm of each stored run.
class FirmStore final : public cw::testing::ForwardingStore {
 public:
  // The inner store is held by reference, so it must outlive this wrapper.
  explicit FirmStore(LocalRunStore& inner) : ForwardingStore(inner), local_(inner) {}
  fs::path root() const override { return local_.root(); }
  bool offers_org_of() const override { return true; }
  std::optional<std::string> org_of(std::string_view run_id) override {
    // Counted before the lookup, so a question that ends in no answer counts too; the test of kept
    // answers depends on this.
    ++asked[std::string(run_id)];
    const auto found = firms.find(std::string(run_id));
    // A run absent from the map and a run mapped to nullopt get the same answer.
    return found == firms.end() ? std::nullopt : found->second;
  }
  std::optional<std::string> kind() const override { return "runs"; }

  std::map<std::string, std::optional<std::string>> firms;
  std::map<std::string, int> asked;

 private:
  LocalRunStore& local_;
};

class DriversTest : public WorkspaceFixture {
 protected:
  // The index and a client's sources share this key form, for example
  // runs:20240101000000-00000000.
  std::string key(const RunMeta& meta) const { return "runs:" + meta.run_id; }
  testing::LogCapture log{"cobblewhistle.workspace"};
};

TEST_F(DriversTest, OneBadRunDoesNotKeepTheOthersFromTheirRecords) {
  const std::string a = client("Acme");
  const RunMeta first = stored_run(two_statement_result());
  // A lone brace is not JSON, so this run is assigned like the others but its result cannot be
  // read.
  const RunMeta broken = stored_run("{");
  const RunMeta last = stored_run(two_statement_result());
  for (const RunMeta& meta : {first, broken, last}) assign(meta, a);
  std::vector<std::string> hooks;
  workspace_->after_harvest.push_back([&](const Principal& who) { hooks.push_back("first " + who.id); });
  workspace_->after_harvest.push_back([&](const Principal& who) { hooks.push_back("second " + who.id); });
  workspace_->harvest_for(LocalNoAuth::LOCAL);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"harvest_skipped run=" + broken.run_id});
  // The hooks run in the order they were added, once for the whole harvest and not once per run,
  // although one run was skipped.
  EXPECT_EQ(hooks, (std::vector<std::string>{"first local", "second local"}));
  const Json sources = periods(a)["sources"];
  EXPECT_TRUE(sources.contains(key(first)));
  EXPECT_TRUE(sources.contains(key(last)));
  // Two statements from each of the two readable runs; equal content in two runs is not merged.
  EXPECT_EQ(workspace_->statements("local", a).size(), 4u);
}

TEST_F(DriversTest, ADamagedRecordsFileIsSkippedAndKeptByteForByte) {
  const std::string a = client("Acme");
  const RunMeta run = stored_run(two_statement_result());
  assign(run, a);
  // This parses as JSON, but it is an array where an object of records belongs.
  write_text(periods_path(a), "[]");
  workspace_->harvest_for(LocalNoAuth::LOCAL);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"harvest_skipped run=" + run.run_id});
  EXPECT_EQ(file_text(periods_path(a)), "[]");
}

TEST_F(DriversTest, AFailingHookIsLoggedAndTheNextStillRuns) {
  bool second = false;
  // The log line below names only the exception's type; its message, "disk", is left out.
  workspace_->after_harvest.push_back([](const Principal&) { throw IoError("disk"); });
  workspace_->after_harvest.push_back([&](const Principal&) { second = true; });
  workspace_->harvest_for(LocalNoAuth::LOCAL);
  EXPECT_TRUE(second);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"after_harvest_failed exception=IoError"});
}

TEST_F(DriversTest, ARefusedFirmGoesToTheCallerAndNoHookRuns) {
  bool ran = false;
  workspace_->after_harvest.push_back([&](const Principal&) { ran = true; });
  // An unusable firm name is thrown to the caller, unlike an unreadable run or a failing hook,
  // which are only logged.
  EXPECT_THROW(workspace_->harvest_for(Principal{.id = "local", .org = "a.b"}), clients::ClientError);
  EXPECT_FALSE(ran);
}

TEST_F(DriversTest, PlainStoresPutEveryRunInTheLocalFirm) {
  // Nothing is stored yet, so no firm is met and the count is 0; with one assigned run it becomes
  // 1.
  workspace_->harvest_all();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"harvest_all firms=0"});
  const std::string a = client("Acme");
  const RunMeta run = stored_run(two_statement_result());
  assign(run, a);
  workspace_->harvest_all();
  EXPECT_EQ(log.lines().back(), "harvest_all firms=1");
  EXPECT_EQ(workspace_->client_of("local", key(run)), a);
}

TEST_F(DriversTest, RunsOfNoKnownFirmAreSkippedQuietly) {
  FirmStore shared(*runs_);
  workspace::Workspace hosted(shared, *documents_, *clients_);
  const RunMeta long_id = stored_run("{}");
  const RunMeta dotted = stored_run("{}");
  const RunMeta unknown = stored_run("{}");
  // A name of 65 characters and a name with a dot are both unusable as firms, and nullopt means
  // the store has no answer.
  shared.firms = {{long_id.run_id, std::string(65, 'f')}, {dotted.run_id, "a.b"}, {unknown.run_id, std::nullopt}};
  hosted.harvest_all();
  hosted.harvest_all();
  EXPECT_EQ(log.lines(), std::vector<std::string>(2, "harvest_all firms=0"));
  // An answer is kept for the life of the workspace; no answer is asked again.
  EXPECT_EQ(shared.asked[long_id.run_id], 1);
  EXPECT_EQ(shared.asked[dotted.run_id], 1);
  EXPECT_EQ(shared.asked[unknown.run_id], 2);
}

TEST_F(DriversTest, AFailingFirmDoesNotStopTheNext) {
  FirmStore shared(*runs_);
  workspace::Workspace hosted(shared, *documents_, *clients_);
  // A firm whose folder leads out of the client store is refused when harvested.
  fs::create_directories(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", clients_->root() / "linked");
  const std::string a = client("Acme", "north");
  RunMeta refused = stored_run(two_statement_result());
  RunMeta good = stored_run(two_statement_result());
  assign(good, a);
  // Newest first: the refused firm is met first.
  good.created_at = created_at_text(local_now() - std::chrono::days(1));
  runs_->update(good);
  // Guards the setup: were the good run met first, the test would pass even if a failure ended the
  // loop.
  ASSERT_EQ(runs_->all_runs().front().run_id, refused.run_id);
  shared.firms = {{refused.run_id, "linked"}, {good.run_id, "north"}};
  hosted.harvest_all();
  // Two firms are met but only the one harvested to its end is counted.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"harvest_failed exception=ClientError", "harvest_all firms=1"}));
  EXPECT_EQ(hosted.client_of("north", key(good)), a);
}

TEST_F(DriversTest, ForgettingTakesTheRecordsFromWhereTheyAreNow) {
  const std::string a = client("Acme");
  const std::string b = client("Birch");
  const RunMeta run = stored_run(two_statement_result());
  assign(run, a);
  workspace_->harvest_run("local", run);
  // The old, fixed time shows whether the index is rewritten: forgetting an unknown key must leave
  // the file untouched.
  set_mtime(index_path(), 1'000'000'000);
  workspace_->forget("local", "runs:20240101000000-00000000");
  EXPECT_EQ(workspace::mtime_ns(index_path()), 1'000'000'000);
  EXPECT_EQ(workspace_->client_of("local", "runs:20240101000000-00000000"), std::nullopt);

  // The run moves to the second client before it is forgotten, so forgetting must take the records
  // from there and not from the client that had them first.
  assign(run, b);
  workspace_->harvest_run("local", run);
  ASSERT_EQ(workspace_->statements("local", b).size(), 2u);
  workspace_->forget("local", key(run));
  EXPECT_TRUE(workspace_->statements("local", a).empty());
  EXPECT_TRUE(workspace_->statements("local", b).empty());
  EXPECT_TRUE(periods(b)["sources"].empty());
  EXPECT_EQ(index(), Json::object());
  // A name with a space is refused, although the key itself is no longer known and would otherwise
  // leave nothing to do.
  EXPECT_THROW(workspace_->forget("a b", key(run)), clients::ClientError);
}

}  // namespace
}  // namespace cw::workspace_test
