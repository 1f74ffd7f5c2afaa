// A client-month's assignee, due date, lock and reopening over a real service.
#include <gtest/gtest.h>

#include "app/workspace/api.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

class MonthRoutesTest : public ServiceFixture {
 protected:
  Reply post_json(const std::string& path, const std::string& body) {
    return from_result(client().Post(path.c_str(), body, "application/json"));
  }
  std::string client_id_;
  std::string month_;
  RunMeta run_;
  void with_run() {
    client_id_ = service_->clients().create("local", "Acme").id;
    RunStore& runs = service_->runs();
    const std::vector<Upload> uploads = {};
    run_ = runs.create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
    runs.save_result(run_, golden_result());
    runs.save_extra(run_, "client", dumps(Json{{"client_id", client_id_}}));
    run_.status = std::string(STATUS_DONE);
    runs.update(run_);
    service_->workspace().harvest_run("local", run_);
    for (const auto& record : service_->workspace().statements("local", client_id_))
      if (record.month()) month_ = *record.month();
    ASSERT_FALSE(month_.empty());
  }
  std::string path(const std::string& month, const std::string& tail = "") const {
    return "/api/workspace/clients/" + client_id_ + "/months/" + month + tail;
  }
  fs::path state_file() const { return service_->clients().root() / "local" / client_id_ / "workspace.json"; }
};

TEST_F(MonthRoutesTest, AssigneeAndDueDate) {
  start();
  with_run();
  const Reply due = put_json(path("2024-03"), "{\"set\": [\"due\"], \"due\": \"2024-04-10\", \"assignee\": \"x\"}");
  ASSERT_EQ(due.status, 200) << due.body;
  EXPECT_EQ(due.json()["due"], "2024-04-10");
  EXPECT_EQ(due.json()["assignee"], nullptr);
  const std::string before = read_text(state_file());
  const Reply refused = put_json(path("2024-03"), "{\"set\": [\"assignee\", \"due\"], \"assignee\": \"x\"}");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.json()["detail"], std::string(workspace::NO_ASSIGNEES));
  EXPECT_EQ(read_text(state_file()), before);
  EXPECT_EQ(put_json(path("2024-03"), "{\"set\": [\"assignee\"], \"assignee\": null}").status, 200);
  EXPECT_EQ(put_json(path("2024-03"), "{\"set\": [\"due\"], \"due\": null}").json()["due"], nullptr);
  EXPECT_EQ(put_json(path("2024-13"), "{\"set\": [\"due\"]}").json()["detail"], "A month is written YYYY-MM.");
  EXPECT_EQ(put_json("/api/workspace/clients/cl_abcd/months/2024-13", "{\"set\": [\"due\"]}").status, 404);
}

TEST_F(MonthRoutesTest, LockNeedsAnExportAndReopenNeedsAReason) {
  start();
  with_run();
  EXPECT_EQ(post_json(path("1999-01", "/lock"), "").json()["detail"], std::string(workspace::LOCK_NEEDS_EXPORT));
  EXPECT_EQ(post_json(path(month_, "/lock"), "").json()["detail"], std::string(workspace::LOCK_NEEDS_EXPORT));
  ASSERT_EQ(get("/api/runs/" + run_.run_id + "/export?fmt=csv&override=1").status, 200);

  const Reply locked = post_json(path(month_, "/lock"), "");
  ASSERT_EQ(locked.status, 200) << locked.body;
  EXPECT_EQ(locked.json()["locked"], true);
  EXPECT_EQ(locked.json()["expected_frozen"], true);
  EXPECT_EQ(locked.json()["expected_at_lock"], nullptr);
  std::vector<std::string> keys;
  const Json entry = locked.json()["log"][0];
  for (const auto& [key, value] : entry.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"action", "by", "at", "reason", "blocking"}));
  EXPECT_EQ(locked.json()["log"][0]["by"], "local");
  EXPECT_EQ(post_json(path(month_, "/lock"), "").json()["detail"], "This month is already locked.");
  // The period lock now refuses the run's deletion.
  EXPECT_EQ(del("/api/runs/" + run_.run_id).status, 409);

  EXPECT_EQ(post_json(path(month_, "/reopen"), "{\"reason\": \"  ab  \"}").status, 400);
  const Reply reopened = post_json(path(month_, "/reopen"), "{\"reason\": \"  abc  \"}");
  ASSERT_EQ(reopened.status, 200) << reopened.body;
  EXPECT_EQ(reopened.json()["log"][1]["reason"], "abc");
  EXPECT_FALSE(reopened.json()["log"][1].contains("blocking"));
  EXPECT_EQ(post_json(path(month_, "/reopen"), "{\"reason\": \"again\"}").json()["detail"], "This month is not locked.");
  EXPECT_EQ(post_json(path("2024-02", "/reopen"), "{\"reason\": \"never\"}").status, 409);
  EXPECT_EQ(post_json(path(month_, "/lock"), "").json()["log"].size(), 3u);
}

class TwoMembers final : public workspace::Hooks {
 public:
  std::map<std::string, std::string> members(const Principal&) override { return {{"ana", "Ana"}, {"bo", "Bo"}}; }
};

TEST_F(MonthRoutesTest, AnAssigneeMustBeAMemberWhereTheHostedEditionListsThem) {
  settings_ = test_settings(folder_.path());
  Service own(settings_, ServiceOptions{.engine = golden_engine, .workspace_hooks = std::make_shared<TwoMembers>()});
  client_id_ = own.clients().create("local", "Acme").id;
  port_ = own.bind("127.0.0.1", 0);
  std::thread serving([&own] { own.serve(); });
  for (int wait = 0; wait < 500 && !own.is_serving(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const Reply member = put_json(path("2024-03"), "{\"set\": [\"assignee\"], \"assignee\": \"ana\"}");
  const Reply stranger = put_json(path("2024-03"), "{\"set\": [\"assignee\"], \"assignee\": \"cy\"}");
  own.stop();
  serving.join();
  EXPECT_EQ(member.status, 200) << member.body;
  EXPECT_EQ(member.json()["assignee"], "ana");
  EXPECT_EQ(stranger.status, 400);
  EXPECT_EQ(stranger.json()["detail"], std::string(workspace::NOT_A_MEMBER));
}

}  // namespace
}  // namespace cw::service_test
