// A state file read while it was being replaced, where the disk's rename is no atomic
// replace (exFAT through FUSE: the old file goes, then the new one takes its name), was
// missing to the reader for that moment: a client there was answered 404, left out of
// the list, a run's assignment refused, a locked month's run deleted. A client's folder
// set aside by its delete under a request that had found it answered 409 "This run's
// saved files are damaged and could not be read." Each read is answered as it stands
// once the writer is done: 200, or 404 where the client is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/app/store/written_file.h"
#include "tests/app/workspace/routes_fixture.h"

namespace cw::service_test {
namespace {

// The longest the writer is held at its missing moment for the reader sent then: a
// reader that waits for the writer is answered once the writer goes on.
constexpr std::chrono::milliseconds HELD_FOR{1000};

// A rename as exFAT through FUSE makes it: the target goes, then the file takes its
// name. Between the two, the reader armed for that file name is sent, once.
struct SplitRename {
  std::mutex lock;
  std::string name;  // empty: none armed
  std::function<void()> reader;

  void operator()(const fs::path& from, const fs::path& to, std::error_code& error) {
    std::function<void()> meet;
    {
      std::lock_guard hold(lock);
      if (!name.empty() && to.filename() == name) {
        meet = std::move(reader);
        name.clear();
      }
    }
    if (meet) {
      std::error_code ignored;
      fs::remove(to, ignored);
      meet();
    }
    fs::rename(from, to, error);
  }
  void arm(std::string file, std::function<void()> read) {
    std::lock_guard hold(lock);
    name = std::move(file);
    reader = std::move(read);
  }
};

// The client whose folder its delete sets aside, by the delete's own rename, while a
// file of the given name is written: a request that found the client loses it.
struct SetAsideAtWrite {
  std::mutex lock;
  std::string file;  // empty: none
  fs::path folder;
  void meet(int descriptor) {
    const std::string written = testing::written_path(descriptor).filename().string();
    std::lock_guard hold(lock);
    if (file.empty() || !written.starts_with("." + file + ".")) return;
    fs::rename(folder, folder.parent_path() / (std::string(clients::REMOVED_PREFIX) + folder.filename().string()));
    file.clear();
  }
  void set(std::string name, fs::path client_folder) {
    std::lock_guard hold(lock);
    file = std::move(name);
    folder = std::move(client_folder);
  }
};

class StateRaceTest : public RoutesFixture {
 protected:
  void SetUp() override {
    state_rename_ = [split = split_](const fs::path& from, const fs::path& to, std::error_code& error) {
      (*split)(from, to, error);
    };
    state_sync_ = [aside = aside_](int descriptor) {
      aside->meet(descriptor);
      return ::fsync(descriptor) == 0 ? 0 : errno;
    };
    start();
  }
  // What `read` gave, run while `write` replaced the file of that name; the write itself
  // is answered 200.
  template <typename Read>
  auto read_while_replaced(const std::string& file, const std::function<Reply()>& write, const Read& read)
      -> decltype(read()) {
    using Answer = decltype(read());
    auto answer = std::make_shared<std::future<Answer>>();
    split_->arm(file, [answer, read] {
      *answer = std::async(std::launch::async, read);
      (void)answer->wait_for(HELD_FOR);
    });
    const Reply written = write();
    EXPECT_EQ(written.status, 200) << written.body;
    split_->arm("", {});
    EXPECT_TRUE(answer->valid()) << "the file was never replaced";
    return answer->valid() ? answer->get() : Answer{};
  }

  std::shared_ptr<SplitRename> split_ = std::make_shared<SplitRename>();
  std::shared_ptr<SetAsideAtWrite> aside_ = std::make_shared<SetAsideAtWrite>();
};

TEST_F(StateRaceTest, AReadWhileItsFileIsReplacedAnswersAsTheFileStands) {
  const std::string client_id = new_client("Acme");
  (void)new_client("Birch");
  const RunMeta run = harvested_run(client_id);
  std::string month;
  for (const auto& record : ws().statements("local", client_id))
    if (record.month()) month = *record.month();
  ASSERT_EQ(get("/api/runs/" + run.run_id + "/export?fmt=csv&override=1").status, 200);
  const std::string months = "/api/workspace/clients/" + client_id + "/months/" + month;
  const std::string client = "/api/clients/" + client_id;
  int renamed = 0;
  const auto rename_client = [&] {
    return put_json(client, R"({"name": "Acme )" + std::to_string(++renamed) + R"("})");
  };
  struct Case {
    const char* why;
    std::function<Reply()> read;
    std::function<void(const Reply&)> check;
  };
  const std::vector<Case> cases = {
      {"the client", [&] { return get(client); },
       [&](const Reply& reply) { EXPECT_EQ(reply.json()["id"], client_id); }},
      {"the list of clients", [&] { return get("/api/clients"); },
       [&](const Reply& reply) { EXPECT_EQ(reply.json().size(), 2u) << reply.body; }},
      {"a run's assignment to it",
       [&] { return put_json("/api/runs/" + run.run_id + "/client", R"({"client_id": ")" + client_id + R"("})"); },
       [&](const Reply& reply) { EXPECT_EQ(reply.json()["client_id"], client_id); }},
      {"a month of it", [&] { return get(months); }, [](const Reply&) {}},
      {"the month's lock", [&] { return post_json(months + "/lock", ""); },
       [](const Reply& reply) { EXPECT_EQ(reply.json()["locked"], true); }},
      {"the month's reopening", [&] { return post_json(months + "/reopen", R"({"reason": "late statement"})"); },
       [](const Reply& reply) { EXPECT_EQ(reply.json()["locked"], false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply read = read_while_replaced("profile.json", rename_client, [&c] { return c.read(); });
    EXPECT_EQ(read.status, 200) << read.body;
    if (read.status == 200) c.check(read);
  }
}

// The months a client's changes are refused in, as the books and the inbox ask for them
// without the workspace's lock: read while the month's file was replaced, a locked month
// read as open.
TEST_F(StateRaceTest, ALockedMonthStaysLockedWhileItsFileIsReplaced) {
  const std::string client_id = new_client("Acme");
  const RunMeta run = harvested_run(client_id);
  std::string month;
  for (const auto& record : ws().statements("local", client_id))
    if (record.month()) month = *record.month();
  ASSERT_EQ(get("/api/runs/" + run.run_id + "/export?fmt=csv&override=1").status, 200);
  const std::string months = "/api/workspace/clients/" + client_id + "/months/";
  ASSERT_EQ(post_json(months + month + "/lock", "").status, 200);

  const std::set<std::string> locked = read_while_replaced(
      "workspace.json", [&] { return put_json(months + "2030-01", R"({"set": ["due"], "due": "2030-02-10"})"); },
      [&] { return ws().locked_months("local", client_id); });
  EXPECT_EQ(locked, std::set<std::string>{month});
}

// A run's assignment found its client, then lost it to the client's delete before it
// answered: 409 "This run's saved files are damaged and could not be read.", its files
// sound.
TEST_F(StateRaceTest, AnAssignmentThatLosesItsClientToADeleteSaysTheClientIsGone) {
  const std::string client_id = new_client("Acme");
  const RunMeta run = harvested_run(client_id);
  aside_->set("accounts.json", service_->clients().root() / "local" / client_id);
  const Reply raced =
      put_json("/api/runs/" + run.run_id + "/client", R"({"client_id": ")" + client_id + R"("})");
  aside_->set("", {});
  EXPECT_EQ(raced.status, 404) << raced.body;
  EXPECT_EQ(raced.json()["detail"], "That client does not exist.") << raced.body;
  // The delete finishes on what it set aside, and the run reads.
  EXPECT_EQ(del("/api/clients/" + client_id).status, 204);
  EXPECT_EQ(get("/api/runs/" + run.run_id).status, 200);
}

}  // namespace
}  // namespace cw::service_test
