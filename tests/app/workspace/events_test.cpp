/*
 * Checks the operations on records a client already has: adding events, setting documents aside
 * and naming the months a change touches. The fixture writes the records file and the index by
 * hand, so most tests need no harvest. The index leads from a run or batch to its client, and that
 * client's records file is what the operations read and change. The last two tests also store real
 * runs, and the final one adds events from eight threads while another thread harvests.
 */
#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

// The ids differ only in their last digit, so records must be matched by the whole id and not by
// its time part.
constexpr const char* RUN = "20240501100000-0000000a";
constexpr const char* OTHER = "20240501100000-0000000b";
constexpr const char* BATCH = "20240501100000-0000000c";

// Gives a passing April record whose id is the run id and the ref joined by a slash. With an end
// of nullopt the record has a start but no end, which the month test needs.
Json statement(const std::string& run_id, const std::string& ref, std::optional<std::string> end = "2024-04-30",
               std::optional<readiness::Gap> gap = std::nullopt) {
  readiness::StatementRecord record;
  record.record_id = run_id + "/" + ref;
  record.run_id = run_id;
  record.ref = ref;
  record.period_start = "2024-04-01";
  record.period_end = std::move(end);
  record.disposition = "PASS";
  record.gap = std::move(gap);
  record.harvested_at = "2024-05-01T10:00:00";
  return record.to_json();
}

// No period is set here, so a document adds no month to its batch.
Json document(const std::string& ref) {
  return readiness::DocumentRecord{.record_id = std::string(BATCH) + "/" + ref, .batch_id = BATCH, .ref = ref,
                                   .disposition = "PASS", .harvested_at = "2024-05-01T10:00:00"}
      .to_json();
}

class EventsTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    a_ = client("Acme");
    // The ref document_2 is in both runs on purpose: an event for one run must not land on the
    // other's record of the same ref.
    Json data = {{"statements",
                  {{std::string(RUN) + "/document_1", statement(RUN, "document_1")},
                   {std::string(RUN) + "/document_2", statement(RUN, "document_2")},
                   {std::string(RUN) + "/document_3", statement(RUN, "document_3")},
                   {std::string(OTHER) + "/document_2", statement(OTHER, "document_2")}}},
                 {"documents", {{std::string(BATCH) + "/document_1", document("document_1")}}},
                 {"sources", Json::object()}};
    write_text(periods_path(a_), dumps(data));
    // These entries are how a run or batch id is led to its client; a run without one takes no
    // events and touches no months.
    write_text(index_path(), dumps(Json{{std::string("runs:") + RUN, a_},
                                        {std::string("runs:") + OTHER, a_},
                                        {std::string("documents:") + BATCH, a_}}));
  }
  std::size_t events_on(const std::string& record_id) { return periods(a_)["statements"][record_id]["events"].size(); }
  const readiness::Event export_event{.kind = "export", .at = "2024-05-02T09:00:00", .fmt = "csv", .by = "local"};
  std::string a_;
};

TEST_F(EventsTest, EventsLandOnTheRecordsTheRefsName) {
  // No list of refs means the whole run: its three records, and not the one of the other run.
  EXPECT_EQ(workspace_->record_event("local", RUN, std::nullopt, export_event), 3);
  // No record has the ref document_9, so it is passed over and only one of the two refs counts.
  EXPECT_EQ(workspace_->record_event("local", RUN, std::vector<std::string>{"document_2", "document_9"}, export_event), 1);
  set_mtime(periods_path(a_), 1'000'000'000);
  // An empty list differs from no list: it names nothing, so the count is 0 and the file is not
  // rewritten, as its unchanged time shows.
  EXPECT_EQ(workspace_->record_event("local", RUN, std::vector<std::string>{}, export_event), 0);
  EXPECT_EQ(workspace::mtime_ns(periods_path(a_)), 1'000'000'000);
  EXPECT_EQ(events_on(std::string(RUN) + "/document_1"), 1u);
  // One event came from the call without refs and one from the call that named this record.
  EXPECT_EQ(events_on(std::string(RUN) + "/document_2"), 2u);
  EXPECT_EQ(events_on(std::string(OTHER) + "/document_2"), 0u);
  EXPECT_EQ(workspace_->record_event("local", "20240501100000-0000000f", std::nullopt, export_event), 0);
  EXPECT_EQ(workspace_->record_document_event("local", BATCH, std::nullopt, export_event), 1);
}

TEST_F(EventsTest, ARecordThatDoesNotReadFailsTheWholeCall) {
  Json data = periods(a_);
  // The third record loses a member it cannot be read without, while the first two stay sound.
  data["statements"][std::string(RUN) + "/document_3"].erase("disposition");
  write_text(periods_path(a_), dumps(data));
  EXPECT_THROW((void)workspace_->record_event("local", RUN, std::nullopt, export_event), readiness::DamagedRecord);
  // Nothing is saved when one record fails to read, so even the sound first record has no event.
  EXPECT_EQ(events_on(std::string(RUN) + "/document_1"), 0u);
}

TEST_F(EventsTest, AClientTheStoreNoLongerKnows) {
  ASSERT_EQ(clients_->delete_client("local", a_), clients::Deleted::whole);
  // An event has nowhere to land; the other operations need the client.
  EXPECT_EQ(workspace_->record_event("local", RUN, std::nullopt, export_event), 0);
  EXPECT_EQ(workspace_->record_document_event("local", BATCH, std::nullopt, export_event), 0);
  // Recording an event must not bring back the records file of a deleted client.
  EXPECT_FALSE(fs::exists(periods_path(a_)));
  EXPECT_THROW((void)workspace_->set_aside_documents(LocalNoAuth::LOCAL, BATCH, {"document_1"},
                                                     {.by = "local", .at = "t", .reason = "gone"}),
               clients::ClientError);
  // This differs from a run the index does not know, which gives an empty set: here the run's
  // client is gone, and that is an error.
  EXPECT_THROW((void)workspace_->run_months("local", RUN), clients::ClientError);
  EXPECT_THROW((void)workspace_->batch_months("local", BATCH), clients::ClientError);
}

TEST_F(EventsTest, ASecondSetAsideReplacesTheFirstAndNothingElse) {
  const Principal who = LocalNoAuth::LOCAL;
  EXPECT_EQ(workspace_->set_aside_documents(who, BATCH, {"document_1"}, {.by = "local", .at = "t1", .reason = "first"}), 1);
  const Json before = periods(a_)["documents"][std::string(BATCH) + "/document_1"];
  EXPECT_EQ(workspace_->set_aside_documents(who, BATCH, {"document_1"}, {.by = "ann", .at = "t2", .reason = "second"}), 1);
  Json after = periods(a_)["documents"][std::string(BATCH) + "/document_1"];
  EXPECT_EQ(dumps(after["set_aside"]), "{\"by\": \"ann\", \"at\": \"t2\", \"reason\": \"second\"}");
  // With the one changed member put back, the two texts must agree in full, member order included.
  after["set_aside"] = before["set_aside"];
  EXPECT_EQ(dumps(after), dumps(before));
  // An empty list of refs sets nothing aside.
  EXPECT_EQ(workspace_->set_aside_documents(who, BATCH, {}, {.by = "ann", .at = "t3", .reason = "none"}), 0);
}

TEST_F(EventsTest, TheMonthsAChangeTouches) {
  Json data = periods(a_);
  // The gap is the time between its two ends: after 31 January and before 1 April leaves February
  // and March. The statement's own period then adds April.
  const readiness::Gap gap{.after = "2024-01-31", .before = "2024-04-01"};
  data["statements"][std::string(RUN) + "/document_1"] = statement(RUN, "document_1", "2024-04-30", gap);
  data["statements"][std::string(RUN) + "/document_3"] = statement(RUN, "document_3", std::nullopt);
  write_text(periods_path(a_), dumps(data));
  using Months = std::set<std::string>;
  EXPECT_EQ(workspace_->run_months("local", RUN, std::vector<std::string>{"document_1"}),
            (Months{"2024-02", "2024-03", "2024-04"}));
  EXPECT_EQ(workspace_->run_months("local", RUN, std::vector<std::string>{"document_2"}), Months{"2024-04"});
  // Its start is in April, but without an end the record is placed in no month.
  EXPECT_EQ(workspace_->run_months("local", RUN, std::vector<std::string>{"document_3"}), Months{});
  EXPECT_EQ(workspace_->run_months("local", "20240501100000-0000000f"), Months{});
  EXPECT_EQ(workspace_->batch_months("local", BATCH), (std::pair<std::optional<std::string>, Months>{a_, {}}));

  // A queued run gives no months even though its result text is complete; the same text gives some
  // in the last check below.
  const RunMeta queued = stored_run(two_statement_result(), STATUS_QUEUED);
  EXPECT_TRUE(workspace_->result_months(queued).empty());
  // A result under another schema gives an empty set and no exception.
  const RunMeta other = stored_run("{\"schema\": \"something-else/2\"}");
  EXPECT_TRUE(workspace_->result_months(other).empty());
  EXPECT_FALSE(workspace_->result_months(stored_run(two_statement_result())).empty());
}

TEST_F(EventsTest, NoEventIsLostToAConcurrentHarvest) {
  const RunMeta run = stored_run(two_statement_result());
  assign(run, a_);
  workspace_->harvest_run("local", run);
  std::atomic<bool> done = false;
  std::atomic<int> unreadable = 0;
  std::thread harvester([&] {
    for (int round = 0; !done; ++round) {
      // The code changes with the round number, so successive harvests do not all work from the
      // same input.
      runs_->save_extra(run, "codes", dumps(Json{{"statements", {{"document_1", {{"0", {{"account", std::to_string(round)}}}}}}}}));
      workspace_->harvest_run("local", run);
      // Read without taking the lock: a reader must find whole JSON at that moment too, so a
      // half-written file would be counted here.
      if (!workspace::read_json(periods_path(a_))) ++unreadable;
    }
  });
  std::vector<std::thread> writers;
  for (int thread = 0; thread < 8; ++thread) {
    writers.emplace_back([&] {
      for (int n = 0; n < 50; ++n) (void)workspace_->record_event("local", run.run_id, std::vector<std::string>{"document_1"}, export_event);
    });
  }
  // The writers are joined before the flag is set, so harvesting goes on for as long as events are
  // being added.
  for (std::thread& writer : writers) writer.join();
  done = true;
  harvester.join();
  EXPECT_EQ(unreadable, 0);
  // Eight threads times 50 events is 400. A harvest that saved records it had read before an event
  // was added would leave the count short.
  EXPECT_EQ(events_on(run.run_id + "/document_1"), 400u);
}

}  // namespace
}  // namespace cw::workspace_test
