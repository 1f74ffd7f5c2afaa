// A data folder on a disk that keeps no permissions (FAT32 refuses chmod with EPERM,
// fusefat with ENOSYS): the run store set its folder owner-only and threw, so the
// service never started. It starts and serves every state route, and the start's log
// and the settings say once that the folder is not private. exFAT answers chmod 0 and
// leaves every folder 0777: that was never said.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/workspace/routes_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

class NoPermissionsDiskTest : public RoutesFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NoPermissionsDiskTest, TheServiceStartsServesAndSaysOnceTheFolderIsNotPrivate) {
  // 0: the disk answers 0 and leaves the folder readable by every account.
  folder_chmod_ = [refusal = GetParam()](const fs::path& path, unsigned) {
    if (refusal == 0) fs::permissions(path, fs::perms::all);
    return refusal;
  };
  testing::LogCapture log("cobblewhistle.app");
  start();
  const auto said = [&] {
    int count = 0;
    for (const std::string& line : log.lines()) count += line.starts_with("data_folder_not_private") ? 1 : 0;
    return count;
  };
  EXPECT_EQ(said(), 1);

  const Reply settings = get("/api/settings");
  ASSERT_EQ(settings.status, 200) << settings.body;
  EXPECT_EQ(settings.json()["disk"],
            "The disk that holds the data folder keeps no file permissions, so the data folder is not private to "
            "your user: other users of this computer can read it.");

  const Reply created = post_json("/api/clients", R"({"name": "Acme"})");
  ASSERT_EQ(created.status, 200) << created.body;
  const std::string client_id = created.json()["id"];
  const Reply uploaded = upload({{"files", "%PDF-1.4 the client's March statement", "march.pdf"}});
  ASSERT_EQ(uploaded.status, 201) << uploaded.body;
  const std::string run_id = uploaded.json()["run_id"];
  EXPECT_EQ(wait_for_run(run_id)["status"], "done");
  const std::string month = "/api/workspace/clients/" + client_id + "/months/2024-04";
  struct Case {
    const char* why;
    std::function<Reply()> send;
  };
  const std::vector<Case> cases = {
      {"the client's name", [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); }},
      {"the list of clients", [&] { return get("/api/clients"); }},
      {"the run", [&] { return get("/api/runs/" + run_id); }},
      {"the run's client",
       [&] { return put_json("/api/runs/" + run_id + "/client", R"({"client_id": ")" + client_id + R"("})"); }},
      {"the list of runs", [&] { return get("/api/runs"); }},
      {"a month's due date", [&] { return put_json(month, R"({"set": ["due"], "due": "2024-05-10"})"); }},
      {"the month", [&] { return get(month); }},
      {"the workspace", [&] { return get("/api/workspace"); }},
      {"the workspace's filters", [&] { return put_json("/api/workspace/filters", R"({"filters": []})"); }},
      {"the settings", [&] { return put_json("/api/settings", R"({"retention": "30_days"})"); }},
      {"the client's delete", [&] { return del("/api/clients/" + client_id); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply answered = c.send();
    EXPECT_LT(answered.status, 300) << answered.body;
  }
  // Said once a start, not once a request.
  EXPECT_EQ(said(), 1);
}

INSTANTIATE_TEST_SUITE_P(Refusals, NoPermissionsDiskTest, ::testing::Values(EPERM, ENOSYS, 0));

}  // namespace
}  // namespace cw::service_test
