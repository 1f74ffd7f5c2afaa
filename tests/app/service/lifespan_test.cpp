// What the service does when it starts and stops: interrupted runs end failed,
// under "on_close" the stop deletes every run, a run whose record no longer reads is
// left on disk as it is, and what killed writes left beside the stores' files goes.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/intake/store.h"
#include "engine/core/hashing.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/workspace/routes_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

class Lifespan : public ServiceFixture {
 protected:
  // Starts the service twice over a run folder whose record does not read: each start
  // leaves its files as they are, knows no such run, and names the folder once.
  void expect_kept_through_two_restarts(const fs::path& folder, const std::string& run_id) {
    const auto before = files_under(folder);
    for (int restart = 1; restart <= 2; ++restart) {
      SCOPED_TRACE(restart);
      testing::LogCapture log("cobblewhistle.app");
      start();
      EXPECT_EQ(files_under(folder), before);
      EXPECT_EQ(get("/api/runs").json()["runs"].size(), 0u);
      EXPECT_EQ(get("/api/runs/" + run_id).status, 404);
      EXPECT_EQ(get("/api/runs/" + run_id + "/progress").status, 404);
      const std::string line = "run_record_unreadable store=runs folder=" + run_id;
      const std::vector<std::string> lines = log.lines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << ::testing::PrintToString(lines);
      stop();
      service_.reset();
    }
    EXPECT_EQ(files_under(folder), before);
  }
};

RunMeta stored_run(const Settings& settings, std::string_view status) {
  LocalRunStore store(settings.runs_dir());
  RunMeta meta = store.create("local", {}, 1 << 20, 1 << 20);
  meta.status = std::string(status);
  store.update(meta);
  return meta;
}

TEST_F(Lifespan, StartMarksInterruptedRunsFailed) {
  const Settings settings = test_settings(folder_.path());
  const RunMeta processing = stored_run(settings, STATUS_PROCESSING);
  const RunMeta queued = stored_run(settings, STATUS_QUEUED);
  const RunMeta done = stored_run(settings, STATUS_DONE);
  start();
  for (const RunMeta& meta : {processing, queued}) {
    const Json progress = get("/api/runs/" + meta.run_id + "/progress").json();
    EXPECT_EQ(progress["status"], "failed");
    EXPECT_EQ(progress["error"], "The service stopped before this finished. Upload the files again.");
  }
  EXPECT_EQ(get("/api/runs/" + done.run_id + "/progress").json()["status"], "done");
}

TEST_F(Lifespan, ARunWhoseRecordNoLongerReadsOutlivesTwoRestartsUntouched) {
  start();
  const Reply created = upload({{"files", "%PDF-1.4 the client's March statement", "march.pdf"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string run_id = created.json()["run_id"];
  ASSERT_EQ(wait_for_run(run_id)["status"], "done");
  stop();
  service_.reset();

  // One key gone from the record's first file: the record no longer reads.
  const fs::path folder = settings_.runs_dir() / run_id;
  Json record = parse_json(read_text(folder / "meta.json"));
  record["files"][0].erase("stored_name");
  std::ofstream(folder / "meta.json", std::ios::binary) << dumps(record);
  ASSERT_TRUE(files_under(folder).contains("result.json"));
  expect_kept_through_two_restarts(folder, run_id);
}

// A run answered and still waiting when the process was killed, whose record was then
// lost: its folder holds only the person's upload, and it stays.
TEST_F(Lifespan, AQueuedRunWhoseRecordIsLostKeepsItsUploadThroughTwoRestarts) {
  const Settings settings = test_settings(folder_.path());
  std::string statement = "%PDF-1.4 the client's April statement";
  std::vector<Upload> uploads{Upload{.name = "april.pdf",
                                     .stream = [&statement](std::size_t) { return std::exchange(statement, ""); },
                                     .extension = ".pdf"}};
  const RunMeta queued = LocalRunStore(settings.runs_dir()).create("local", uploads, 1 << 20, 1 << 20);
  const fs::path folder = settings.runs_dir() / queued.run_id;
  fs::remove(folder / "meta.json");
  ASSERT_EQ(files_under(folder),
            (std::map<std::string, std::string>{{"files/f1.pdf", "%PDF-1.4 the client's April statement"}}));
  expect_kept_through_two_restarts(folder, queued.run_id);
}

TEST_F(Lifespan, OnCloseStartDeletesWhatAnUncleanStopLeft) {
  const Settings settings = test_settings(folder_.path());
  const RunMeta left = stored_run(settings, STATUS_PROCESSING);
  RetentionSettings(settings.data_dir, "7_days").set("on_close");
  start();
  EXPECT_EQ(get("/api/runs/" + left.run_id + "/progress").status, 404);
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), 0u);
}

TEST_F(Lifespan, OnCloseStopDeletesEveryRun) {
  start();
  const Reply created = upload({{"files", "a", "a.pdf"}});
  ASSERT_EQ(created.status, 201);
  const std::string run_id = created.json()["run_id"];
  wait_for_run(run_id);
  EXPECT_EQ(put_json("/api/settings", R"({"retention":"on_close"})").status, 200);
  // Nothing is deleted while the service runs.
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), 1u);
  stop();
  LocalRunStore store(settings_.runs_dir());
  EXPECT_TRUE(store.all_runs().empty());
}

TEST_F(Lifespan, SevenDaysStopKeepsRuns) {
  start();
  ASSERT_EQ(upload({{"files", "a", "a.pdf"}}).status, 201);
  stop();
  LocalRunStore store(settings_.runs_dir());
  EXPECT_EQ(store.all_runs().size(), 1u);
}

class StartTidy : public RoutesFixture {};

// A write killed between the link that keeps its target's old text and the removal of
// that link left ".profile.json.<16 hex>.tmp" (and the same of the chart, rules,
// QuickBooks and accounts files) beside the client's files through every later start,
// and nothing at all was cleared in the inbox's item folders.
TEST_F(StartTidy, WhatKilledWritesLeftBesideEveryStoresFilesGoesAtTheNextStart) {
  start();
  const std::string client_id = new_client("Acme");
  const std::string client = "/api/clients/" + client_id;
  ASSERT_EQ(put_json(client + "/chart", R"({"accounts": [{"name": "Fuel", "qb_type": "Expense"}]})").status, 200);
  ASSERT_EQ(put_json(client + "/rules", R"({"rules": []})").status, 200);
  ASSERT_EQ(put_json(client + "/quickbooks", R"({"company_file": "C:\\Books\\acme.qbw", "company_name": "Acme"})")
                .status,
            200);
  ASSERT_EQ(put_json(client + "/matching/settings", R"({"receipts_expected": true})").status, 200);
  service_->clients().remember_accounts("local", client_id, {"td-visa-4520"});
  const RunMeta run = harvested_run(client_id);
  (void)harvested_batch(client_id, {"2024-04-12"});
  std::string month;
  for (const auto& record : ws().statements("local", client_id))
    if (record.month()) month = *record.month();
  ASSERT_EQ(get("/api/runs/" + run.run_id + "/export?fmt=csv&override=1").status, 200);
  ASSERT_EQ(post_json(client_path(client_id, "/months/" + month + "/lock"), "").status, 200);
  ASSERT_EQ(put_json("/api/workspace/filters", R"({"filters": [{"name": "Blocked", "query": {}}]})").status, 200);
  ASSERT_EQ(put_json("/api/settings", R"({"retention": "30_days"})").status, 200);
  (void)service_->intake_store().add_refused(
      intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = intake::new_arrival_id()}, "invoice.pdf",
      "empty_file");
  settle();
  stop();
  service_.reset();

  const fs::path data = settings_.data_dir;
  // Where the stores write their files: the data folder, each run's, batch's and
  // item's folder, each firm's and each client's.
  std::vector<fs::path> folders = {data};
  const auto add_folders_in = [&folders](const fs::path& parent) {
    for (const auto& entry : fs::directory_iterator(parent))
      if (entry.is_directory()) folders.push_back(entry.path());
  };
  for (const char* store : {"runs", "documents", "intake", "clients"}) add_folders_in(data / store);
  add_folders_in(data / "clients" / "local");
  // Names a write never gives, as a person's own files beside the client's might be named.
  for (const char* name : {".profile.json.tmp", "profile.json.0123abcd.tmp", ".profile.json.0123ABCD.tmp",
                           ".profile.json.0123abc.tmp"})
    std::ofstream(data / "clients" / "local" / client_id / name) << "a person's";
  const std::map<std::string, std::string> before = files_under(data);
  std::set<std::string> kept_beside;
  for (const fs::path& folder : folders) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && !name.starts_with(".") && !name.ends_with(".tmp")) files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
      const std::string name = file.filename().string();
      // The old text under its second name, of the clients' length and of the others'.
      fs::create_hard_link(file, folder / ("." + name + "." + random_hex(8) + ".tmp"));
      fs::create_hard_link(file, folder / ("." + name + "." + random_hex(4) + ".tmp"));
      // The new text of a write killed before its rename, cut short.
      std::ofstream(folder / ("." + name + "." + random_hex(8) + ".tmp")) << "{\"cut";
      kept_beside.insert(name);
    }
  }
  for (const char* name : {"settings.json", "meta.json", "result.json", "item.json", "profile.json", "chart.json",
                           "rules.json", "matching.json", "workspace.json", "periods.json", "accounts.json",
                           "workspace_index.json", "workspace_filters.json"})
    EXPECT_TRUE(kept_beside.contains(name)) << name;
  ASSERT_FALSE(files_changed(before, files_under(data)).empty());

  start();
  settle();
  EXPECT_EQ(get("/api/clients/" + client_id).json()["name"], "Acme");
  EXPECT_TRUE(ws().locked_months("local", client_id).contains(month));
  stop();
  service_.reset();
  // Every state as it was, and the strangers' files too.
  EXPECT_EQ(files_changed(before, files_under(data)), std::vector<std::string>{});
}

}  // namespace
}  // namespace cw::service_test
