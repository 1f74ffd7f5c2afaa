// A client's or a month's file the disk did not confirm was answered 500 "Something
// went wrong. Try again.", though the file kept its old text. It is refused 507 in words
// that say what was not kept and that nothing changed. The clients' and month-end's
// files are written on a disk that answers as each case tells.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/service/http_error.h"
#include "tests/app/store/written_file.h"
#include "tests/app/workspace/routes_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

// The one file of the clients' and month-end's whose writes the disk refuses.
struct RefusedFile {
  std::mutex lock;
  std::string name;  // empty: none
  bool refuses(int descriptor) {
    const std::string written = testing::written_path(descriptor).filename().string();
    std::lock_guard hold(lock);
    return !name.empty() && written.starts_with("." + name + ".");
  }
  void set(std::string refused) {
    std::lock_guard hold(lock);
    name = std::move(refused);
  }
};

// The client whose folder its delete sets aside, by the delete's own rename, while a
// write into it is being confirmed: the race with a delete, lost every time.
struct SetAsideMidWrite {
  std::mutex lock;
  std::string client_id;  // empty: none
  void meet(int descriptor) {
    const fs::path folder = testing::written_path(descriptor).parent_path();
    std::lock_guard hold(lock);
    if (client_id.empty() || folder.filename() != client_id) return;
    fs::rename(folder, folder.parent_path() / (std::string(clients::REMOVED_PREFIX) + client_id));
    client_id.clear();
  }
  void set(std::string id) {
    std::lock_guard hold(lock);
    client_id = std::move(id);
  }
};

// A disk that takes a file's rename over its target once and refuses the next one to
// the same target: the old text's putting back after a refused folder sync. With
// `aside_too`, the old text's move aside to its kept name is refused as well.
struct RefusedPutBack {
  std::mutex lock;
  bool refusing = false;
  bool aside_too = false;
  std::set<fs::path> renamed;
  void operator()(const fs::path& from, const fs::path& to, std::error_code& error) {
    {
      std::lock_guard hold(lock);
      if (refusing && (!renamed.insert(to).second || (aside_too && to.string().ends_with(".kept")))) {
        error = std::make_error_code(std::errc::io_error);
        return;
      }
    }
    fs::rename(from, to, error);
  }
  void set(bool refuse, bool aside = false) {
    std::lock_guard hold(lock);
    refusing = refuse;
    aside_too = aside;
    renamed.clear();
  }
};

class StateDiskTest : public RoutesFixture {
 protected:
  void SetUp() override {
    state_rename_ = [put_back = put_back_](const fs::path& from, const fs::path& to, std::error_code& error) {
      (*put_back)(from, to, error);
    };
    state_sync_ = [refusing = refusing_, folders_refusing = folders_refusing_, refused = refused_, trace = trace_,
                   aside = aside_](int descriptor) {
      trace->seen(descriptor);
      aside->meet(descriptor);
      if (refusing->load() || refused->refuses(descriptor)) return EIO;
      struct stat info {};
      if (folders_refusing->load() && ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) return EIO;
      return ::fsync(descriptor) == 0 ? 0 : errno;
    };
    // As on vfat or exFAT, where every hard link is refused.
    state_link_ = [links_refused = links_refused_](const fs::path& existing, const fs::path& name) {
      if (links_refused->load()) return EPERM;
      return ::link(existing.c_str(), name.c_str()) == 0 ? 0 : errno;
    };
    start();
  }
  // The month of a run harvested for the client and exported, so it can be locked.
  std::string lockable_month(const std::string& client_id) {
    const RunMeta run = harvested_run(client_id);
    std::string month;
    for (const auto& record : ws().statements("local", client_id))
      if (record.month()) month = *record.month();
    EXPECT_EQ(get("/api/runs/" + run.run_id + "/export?fmt=csv&override=1").status, 200);
    return "/api/workspace/clients/" + client_id + "/months/" + month;
  }
  // The months each filed statement record of the client is held apart from.
  std::vector<std::vector<std::string>> holds(const std::string& client_id) {
    std::vector<std::vector<std::string>> held;
    for (const auto& record : ws().statements("local", client_id)) held.push_back(record.held_after_lock);
    return held;
  }

  std::shared_ptr<std::atomic<bool>> refusing_ = std::make_shared<std::atomic<bool>>(false);
  // Only the syncs of folders are refused: each file is written, its rename not confirmed.
  std::shared_ptr<std::atomic<bool>> folders_refusing_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> links_refused_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<RefusedFile> refused_ = std::make_shared<RefusedFile>();
  std::shared_ptr<testing::FolderSyncTrace> trace_ = std::make_shared<testing::FolderSyncTrace>();
  std::shared_ptr<SetAsideMidWrite> aside_ = std::make_shared<SetAsideMidWrite>();
  std::shared_ptr<RefusedPutBack> put_back_ = std::make_shared<RefusedPutBack>();
};

// A client's change sent with the client's delete answered 507 for the disk, or 409
// "This client's saved files are damaged", on a healthy disk, and the company file's
// record brought the deleted client's folder back.
TEST_F(StateDiskTest, AChangeThatLosesTheRaceWithTheClientsDeleteSaysTheClientIsGone) {
  struct Case {
    const char* method;
    std::string path;  // after the client's own, or after a month of it to lock ("month...")
    const char* body;
  };
  const std::vector<Case> cases = {
      {"PUT", "", R"({"name": "Acme Ltd"})"},
      {"PUT", "/quickbooks", R"({"company_file": "C:\\Books\\acme.qbw", "company_name": "Acme"})"},
      {"PUT", "/chart", R"({"accounts": [{"name": "Fuel", "qb_type": "Expense"}]})"},
      {"PUT", "/rules", R"({"rules": []})"},
      {"PUT", "/matching/settings", R"({"receipts_expected": true})"},
      {"PUT", "month", R"({"set": ["due"], "due": "2024-05-10"})"},
      {"POST", "month/lock", ""},
  };
  const fs::path firm = service_->clients().root() / "local";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    const std::string client_id = new_client("Acme");
    const std::string path = c.path.starts_with("month") ? lockable_month(client_id) + c.path.substr(5)
                                                         : "/api/clients/" + client_id + c.path;
    aside_->set(client_id);
    const Reply raced = std::string(c.method) == "PUT" ? put_json(path, c.body) : post_json(path, c.body);
    aside_->set("");
    EXPECT_EQ(raced.status, 404) << raced.body;
    EXPECT_EQ(raced.json()["detail"], "That client does not exist.") << raced.body;
    // Nothing was written for it: the delete finishes on what it set aside.
    EXPECT_FALSE(fs::exists(firm / client_id));
    EXPECT_EQ(del("/api/clients/" + client_id).status, 204);
    EXPECT_FALSE(fs::exists(firm / (std::string(clients::REMOVED_PREFIX) + client_id)));
  }
}

// A client's and a month's files were moved into place but their folder was never
// synced: a power cut in the seconds after "This month is locked." could bring the
// month back unlocked, and after a client's change the change undone.
TEST_F(StateDiskTest, AnAnsweredChangeIsOnTheDiskThroughItsFolder) {
  const std::string client_id = new_client("Acme");
  const std::string month = lockable_month(client_id);
  struct Case {
    const char* why;
    std::function<Reply()> send;
  };
  const std::vector<Case> cases = {
      {"a new client", [&] { return post_json("/api/clients", R"({"name": "Birch Books"})"); }},
      {"a client's name", [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); }},
      {"a month's due date", [&] { return put_json(month, R"({"set": ["due"], "due": "2024-05-10"})"); }},
      {"a month's lock", [&] { return post_json(month + "/lock", ""); }},
      {"a month's reopening", [&] { return post_json(month + "/reopen", R"({"reason": "wrong month"})"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    (void)trace_->unconfirmed();
    const Reply answered = c.send();
    EXPECT_EQ(answered.status, 200) << answered.body;
    EXPECT_EQ(trace_->unconfirmed(), std::vector<std::string>{});
  }
}

TEST_F(StateDiskTest, AClientsOrAMonthsFileTheDiskDoesNotConfirmIsRefusedInWordsAndKeepsItsText) {
  const std::string client_id = new_client("Acme");
  const std::string month = "/api/workspace/clients/" + client_id + "/months/2024-04";
  ASSERT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-10"})").status, 200);
  const std::string client_words =
      "The disk that holds the data folder did not confirm that the client's records were written, so nothing was "
      "changed. Check the disk and try again.";
  const std::string month_words =
      "The disk that holds the data folder did not confirm that the month-end records were written, so nothing was "
      "changed. Check the disk and try again.";
  struct Case {
    const char* why;
    std::function<Reply()> send;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"a month's due date", [&] { return put_json(month, R"({"set": ["due"], "due": "2024-05-20"})"); }, month_words},
      {"a client's name", [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); },
       client_words},
      {"a new client", [&] { return post_json("/api/clients", R"({"name": "Birch Books"})"); }, client_words},
  };
  const auto kept = [&] {
    return std::vector<std::string>{read_text(client_file(client_id, "workspace.json")),
                                    read_text(client_file(client_id, "profile.json")), get("/api/clients").body};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<std::string> before = kept();
    refusing_->store(true);
    const Reply refused = c.send();
    refusing_->store(false);
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"], c.words) << refused.body;
    EXPECT_EQ(kept(), before);
  }
  // The disk confirming again, the same change is taken.
  EXPECT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-20"})").status, 200);
}

// On a filesystem without hard links (vfat, exFAT) the old text of a file being replaced
// was not kept, and a folder sync the disk refused removed the file: a month's reopen
// answered "nothing was changed" with its workspace.json gone and the month read
// unlocked, a client's change 404 with its profile.json gone and the client unlisted.
TEST_F(StateDiskTest, WithoutHardLinksAChangeWhoseFolderTheDiskDoesNotConfirmLeavesEveryFileAsItWas) {
  links_refused_->store(true);
  const std::string client_id = new_client("Acme");
  const std::string month = lockable_month(client_id);
  // A filesystem without hard links takes every change its disk confirms.
  ASSERT_EQ(post_json(month + "/lock", "").status, 200);
  ASSERT_EQ(put_json("/api/workspace/filters", R"({"filters": [{"name": "Blocked", "query": {}}]})").status, 200);
  struct Case {
    const char* why;
    std::function<Reply()> send;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"a month's reopening", [&] { return post_json(month + "/reopen", R"({"reason": "wrong month"})"); },
       "The disk that holds the data folder did not confirm that the month-end records were written, so nothing was "
       "changed. Check the disk and try again."},
      {"a client's name", [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); },
       "The disk that holds the data folder did not confirm that the client's records were written, so nothing was "
       "changed. Check the disk and try again."},
      // Said to be the month-end records.
      {"the workspace's filters", [&] { return put_json("/api/workspace/filters", R"({"filters": []})"); },
       "The disk that holds the data folder did not confirm that the workspace's filters were written, so nothing "
       "was changed. Check the disk and try again."},
  };
  const fs::path firm = service_->clients().root() / "local";
  const std::map<std::string, std::string> before = files_under(firm);
  ASSERT_TRUE(before.contains(client_id + "/workspace.json"));
  ASSERT_TRUE(before.contains(client_id + "/profile.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    folders_refusing_->store(true);
    const Reply refused = c.send();
    folders_refusing_->store(false);
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"], c.words) << refused.body;
    // Byte for byte, and nothing beside them.
    EXPECT_EQ(files_changed(before, files_under(firm)), std::vector<std::string>{});
  }
  const auto unchanged = [&] {
    EXPECT_TRUE(ws().locked_months("local", client_id).contains(month.substr(month.rfind('/') + 1)));
    EXPECT_EQ(get("/api/clients/" + client_id).json()["name"], "Acme");
  };
  unchanged();
  stop();
  service_.reset();
  start();
  EXPECT_EQ(files_changed(before, files_under(firm)), std::vector<std::string>{});
  unchanged();
}

// A folder sync refused, then the old file's putting back refused too: the answer said
// "so nothing was changed" while the file held the change, and the next start removed
// the old text kept beside it as a leftover.
TEST_F(StateDiskTest, AChangeWhoseOldFileCouldNotBePutBackSaysSoAndKeepsTheOldText) {
  links_refused_->store(true);
  const std::string client_id = new_client("Acme");
  const std::string month = "/api/workspace/clients/" + client_id + "/months/2024-04";
  ASSERT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-10"})").status, 200);
  struct Case {
    const char* why;
    std::string file;
    std::function<Reply()> send;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"a month's due date", "workspace.json",
       [&] { return put_json(month, R"({"set": ["due"], "due": "2024-05-20"})"); },
       "The disk that holds the data folder did not confirm that the month-end records were written, and their old "
       "file could not be put back, so they may hold the change. Check the disk, then the month."},
      {"a client's name", "profile.json",
       [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); },
       "The disk that holds the data folder did not confirm that the client's records were written, and their old "
       "file could not be put back, so they may hold the change. Check the disk, then the client."},
  };
  std::map<std::string, std::string> old_texts;
  const auto kept_of = [&](const std::string& file) { return client_file(client_id, "." + file + ".kept"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    old_texts[c.file] = read_text(client_file(client_id, c.file));
    folders_refusing_->store(true);
    put_back_->set(true);
    const Reply refused = c.send();
    put_back_->set(false);
    folders_refusing_->store(false);
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"], c.words) << refused.body;
    EXPECT_EQ(read_text(kept_of(c.file)), old_texts[c.file]);
  }
  // The start's clean-up of leftovers leaves them.
  stop();
  service_.reset();
  start();
  for (const auto& [file, text] : old_texts) EXPECT_EQ(read_text(kept_of(file)), text) << file;
  // A write of the file taken, what it kept has served.
  EXPECT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-30"})").status, 200);
  EXPECT_EQ(put_json("/api/clients/" + client_id, R"({"name": "Acme Inc."})").status, 200);
  for (const auto& [file, text] : old_texts) EXPECT_FALSE(fs::exists(kept_of(file))) << file;
}

// The folder sync, the old file's putting back and its move to its kept name all
// refused: the answer's words were right, but the old text stayed under a hidden name
// the next start's clean-up removed. It stays under a name no clean-up removes, and the
// next start keeps it and says which file holds it.
TEST_F(StateDiskTest, AnOldTextWhoseMoveAsideIsRefusedTooIsKeptAcrossTheStartAndNamed) {
  const std::string client_id = new_client("Acme");
  const std::string month = "/api/workspace/clients/" + client_id + "/months/2024-04";
  ASSERT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-10"})").status, 200);
  const std::vector<std::pair<std::string, std::function<Reply()>>> cases = {
      {"workspace.json", [&] { return put_json(month, R"({"set": ["due"], "due": "2024-05-20"})"); }},
      {"profile.json", [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); }},
  };
  std::map<std::string, std::string> old_texts;
  for (const auto& [file, send] : cases) {
    SCOPED_TRACE(file);
    old_texts[file] = read_text(client_file(client_id, file));
    folders_refusing_->store(true);
    put_back_->set(true, /*aside=*/true);
    const Reply refused = send();
    put_back_->set(false);
    folders_refusing_->store(false);
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_FALSE(fs::exists(client_file(client_id, "." + file + ".kept")));
  }
  // The old texts are on the disk under their hidden names, which the start keeps.
  stop();
  service_.reset();
  testing::LogCapture log("cobblewhistle.storage");
  start();
  for (const auto& [file, text] : old_texts) {
    SCOPED_TRACE(file);
    const fs::path kept = client_file(client_id, "." + file + ".kept");
    EXPECT_EQ(read_text(kept), text);
    EXPECT_TRUE(log.has("old_text_kept file=" + kept.string())) << ::testing::PrintToString(log.lines());
  }
  EXPECT_EQ(get("/api/clients/" + client_id).json()["name"], "Acme Ltd");
}

// A file the write created, whose removal the disk refused after it did not confirm the
// folder, was said as an old file that could not be put back, though there was none.
TEST(NotKeptSentenceTest, ANewFileThatCouldNotBeRemovedIsSaidSo) {
  const NewFileNotRemoved error("cannot remove a new state file");
  EXPECT_EQ(not_kept_sentence("/api/clients/cl_0123456789abcdef/rules", error),
            "The disk that holds the data folder did not confirm that the client's records were written, and the "
            "new file could not be removed, so they may hold the change. Check the disk, then the client.");
  EXPECT_EQ(not_kept_sentence("/api/workspace/clients/cl_0123456789abcdef/months/2024-04", error),
            "The disk that holds the data folder did not confirm that the month-end records were written, and the "
            "new file could not be removed, so they may hold the change. Check the disk, then the month.");
  EXPECT_EQ(not_kept_sentence("/api/settings", error),
            "The disk that holds the data folder did not confirm that the settings were written, and the new file "
            "could not be removed, so they may hold the change. Check the disk, then the settings.");
}

// The client's folder went first, then the accounts file was refused: the answer said
// "nothing was changed" while the client was gone and an account still led to it.
TEST_F(StateDiskTest, AClientsDeleteWhoseAccountsTheDiskRefusesChangesNothing) {
  const std::string client_id = new_client("Acme");
  service_->clients().remember_accounts("local", client_id, {"td-visa-4520"});
  const fs::path accounts = service_->clients().root() / "local" / "accounts.json";
  const std::string remembered = read_text(accounts);
  refused_->set("accounts.json");
  const Reply refused = del("/api/clients/" + client_id);
  refused_->set("");
  EXPECT_EQ(refused.status, 507) << refused.body;
  EXPECT_EQ(refused.json()["detail"],
            "The disk that holds the data folder did not confirm that the client's records were written, so nothing "
            "was changed. Check the disk and try again.");
  EXPECT_EQ(get("/api/clients/" + client_id).status, 200);
  EXPECT_EQ(read_text(accounts), remembered);

  // The disk confirming again, the client goes with its accounts.
  EXPECT_EQ(del("/api/clients/" + client_id).status, 204);
  EXPECT_TRUE(service_->clients().remembered_accounts("local").empty());
}

// A delete whose folder the disk would not let go of answered 500 "The client could not
// be removed completely. Try again." once the client's accounts, profile and periods
// were gone, and trying again answered 404 with the folder still there.
TEST_F(StateDiskTest, AClientsDeleteWhoseFolderTheDiskKeepsSaysWhatWasDoneAndFinishesLater) {
  const fs::path firm = service_->clients().root() / "local";
  // Every entry whose name holds the id, as a path under the firm's folder.
  const auto left_of = [&](const std::string& client_id) {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(firm))
      if (entry.path().string().find(client_id) != std::string::npos)
        left.push_back(fs::relative(entry.path(), firm).string());
    return left;
  };
  struct Case {
    const char* why;
    // What is done once the disk lets go again.
    std::function<void(const std::string& client_id)> finish;
  };
  const std::vector<Case> cases = {
      {"the client is deleted again",
       [&](const std::string& client_id) {
         const Reply again = del("/api/clients/" + client_id);
         EXPECT_EQ(again.status, 204) << again.body;
       }},
      {"the service starts again",
       [&](const std::string&) {
         stop();
         service_.reset();
         start();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string client_id = new_client("Acme");
    (void)harvested_run(client_id);
    service_->clients().remember_accounts("local", client_id, {"td-visa-4520"});
    ASSERT_TRUE(fs::exists(client_file(client_id, "periods.json")));
    service_->clients().remove_entry = [](const fs::path& entry, std::error_code& error) {
      if (entry.filename() == "periods.json") {
        error = std::make_error_code(std::errc::io_error);
        return;
      }
      fs::remove(entry, error);
    };
    const Reply refused = del("/api/clients/" + client_id);
    service_->clients().remove_entry = {};
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"],
              "The client was removed, but the disk that holds the data folder did not let its folder go, so the "
              "folder is left on the disk. Check the disk: the folder goes when the client is deleted again or when "
              "the service starts again.");
    // The client is gone, whatever of its folder is left.
    EXPECT_EQ(get("/api/clients/" + client_id).status, 404);
    EXPECT_EQ(get("/api/clients").json(), Json::array());
    EXPECT_TRUE(service_->clients().remembered_accounts("local").empty());
    EXPECT_FALSE(fs::exists(firm / client_id));
    EXPECT_FALSE(left_of(client_id).empty());

    c.finish(client_id);
    EXPECT_EQ(left_of(client_id), std::vector<std::string>{});
    EXPECT_EQ(del("/api/clients/" + client_id).status, 404);
  }
}

// A lock writes the records it takes in, then the month; a reopen the month, then the
// records it takes in. Where the disk took the first and refused the second, the answer
// said "nothing was changed".
TEST_F(StateDiskTest, AMonthsLockOrReopenTheDiskTakesHalfOfSaysWhatWasDone) {
  const std::string client_id = new_client("Acme");
  const RunMeta run = harvested_run(client_id);
  std::string month;
  for (const auto& record : ws().statements("local", client_id))
    if (record.month()) month = *record.month();
  ASSERT_FALSE(month.empty());
  ASSERT_EQ(get("/api/runs/" + run.run_id + "/export?fmt=csv&override=1").status, 200);
  const std::string path = "/api/workspace/clients/" + client_id + "/months/" + month;
  const auto hold_apart = [&] {
    edit_periods(client_id, [&](Json& data) {
      for (auto& [id, record] : data["statements"].items())
        if (record["period_end"].is_string() && record["period_end"].get<std::string>().starts_with(month))
          record["held_after_lock"] = Json::array({month});
    });
  };
  const std::vector<std::vector<std::string>> taken_in = holds(client_id);
  // Held apart from the open month, as a reopen left them where the disk refused them.
  hold_apart();
  const std::vector<std::vector<std::string>> held = holds(client_id);
  ASSERT_NE(held, taken_in);

  refused_->set("workspace.json");
  const Reply lock = post_json(path + "/lock", "");
  refused_->set("");
  EXPECT_EQ(lock.status, 507) << lock.body;
  EXPECT_EQ(lock.json()["detail"],
            "The disk that holds the data folder did not take the month's lock, so the month was not locked. The "
            "statements and documents that arrived while it was locked before now count in it. Check the disk and "
            "lock it again.");
  EXPECT_FALSE(ws().locked_months("local", client_id).contains(month));
  EXPECT_EQ(holds(client_id), taken_in);

  ASSERT_EQ(post_json(path + "/lock", "").status, 200);
  hold_apart();
  refused_->set("periods.json");
  const Reply reopen = post_json(path + "/reopen", R"({"reason": "wrong month"})");
  refused_->set("");
  EXPECT_EQ(reopen.status, 507) << reopen.body;
  EXPECT_EQ(reopen.json()["detail"],
            "The month was reopened, but the disk that holds the data folder did not take the statements and "
            "documents that arrived while it was locked, so they do not count in it yet. Check the disk: they count "
            "in it when the service starts again.");
  EXPECT_FALSE(ws().locked_months("local", client_id).contains(month));
  EXPECT_EQ(holds(client_id), held);

  // The next start takes them in.
  stop();
  service_.reset();
  start();
  EXPECT_EQ(holds(client_id), taken_in);
}

}  // namespace
}  // namespace cw::service_test
