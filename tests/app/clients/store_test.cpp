/*
 * Tests the client store against real folders: the exact form of its files, the ids and links it
 * refuses, its revision numbers, listing, deletion and what a restart clears away. A test sets up
 * a state through the store or by writing and renaming files itself, then reads back both the
 * store's answers and the disk. Disk failures come from a function given to the constructor, from
 * the replaceable remove_entry, or from a class that pins a file. A restart is played by
 * remove_unfinished, on the same store or on a new one opened on the same folder.
 */
#include "app/clients/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/atomic_file.h"
#include "tests/app/clients/store_fixture.h"

namespace cw::clients {
namespace {

TEST_F(ClientStoreTest, ProfileFileIsOneAsciiLine) {
  const ClientProfile created = store_->create("local", "  Caf\u00e9 Nord ");
  EXPECT_EQ(created.name, "Caf\u00e9 Nord");
  const fs::path folder = store_->client_path("local", created.id);
  EXPECT_EQ(files(folder), (std::vector<std::string>{"profile.json"}));
  EXPECT_EQ(read_file(folder / "profile.json"),
            "{\"id\": \"" + created.id + "\", \"name\": \"Caf\\u00e9 Nord\", \"created_at\": \"" + created.created_at +
                "\", \"settings\": {\"date_format\": \"MM/DD/YYYY\", \"province\": null, \"tax_codes\": {}, "
                "\"default_tax_code\": null, \"revenue_accounts\": [], \"bank_accounts\": {}}}");
  EXPECT_EQ(store_->get("local", created.id), created);
  EXPECT_EQ(created.created_at.size(), 19u);
}

TEST_F(ClientStoreTest, DamagedProfilesAreLeftOutAndFailGet) {
  const ClientProfile good = store_->create("local", "Good");
  const ClientProfile bom = store_->create("local", "Mark");
  const ClientProfile broken = store_->create("local", "Broken");
  const ClientProfile lacking = store_->create("local", "Lacking");
  const fs::path firm = dir_ / "clients" / "local";
  // Three kinds of damage: a byte order mark before valid JSON and a text cut short both fail to
  // parse and give InvalidValue, while JSON that parses but has no created_at gives NotFound.
  // Listing skips all three, so one bad file does not hide the other clients.
  write(firm / bom.id / "profile.json", "\xEF\xBB\xBF" + dumps(bom.to_json()));
  write(firm / broken.id / "profile.json", "{\"id\": ");
  write(firm / lacking.id / "profile.json", R"({"id": "x", "name": "Lacking"})");
  EXPECT_EQ(names(), (std::vector<std::string>{"Good"}));
  EXPECT_THROW(store_->get("local", bom.id), InvalidValue);
  EXPECT_THROW(store_->get("local", broken.id), InvalidValue);
  EXPECT_THROW(store_->get("local", lacking.id), NotFound);
  EXPECT_EQ(store_->get("local", good.id).name, "Good");
}

TEST_F(ClientStoreTest, IdsAndPaths) {
  const std::string firm_unknown = "That firm is not known.";
  const std::string no_client = "That client does not exist.";
  const std::string good_id = "cl_0123456789abcdef";
  struct Case {
    std::string tenant;
    std::string client;
    std::string expected;
  };
  // The client id is checked before the firm: with both wrong, the answer is that the client does
  // not exist. A firm name of 65 characters is refused, and the 64 accepted further down is the
  // limit. An id needs the prefix cl_ and 16 lower-case hex digits; the last case has that form
  // but no folder.
  const Case cases[] = {
      {std::string(65, 'a'), good_id, firm_unknown},
      {"a.b", good_id, firm_unknown},
      {"a/b", good_id, firm_unknown},
      {"a b", good_id, firm_unknown},
      {"..", good_id, firm_unknown},
      {"local", "cl_0123456789ABCDEF", no_client},
      {"local", "cl_0123456789abcde", no_client},
      {"local", "0123456789abcdef00", no_client},
      {"a.b", "cl_0123456789ABCDEF", no_client},
      {"local", good_id, no_client},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tenant + " " + c.client);
    EXPECT_EQ(refusal([&] { store_->client_path(c.tenant, c.client); }), c.expected);
  }
  EXPECT_EQ(refusal([&] { store_->list_clients(std::string(64, 'a')); }), "accepted");
  EXPECT_TRUE(store_->list_clients("nobody").empty());
  EXPECT_FALSE(fs::exists(dir_ / "clients" / "nobody"));

  // Folders that are links to folders outside are refused.
  const fs::path outside = dir_ / "outside";
  fs::create_directories(outside / "cl_1111111111111111");
  // The profile behind the link is readable, so the link itself is the only ground for refusal.
  write(outside / "cl_1111111111111111" / "profile.json", dumps(ClientProfile{.id = "cl_1111111111111111", .name = "x"}.to_json()));
  fs::create_directories(dir_ / "clients" / "local");
  fs::create_directory_symlink(outside / "cl_1111111111111111", dir_ / "clients" / "local" / "cl_1111111111111111");
  EXPECT_EQ(refusal([&] { store_->client_path("local", "cl_1111111111111111"); }), no_client);
  fs::create_directory_symlink(outside, dir_ / "clients" / "linked");
  EXPECT_EQ(refusal([&] { store_->list_clients("linked"); }), firm_unknown);
}

TEST_F(ClientStoreTest, RevisionMovesWithChanges) {
  const ClientProfile client = store_->create("local", "Revised");
  // The first number counts saves, from 0 after create to 1 for the profile and 2 for the chart.
  // The second leaves 0 once a chart is saved; the test fixes no exact value for it, hence the
  // greater-than check.
  EXPECT_EQ(store_->revision("local", client.id), (std::array<std::int64_t, 4>{0, 0, 0, 0}));
  store_->save_profile("local", client);
  EXPECT_EQ(store_->revision("local", client.id), (std::array<std::int64_t, 4>{1, 0, 0, 0}));
  store_->save_chart("local", client.id, categorise::Chart{.accounts = {{.name = "Fuel", .qb_type = "Expense"}}, .source = "csv"});
  const auto after = store_->revision("local", client.id);
  EXPECT_EQ(after[0], 2);
  EXPECT_GT(after[1], 0);
  EXPECT_EQ(after[2], 0);
  EXPECT_EQ(store_->chart("local", client.id)->accounts.at(0).name, "Fuel");
}

TEST_F(ClientStoreTest, ListingOrderAndCreation) {
  store_->create("local", "beta");
  const ClientProfile upper = store_->create("local", "Alpha");
  const ClientProfile lower = store_->create("local", "alpha");
  std::vector<std::string> expected = {"Alpha", "alpha"};
  // Names that differ only in letter case tie, and the smaller id goes first. Ids are new in each
  // run, so the expected order is worked out here. Plain byte order would put Alpha first every
  // time.
  if (lower.id < upper.id) std::swap(expected[0], expected[1]);
  expected.push_back("beta");
  EXPECT_EQ(names(), expected);

  const std::string name_sentence = "A client needs a name of 1 to 120 characters.";
  EXPECT_EQ(refusal([&] { store_->create("local", "   "); }), name_sentence);
  // The length is taken after trimming: 122 characters with the two spaces, 120 without.
  EXPECT_EQ(refusal([&] { store_->create("local", " " + std::string(120, 'n') + " "); }), "accepted");
  EXPECT_EQ(refusal([&] { store_->create("local", std::string(121, 'n')); }), name_sentence);
  EXPECT_EQ(refusal([&] { store_->create("local", std::string(120, 'n') + "\u00e9"); }), name_sentence);
  EXPECT_EQ(refusal([&] { store_->create("local", "x", "on"); }), "That is not a Canadian province or territory code.");
  EXPECT_EQ(refusal([&] { store_->create("local", "x", ""); }), "That is not a Canadian province or territory code.");
  EXPECT_EQ(refusal([&] { store_->create("a.b", "x"); }), "That firm is not known.");

  const ClientProfile plain = store_->create("local", "No province");
  EXPECT_TRUE(plain.settings.tax_codes.empty());
  EXPECT_EQ(plain.settings.default_tax_code, std::nullopt);
  const ClientProfile ontario = store_->create("local", "Ontario", "ON");
  EXPECT_EQ(ontario.settings.tax_codes, documents::starter_codes("ON"));
  EXPECT_EQ(ontario.settings.default_tax_code, "G");
  EXPECT_EQ(store_->get("local", ontario.id), ontario);
}

TEST_F(ClientStoreTest, DeletingAClient) {
  const ClientProfile kept = store_->create("local", "Kept");
  const ClientProfile gone = store_->create("local", "Gone");
  const fs::path folder = store_->client_path("local", gone.id);
  store_->save_rules("local", gone.id, {});
  store_->remember_accounts("local", gone.id, {"aaaa", "bbbb"});
  store_->remember_accounts("local", kept.id, {"cccc"});

  // The hook runs before anything is removed, so one that throws stops the delete with the folder
  // complete. It must be cleared afterwards, or the next delete would fail as well.
  store_->before_delete.push_back([](const std::string&, const std::string&) { throw IoError("hook failed"); });
  EXPECT_THROW(store_->delete_client("local", gone.id), IoError);
  EXPECT_EQ(files(folder), (std::vector<std::string>{"profile.json", "rules.json"}));
  store_->before_delete.clear();

  // A link inside the client's folder goes; its target stays.
  const fs::path target = dir_ / "target.txt";
  write(target, "keep me");
  fs::create_symlink(target, folder / "link.txt");
  // A delete that followed this link would empty the other client's folder; Kept is read again
  // below to show that it did not.
  fs::create_directory_symlink(dir_ / "clients" / "local" / kept.id, folder / "kept_link");
  std::vector<std::string> hooked;
  store_->before_delete.push_back([&](const std::string& tenant, const std::string& id) { hooked.push_back(tenant + "/" + id); });
  EXPECT_EQ(store_->delete_client("local", gone.id), Deleted::whole);
  EXPECT_EQ(hooked, (std::vector<std::string>{"local/" + gone.id}));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(read_file(target), "keep me");
  EXPECT_EQ(store_->get("local", kept.id).name, "Kept");
  EXPECT_EQ(store_->remembered_accounts("local"), (std::vector<std::pair<std::string, std::string>>{{"cccc", kept.id}}));
  EXPECT_EQ(store_->delete_client("local", gone.id), Deleted::none);
  EXPECT_EQ(hooked.size(), 1u);

  // A folder without a profile is no client, yet it is deleted.
  fs::create_directories(dir_ / "clients" / "local" / "cl_2222222222222222");
  EXPECT_THROW(store_->client_path("local", "cl_2222222222222222"), ClientError);
  EXPECT_EQ(store_->delete_client("local", "cl_2222222222222222"), Deleted::whole);

  EXPECT_TRUE(store_->delete_tenant("nobody"));
  EXPECT_TRUE(store_->delete_tenant("local"));
  EXPECT_TRUE(store_->list_clients("local").empty());
}

// A profile the disk would not keep left the new client's folder behind, and a new
// firm's with it.
TEST_F(ClientStoreTest, ACreationTheDiskRefusesLeavesNothingBehind) {
  // The function answers EIO each time, which the store reports as WriteNotKept. The clients
  // folder itself stays, but with no folder for the firm in it.
  ClientStore refusing(dir_ / "refusing", [](int) { return EIO; });
  EXPECT_THROW(refusing.create("local", "Acme"), WriteNotKept);
  EXPECT_EQ(files(dir_ / "refusing" / "clients"), std::vector<std::string>{});
  EXPECT_TRUE(refusing.list_clients("local").empty());
}

// An earlier version removed a client's folder before its accounts, and a disk that then
// refused the accounts left them leading to a client that is gone: the next start
// forgets them.
TEST_F(ClientStoreTest, AccountsOfAClientWhoseFolderIsGoneAreForgottenAtTheNextStart) {
  const ClientProfile kept = store_->create("local", "Kept");
  const std::string gone = "cl_0123456789abcdef";
  // aaaa leads to a client with a folder and is kept; bbbb and cccc lead to an id that has none,
  // and both are dropped.
  write(dir_ / "clients" / "local" / "accounts.json",
        dumps(Json{{"aaaa", kept.id}, {"bbbb", gone}, {"cccc", gone}}));
  (void)store_->remove_unfinished();
  EXPECT_EQ(store_->remembered_accounts("local"), (std::vector<std::pair<std::string, std::string>>{{"aaaa", kept.id}}));
}

// Makes one file impossible to remove, and gives it back at the end: a read-only
// folder stops anyone but root; root is stopped by the file's immutable flag.
class Unremovable {
 public:
  explicit Unremovable(const fs::path& file) : file_(file) {
    if (::geteuid() != 0) {
      // Removing or renaming an entry needs write permission on the folder that holds it, not on
      // the file. Read and execute stay, so the folder can still be listed and entered.
      fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
      held_ = true;
      return;
    }
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      // The flags are read first and one bit is added, since the set call replaces them all. If
      // the file system or the process's rights do not allow it, held_ stays false and the test is
      // skipped.
      flags |= FS_IMMUTABLE_FL;
      held_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
  }
  ~Unremovable() {
    if (!held_) return;
    if (::geteuid() != 0) {
      // Works on the parent of file_, so moved_to must be called after a rename of a folder above
      // it; the old path no longer exists by then.
      fs::permissions(file_.parent_path(), fs::perms::owner_all);
      return;
    }
    const int fd = ::open(file_.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  bool held() const { return held_; }
  // Where the pinned file is now, once a rename of a folder above it moved it.
  void moved_to(const fs::path& file) { file_ = file; }

 private:
  fs::path file_;
  bool held_ = false;
};

// The client's files went one by one, so a file the disk would not let go of left a
// client without its profile or records, answered 500, whose folder no later delete
// reached. The folder is set aside whole first; what is left goes with the next delete.
TEST_F(ClientStoreTest, WhatCannotBeRemovedIsLeftAsideAndGoesWithTheNextDelete) {
  const ClientProfile client = store_->create("local", "Stuck");
  const fs::path folder = store_->client_path("local", client.id);
  const fs::path aside = folder.parent_path() / (".removed-" + client.id);
  // The file to be pinned lies one level down, so the client's folder can still be renamed while
  // this one entry resists removal.
  write(folder / "locked" / "held.json", "{}");
  write(folder / "other.json", "{}");
  {
    Unremovable pin(folder / "locked" / "held.json");
    if (!pin.held()) GTEST_SKIP() << "this file system cannot pin a file";
    EXPECT_EQ(store_->delete_client("local", client.id), Deleted::folder_left);
    // Must come before the block ends, because the destructor of pin undoes the flag or the
    // permissions at this path. The second delete below depends on that.
    pin.moved_to(aside / "locked" / "held.json");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(files(aside), (std::vector<std::string>{"locked"}));
    EXPECT_TRUE(store_->left_over("local", client.id));
    EXPECT_EQ(refusal([&] { store_->client_path("local", client.id); }), "That client does not exist.");
    EXPECT_TRUE(store_->list_clients("local").empty());
  }
  // The client is no longer listed, yet its leftover folder is enough for the delete to answer
  // whole. Once that is gone, the answer is none.
  EXPECT_EQ(store_->delete_client("local", client.id), Deleted::whole);
  EXPECT_FALSE(fs::exists(aside));
  EXPECT_FALSE(store_->left_over("local", client.id));
  EXPECT_EQ(store_->delete_client("local", client.id), Deleted::none);
}

// What a delete left, and what one cut short by a kill left, go at the next start, with
// the accounts that led to the client.
TEST_F(ClientStoreTest, WhatADeleteLeftGoesAtTheNextStart) {
  const ClientProfile kept = store_->create("local", "Kept");
  const ClientProfile gone = store_->create("local", "Gone");
  store_->remember_accounts("local", gone.id, {"aaaa"});
  store_->remember_accounts("local", kept.id, {"bbbb"});
  const fs::path firm = dir_ / "clients" / "local";
  // Replaces the removal of single entries: profile.json fails with an input/output error and
  // stays, while other entries are removed as usual. An empty function, set below, brings back the
  // store's own removal.
  store_->remove_entry = [](const fs::path& entry, std::error_code& error) {
    if (entry.filename() == "profile.json") {
      error = std::make_error_code(std::errc::io_error);
      return;
    }
    fs::remove(entry, error);
  };
  EXPECT_EQ(store_->delete_client("local", gone.id), Deleted::folder_left);
  store_->remove_entry = {};
  EXPECT_EQ(files(firm / (".removed-" + gone.id)), (std::vector<std::string>{"profile.json"}));
  // Set aside, then killed before its accounts were written.
  const ClientProfile killed = store_->create("local", "Killed");
  store_->remember_accounts("local", killed.id, {"cccc"});
  // The rename alone imitates a delete cut off after its first step: the folder is aside, but cccc
  // still leads to the client.
  fs::rename(firm / killed.id, firm / (".removed-" + killed.id));

  ClientStore next_start(dir_);
  EXPECT_EQ(next_start.remove_unfinished(), 2);
  EXPECT_FALSE(fs::exists(firm / (".removed-" + gone.id)));
  EXPECT_FALSE(fs::exists(firm / (".removed-" + killed.id)));
  EXPECT_EQ(next_start.remembered_accounts("local"),
            (std::vector<std::pair<std::string, std::string>>{{"bbbb", kept.id}}));
  EXPECT_EQ(next_start.get("local", kept.id).name, "Kept");
}

// A rename the disk refuses leaves the client whole, its accounts with it.
TEST_F(ClientStoreTest, ADeleteWhoseFolderCannotBeSetAsideChangesNothing) {
  const ClientProfile client = store_->create("local", "Acme");
  store_->remember_accounts("local", client.id, {"aaaa"});
  const fs::path firm = dir_ / "clients" / "local";
  const auto accounts = store_->remembered_accounts("local");
  {
    // The client's folder cannot be moved.
    Unremovable pin(firm / client.id);
    // The pin is on the client's folder itself. For an ordinary user the firm's folder becomes
    // read-only, for root the client's folder becomes immutable; either way the rename is refused.
    if (!pin.held()) GTEST_SKIP() << "this file system cannot pin a folder";
    EXPECT_THROW(store_->delete_client("local", client.id), std::exception);
  }
  EXPECT_EQ(store_->get("local", client.id).name, "Acme");
  EXPECT_EQ(store_->remembered_accounts("local"), accounts);
  EXPECT_FALSE(store_->left_over("local", client.id));
}

TEST_F(ClientStoreTest, RulesAndRememberedAccounts) {
  const ClientProfile client = store_->create("local", "Rules");
  EXPECT_TRUE(store_->rules("local", client.id).empty());
  EXPECT_EQ(store_->chart("local", client.id), std::nullopt);
  // Of four entries only r2 survives: the first has no id, the second a blank pattern, the third
  // is no object. An import refuses the whole document for a blank pattern, whereas reading the
  // stored file skips that rule.
  write(store_->client_path("local", client.id) / "rules.json",
        R"([{"pattern": "x", "match": "contains", "account": "A"}, {"id": "r1", "pattern": "   ", "match": "contains", "account": "A"},)"
        R"( "x", {"id": "r2", "pattern": "shell", "match": "contains", "account": "Fuel"}])");
  const std::vector<categorise::Rule> rules = store_->rules("local", client.id);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].id(), "r2");
  write(store_->client_path("local", client.id) / "rules.json", R"({"id": "r2"})");
  EXPECT_TRUE(store_->rules("local", client.id).empty());
  write(store_->client_path("local", client.id) / "chart.json", "[]");
  EXPECT_EQ(store_->chart("local", client.id), std::nullopt);

  const ClientProfile other = store_->create("local", "Other");
  store_->remember_accounts("local", other.id, {"0123456789abcdef"});
  // The 65-character key is over the 64 that the settings allow for a key and is not kept. The key
  // already held for Other moves to this client, since the latest call wins and a key leads to one
  // client.
  store_->remember_accounts("local", client.id, {"", std::string(65, 'k'), "0123456789abcdef"});
  EXPECT_EQ(store_->remembered_accounts("local"),
            (std::vector<std::pair<std::string, std::string>>{{"0123456789abcdef", client.id}}));
}

}  // namespace
}  // namespace cw::clients
