// What the service does when it starts and stops: interrupted runs end failed,
// under "on_close" the stop deletes every run, and a run whose record no longer
// reads is left on disk as it is.
#include <algorithm>
#include <map>
#include <utility>

#include "tests/app/service/service_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

// Every file under the folder, by its path inside it, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = read_text(entry.path());
  return files;
}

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

}  // namespace
}  // namespace cw::service_test
