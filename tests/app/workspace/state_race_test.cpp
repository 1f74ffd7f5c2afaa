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
#include <condition_variable>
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

// A write on a slow disk (an fsync that takes as long as a network share's or a failing
// USB disk's): the first sync of a file of the armed name waits until released, for at
// most 30 s.
struct HeldSync {
  std::mutex lock;
  std::condition_variable changed;
  std::string file;  // empty: none armed
  bool holding = false;
  bool released = false;
  void meet(int descriptor) {
    const std::string written = testing::written_path(descriptor).filename().string();
    std::unique_lock hold(lock);
    if (file.empty() || !written.starts_with("." + file + ".")) return;
    file.clear();
    holding = true;
    changed.notify_all();
    (void)changed.wait_for(hold, std::chrono::seconds(30), [this] { return released; });
    holding = false;
  }
  void arm(std::string name) {
    std::lock_guard hold(lock);
    file = std::move(name);
    released = false;
  }
  // Whether the armed write reached its sync within 10 s.
  bool reached() {
    std::unique_lock hold(lock);
    return changed.wait_for(hold, std::chrono::seconds(10), [this] { return holding; });
  }
  bool held() {
    std::lock_guard hold(lock);
    return holding;
  }
  void release() {
    {
      std::lock_guard hold(lock);
      released = true;
    }
    changed.notify_all();
  }
};

class StateRaceTest : public RoutesFixture {
 protected:
  void SetUp() override {
    state_rename_ = [split = split_](const fs::path& from, const fs::path& to, std::error_code& error) {
      (*split)(from, to, error);
    };
    state_sync_ = [aside = aside_, held = held_](int descriptor) {
      aside->meet(descriptor);
      held->meet(descriptor);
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
  std::shared_ptr<HeldSync> held_ = std::make_shared<HeldSync>();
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

// One write held on a slow disk made every reader of its file wait for it, five seconds
// a round, and the waiting readers held the service's threads: with 40 of them, the
// health check took 28 s. A file being created is absent until it is written; readers
// of it, and every other request, answer while the write is still held.
TEST_F(StateRaceTest, ReadersBesideAWriteSlowToReachTheDiskAnswerWhileItIsHeld) {
  const std::string client_id = new_client("Acme");
  const std::string client = "/api/clients/" + client_id;
  using Check = std::function<void(const Reply&)>;
  const Check listed_alone = [](const Reply& reply) {
    ASSERT_EQ(reply.json().size(), 1u) << reply.body;
    EXPECT_EQ(reply.json()[0]["name"], "Acme");
  };
  const Check the_client = [&](const Reply& reply) { EXPECT_EQ(reply.json()["id"], client_id); };
  const Check no_rules = [](const Reply& reply) { EXPECT_EQ(reply.json()["rules"].size(), 0u) << reply.body; };
  const Check healthy = [](const Reply&) {};
  struct Case {
    const char* why;
    std::string file;
    std::function<Reply()> write;
    std::vector<std::pair<std::string, Check>> reads;
  };
  std::vector<Case> cases = {
      {"a new client's profile", "profile.json", [&] { return post_json("/api/clients", R"({"name": "Birch"})"); }},
      {"a client's first rules", "rules.json", [&] { return put_json(client + "/rules", R"({"rules": []})"); }},
  };
  for (int reader = 0; reader < 40; ++reader) cases[0].reads.emplace_back("/api/clients", listed_alone);
  for (int reader = 0; reader < 20; ++reader) {
    cases[1].reads.emplace_back(client, the_client);
    cases[1].reads.emplace_back(client + "/rules", no_rules);
  }
  for (Case& c : cases) c.reads.emplace_back("/api/health", healthy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    held_->arm(c.file);
    std::future<Reply> written = std::async(std::launch::async, c.write);
    ASSERT_TRUE(held_->reached());
    std::vector<std::future<Reply>> answers;
    for (const auto& [path, check] : c.reads)
      answers.push_back(std::async(std::launch::async, [this, path = path] { return get(path); }));
    // Under the five seconds a reader waited for one write before.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    bool all_answered = true;
    for (std::future<Reply>& answer : answers)
      all_answered = answer.wait_until(deadline) == std::future_status::ready && all_answered;
    const bool still_held = held_->held();
    held_->release();
    EXPECT_TRUE(all_answered);
    EXPECT_TRUE(still_held) << "the write went on before the readers answered";
    for (std::size_t at = 0; at < answers.size(); ++at) {
      const Reply reply = answers[at].get();
      ASSERT_EQ(reply.status, 200) << c.reads[at].first << ": " << reply.body;
      c.reads[at].second(reply);
    }
    EXPECT_EQ(written.get().status, 200);
  }
  EXPECT_EQ(get("/api/clients").json().size(), 2u);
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
