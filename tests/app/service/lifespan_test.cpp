// What the service does when it starts and stops: interrupted runs end failed,
// and under "on_close" the stop deletes every run.
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

class Lifespan : public ServiceFixture {};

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
