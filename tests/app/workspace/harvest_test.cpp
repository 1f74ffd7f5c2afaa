#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include "engine/readiness/records/harvest.h"
#include "engine/wire/view_file.h"
#include "engine/wire/wire_reader.h"
#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

constexpr std::int64_t RESULT_TIME = 1700000000123456789;
constexpr std::int64_t FILE_TIME = 1600000000000000000;

class RunHarvestTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    a_ = client("Acme");
    b_ = client("Birch");
    run_ = stored_run(two_statement_result());
    set_mtime(run_file(run_, "result.json"), RESULT_TIME);
    assign(run_, a_);
  }
  void harvest() { workspace_->harvest_run("local", run_); }
  std::string key() const { return "runs:" + run_.run_id; }
  std::string record(int n) const { return run_.run_id + "/document_" + std::to_string(n); }
  // Gives the stored record an export event and a set-aside, as a person's actions would.
  void mark(const std::string& client_id, const std::string& record_id) {
    Json data = periods(client_id);
    readiness::StatementRecord stored = readiness::StatementRecord::from_json(data["statements"][record_id]);
    stored = readiness::with_event(stored, readiness::Event{.kind = "export", .at = "2024-05-02T09:00:00", .fmt = "csv"});
    stored.set_aside = readiness::SetAside{.by = "local", .at = "2024-05-02T09:01:00", .reason = "paid twice"};
    data["statements"][record_id] = stored.to_json();
    write_text(periods_path(client_id), dumps(data));
  }

  std::string a_;
  std::string b_;
  RunMeta run_;
};

TEST_F(RunHarvestTest, ADoneRunFilesOneRecordPerStatementUnderItsClient) {
  harvest();
  const Json data = periods(a_);
  std::vector<std::string> keys;
  for (const auto& [record_id, value] : data["statements"].items()) keys.push_back(record_id);
  EXPECT_EQ(keys, (std::vector<std::string>{record(1), record(2)}));
  EXPECT_EQ(data["sources"], (Json{{key(), std::to_string(RESULT_TIME) + ":0:0:" + a_}}));
  EXPECT_EQ(data["statements"][record(1)]["run_id"], run_.run_id);
  EXPECT_EQ(index(), (Json{{key(), a_}}));
  EXPECT_EQ(workspace_->statements("local", a_).size(), 2u);
  EXPECT_EQ(workspace_->client_of("local", key()), a_);

  // Nothing changed: nothing is written.
  set_mtime(periods_path(a_), FILE_TIME);
  set_mtime(index_path(), FILE_TIME);
  harvest();
  EXPECT_EQ(workspace::mtime_ns(periods_path(a_)), FILE_TIME);
  EXPECT_EQ(workspace::mtime_ns(index_path()), FILE_TIME);
}

TEST_F(RunHarvestTest, AResultAlreadyReadIsUsedOnlyWhileItsFileIsTheOneRead) {
  // As the export route hands it on: read, then the file replaced by a shorter result.
  const std::optional<StoredResult> read = runs_->stored_result(run_);
  ASSERT_TRUE(read && read->stamp);
  EXPECT_EQ(read->stamp, file_stamp(run_file(run_, "result.json")));
  Json shorter = read->result;
  shorter["statements"].erase(shorter["statements"].size() - 1);
  runs_->save_result(run_, dumps(shorter));
  set_mtime(run_file(run_, "result.json"), RESULT_TIME + 1);
  workspace_->harvest_run("local", run_, &*read);
  EXPECT_EQ(workspace_->statements("local", a_).size(), 1u);

  // Still the file read: its records come from the reading.
  const std::optional<StoredResult> again = runs_->stored_result(run_);
  ASSERT_TRUE(again);
  Json marked = again->result;
  marked["statements"].push_back(read->result["statements"].back());
  const StoredResult held{.result = marked, .stamp = again->stamp};
  runs_->save_extra(run_, "codes", dumps(Json{{"statements", Json::object()}}));
  workspace_->harvest_run("local", run_, &held);
  EXPECT_EQ(workspace_->statements("local", a_).size(), 2u);
}

TEST_F(RunHarvestTest, TheStoredViewIsReadWhileItIsTheStoredResultsOwn) {
  // A view of one statement stored beside the two-statement result, as if made from it:
  // the records come from the view, not from a reading of the whole result.
  cw::Run view = from_wire(parse_json(two_statement_result()));
  view.statements.pop_back();
  runs_->write_view(run_, [&view](const TextSink& sink) { write_view(view, sink); });
  harvest();
  EXPECT_EQ(workspace_->statements("local", a_).size(), 1u);
  EXPECT_EQ(workspace_->result_months(run_), workspace_->run_months("local", run_.run_id));

  // Damaged on disk (and so no longer the file its mark names): the result answers.
  write_text(run_file(run_, "view.jsonl"), "damaged\n");
  runs_->save_extra(run_, "codes", dumps(Json{{"statements", Json::object()}}));
  harvest();
  EXPECT_EQ(workspace_->statements("local", a_).size(), 2u);

  // Made again, then the result replaced: the view is another result's and is not read.
  runs_->write_view(run_, [&view](const TextSink& sink) { write_view(view, sink); });
  runs_->save_result(run_, two_statement_result());
  set_mtime(run_file(run_, "result.json"), RESULT_TIME + 1);
  harvest();
  EXPECT_EQ(workspace_->statements("local", a_).size(), 2u);
}

TEST_F(RunHarvestTest, NewHeadsRebuildTheRecordsAndKeepWhatPeopleRecorded) {
  harvest();
  const std::int64_t uncoded = workspace_->statements("local", a_)[0].uncoded;
  ASSERT_GT(uncoded, 0);
  mark(a_, record(1));
  const std::string ref = "document_1";
  runs_->save_extra(run_, "codes", dumps(Json{{"statements", {{ref, {{"0", {{"account", "Travel"}}}}}}}}));
  set_mtime(run_file(run_, "codes.json"), FILE_TIME);
  harvest();
  const auto records = workspace_->statements("local", a_);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].uncoded, uncoded - 1);
  ASSERT_EQ(records[0].events.size(), 1u);
  EXPECT_EQ(records[0].events[0].fmt, std::optional<std::string>("csv"));
  ASSERT_TRUE(records[0].set_aside);
  EXPECT_EQ(records[0].set_aside->reason, "paid twice");
  EXPECT_TRUE(records[1].events.empty());
  EXPECT_EQ(periods(a_)["sources"][key()], std::to_string(RESULT_TIME) + ":" + std::to_string(FILE_TIME) + ":0:" + a_);
}

TEST_F(RunHarvestTest, AStatementThatReachesALockedMonthIsKeptButHeldApartUntilItReopens) {
  (void)workspace_->update_month("local", a_, "2024-02", [](Json& entry) { entry["locked"] = true; });
  harvest();
  const auto held = workspace_->statements("local", a_);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].held_after_lock, std::vector<std::string>{"2024-02"});
  EXPECT_TRUE(held[1].held_after_lock.empty());
  EXPECT_EQ(workspace_->readiness("local", a_, "2024-02").statements.statements, 0);
  EXPECT_EQ(workspace_->readiness("local", a_, "2024-03").statements.statements, 1);

  // Harvested again for new heads, it stays held.
  runs_->save_extra(run_, "codes", dumps(Json{{"statements", {{"document_1", {{"0", {{"account", "Travel"}}}}}}}}));
  set_mtime(run_file(run_, "codes.json"), FILE_TIME);
  harvest();
  EXPECT_EQ(workspace_->statements("local", a_)[0].held_after_lock, std::vector<std::string>{"2024-02"});

  // Only the marker goes when the month takes it in.
  Json before = periods(a_);
  workspace_->release_held("local", a_, "2024-02");
  before["statements"][record(1)].erase("held_after_lock");
  EXPECT_EQ(dumps(periods(a_)), dumps(before));
  EXPECT_EQ(workspace_->readiness("local", a_, "2024-02").statements.statements, 1);
}

TEST_F(RunHarvestTest, AClientWhoseLockDoesNotReadIsGivenNothing) {
  write_text(clients_->root() / "local" / a_ / "workspace.json", "[]");
  EXPECT_THROW(harvest(), workspace::DamagedStateFile);
  EXPECT_TRUE(workspace_->statements("local", a_).empty());
}

TEST_F(RunHarvestTest, AMoveToAnotherClientStartsAfreshThereAndEmptiesTheFirst) {
  harvest();
  mark(a_, record(1));
  assign(run_, b_);
  harvest();
  EXPECT_TRUE(periods(a_)["statements"].empty());
  EXPECT_TRUE(periods(a_)["sources"].empty());
  const auto moved = workspace_->statements("local", b_);
  ASSERT_EQ(moved.size(), 2u);
  for (const auto& each : moved) {
    EXPECT_TRUE(each.events.empty());
    EXPECT_FALSE(each.set_aside);
  }
  EXPECT_EQ(index(), (Json{{key(), b_}}));

  // Losing its client takes its records and its index entry.
  fs::remove(run_file(run_, "client.json"));
  harvest();
  EXPECT_TRUE(periods(b_)["statements"].empty());
  EXPECT_TRUE(periods(b_)["sources"].empty());
  EXPECT_EQ(index(), Json::object());
}

TEST_F(RunHarvestTest, AnUnreadableBooksCheckIsShownOnEveryRecord) {
  write_text(run_file(run_, "books_check.json"), "{not json");
  harvest();
  const auto records = workspace_->statements("local", a_);
  ASSERT_EQ(records.size(), 2u);
  for (const auto& each : records) {
    ASSERT_TRUE(each.books_check);
    EXPECT_EQ(each.books_check->status, "report_unreadable");
  }
}

TEST_F(RunHarvestTest, AResultOfAnotherKindIsSkippedEveryTimeAndStoresNothing) {
  runs_->save_result(run_, "{\"schema\": \"something-else/2\"}");
  testing::LogCapture log("cobblewhistle.workspace");
  harvest();
  harvest();
  EXPECT_EQ(log.lines(), (std::vector<std::string>(2, "harvest_skipped run=" + run_.run_id)));
  EXPECT_FALSE(fs::exists(periods_path(a_)));
  EXPECT_FALSE(fs::exists(index_path()));
}

TEST_F(RunHarvestTest, QuietStops) {
  // A run still processing is not read, whatever its client says.
  RunMeta processing = run_;
  processing.status = std::string(STATUS_PROCESSING);
  workspace_->harvest_run("local", processing);
  EXPECT_FALSE(fs::exists(index_path()));
  // A client the store no longer knows: nothing to file under.
  ASSERT_EQ(clients_->delete_client("local", a_), clients::Deleted::whole);
  harvest();
  EXPECT_FALSE(fs::exists(index_path()));
  // No client at all and no index entry: nothing is touched.
  fs::remove(run_file(run_, "client.json"));
  harvest();
  EXPECT_FALSE(fs::exists(index_path()));
}

}  // namespace
}  // namespace cw::workspace_test
