/*
 * Exercises LocalIntakeStore once files have been added: listing, lookup, claiming, moving between
 * states, resolving file paths, deleting, and the links built by `intake_links`. Tests make items
 * through `stored`, which adds a small PDF and can then set its arrival time, and compare what the
 * store returns with what was put there. CountingStore counts record writes through the `saved`
 * hook, so a refused move can be shown to write nothing as well as to return nothing. Each test
 * works in temporary folders of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/intake/store.h"
#include "tests/app/store/store_test_support.h"

namespace cw::intake {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const std::string kPdf = "%PDF-1.7\n" + std::string(200, 'p');

class CountingStore : public LocalIntakeStore {
 public:
  using LocalIntakeStore::LocalIntakeStore;
  std::atomic<int> writes = 0;

 protected:
  void saved(const IntakeItem&) override { ++writes; }
};

// Adds a stored PDF item for `tenant` in `arrival`, received at `at`.
IntakeItem stored(LocalIntakeStore& store, std::string tenant = "local", std::string arrival = "ar_1",
                  std::optional<std::string> at = std::nullopt) {
  IntakeItem item = store.add(NewItem{.tenant = tenant, .owner = tenant, .arrival_id = arrival},
                              Offered{.name = "a.pdf", .stream = testing::pieces_stream({kPdf})}, DEFAULT_MAX_FILE,
                              BASE_KINDS);
  if (at) {
    // A chosen time goes in through `update`, which is a second record write. A CountingStore
    // therefore counts two writes for such an item and one for any other, so tests compare against
    // a baseline of `writes`.
    item.received_at = *at;
    store.update(item);
  }
  return item;
}

std::string record_of(const LocalIntakeStore& store, const IntakeItem& item) {
  return read_file(store.root() / item.item_id / "item.json");
}

// Agrees to any move and alters nothing. When a transition given this still returns nothing, the
// lookup or the state test stopped it, not the change.
const auto kAccept = [](IntakeItem&) { return true; };

// Entries under the root that are not items: never listed, never found, never moved.
TEST(IntakeStoreReads, EntriesThatAreNotItems) {
  TempDir temp;
  TempDir outside;
  const std::string upper = "it_0123456789ABCDEF0123";
  const struct Case {
    const char* why;
    std::string id;
    std::function<void(const fs::path& root)> make;
  } cases[] = {
      {"a folder whose name is no item id", "not-an-item",
       [](const fs::path& root) { fs::create_directory(root / "not-an-item"); }},
      {"an id in upper-case hex", upper, [&](const fs::path& root) { fs::create_directory(root / upper); }},
      {"a plain file named like an id", "it_00000000000000000001",
       [](const fs::path& root) { std::ofstream(root / "it_00000000000000000001") << "{}"; }},
      {"an item folder without item.json", "it_00000000000000000002",
       [](const fs::path& root) { fs::create_directory(root / "it_00000000000000000002"); }},
      {"an item.json that is not JSON", "it_00000000000000000003",
       [](const fs::path& root) {
         fs::create_directory(root / "it_00000000000000000003");
         std::ofstream(root / "it_00000000000000000003" / "item.json") << "{\"item_id\": ";
       }},
      {"an item.json that is not UTF-8", "it_00000000000000000004",
       [](const fs::path& root) {
         fs::create_directory(root / "it_00000000000000000004");
         std::ofstream(root / "it_00000000000000000004" / "item.json") << "{\"name\": \"\xFF\"}";
       }},
      {"an item.json that is a folder", "it_00000000000000000005",
       [](const fs::path& root) { fs::create_directories(root / "it_00000000000000000005" / "item.json"); }},
      {"an item folder linked elsewhere", "it_00000000000000000006",
       [&](const fs::path& root) {
         LocalIntakeStore other(outside.path());
         const IntakeItem item = stored(other);
         // The link has a well-formed id for a name, and its target holds a readable record,
         // though one with a different item_id. `outside` is declared before the loop because the
         // target must still exist when the store looks at the link.
         fs::create_directory_symlink(other.root() / item.item_id, root / "it_00000000000000000006");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir root;
    CountingStore store(root.path());
    c.make(store.root());
    EXPECT_TRUE(store.all_items().empty());
    EXPECT_TRUE(store.items("local").empty());
    EXPECT_FALSE(store.get("local", c.id).has_value());
    EXPECT_FALSE(store.claim("local", c.id).has_value());
    EXPECT_FALSE(store.transition("local", c.id, {State::received}, State::refused, kAccept).has_value());
    EXPECT_EQ(store.writes, 0);
  }
}

TEST(IntakeStoreReads, ListingsAndTenants) {
  TempDir temp;
  CountingStore store(temp.path());
  // Two in the same second: the id breaks the tie, descending in listings, ascending in an arrival.
  const IntakeItem first = stored(store, "local", "ar_1", "2024-03-05T14:07:09Z");
  const IntakeItem second = stored(store, "local", "ar_1", "2024-03-05T14:07:09Z");
  const IntakeItem older = stored(store, "local", "ar_1", "2024-03-05T14:07:08Z");
  const IntakeItem other_arrival = stored(store, "local", "ar_2", "2024-03-05T14:07:10Z");
  const IntakeItem other_tenant = stored(store, "firm-b", "ar_1", "2024-03-05T14:07:11Z");
  // The ids are not known beforehand, so the tied pair is sorted here. minmax returns references
  // to the ids of `first` and `second`, which both live to the end of the test.
  const auto [low, high] = std::minmax(first.item_id, second.item_id);
  const auto ids = [](const std::vector<IntakeItem>& items) {
    std::vector<std::string> out;
    for (const IntakeItem& item : items) out.push_back(item.item_id);
    return out;
  };
  // Newest first across tenants: seconds 11, 10, 09, 09, 08, with the higher id leading in the
  // tie. The tenant listing drops the firm-b item at 11. The arrival listing also drops ar_2 at 10
  // and turns the rest round to 08, 09, 09.
  EXPECT_EQ(ids(store.all_items()),
            (std::vector<std::string>{other_tenant.item_id, other_arrival.item_id, high, low, older.item_id}));
  EXPECT_EQ(ids(store.items("local")), (std::vector<std::string>{other_arrival.item_id, high, low, older.item_id}));
  EXPECT_EQ(ids(store.arrival("local", "ar_1")), (std::vector<std::string>{older.item_id, low, high}));

  EXPECT_FALSE(store.get("local", other_tenant.item_id).has_value());
  EXPECT_EQ(store.get("firm-b", other_tenant.item_id)->tenant, "firm-b");
  const int writes = store.writes;
  EXPECT_FALSE(store.claim("local", other_tenant.item_id).has_value());
  EXPECT_FALSE(store.transition("local", other_tenant.item_id, {State::received}, State::refused, kAccept));
  EXPECT_EQ(store.writes, writes);
  EXPECT_EQ(store.get("firm-b", other_tenant.item_id)->state, "received");

  // A root removed after start lists as empty and moves nothing.
  fs::remove_all(store.root());
  EXPECT_TRUE(store.all_items().empty());
  EXPECT_FALSE(store.get("local", first.item_id).has_value());
  EXPECT_FALSE(store.claim("local", first.item_id).has_value());
  EXPECT_FALSE(store.transition("local", first.item_id, {State::received}, State::refused, kAccept));
  EXPECT_TRUE(store.claim_arrival("local", "ar_1").empty());
}

// Listings remember the records they read: whatever changes a record afterwards, by
// the store or behind its back, the next read gives the record as it now stands.
TEST(IntakeStoreReads, ARecordChangedAfterItWasListedReadsAsItNowStands) {
  const auto age = [](const fs::path& record, std::chrono::seconds by) {
    fs::last_write_time(record, fs::last_write_time(record) - by);
  };
  const struct Case {
    const char* why;
    // Changes the record of `item` at `record`; the name the item then reads with, none when gone.
    std::function<void(LocalIntakeStore& store, IntakeItem& item, const fs::path& record)> change;
    std::optional<std::string> name;
  } cases[] = {
      {"rewritten by the store",
       [](LocalIntakeStore& store, IntakeItem& item, const fs::path&) {
         item.name = "b.pdf";
         store.update(item);
       },
       "b.pdf"},
      // The same length, the same file: only its time tells it changed.
      {"rewritten in place by another process",
       [](LocalIntakeStore&, IntakeItem& item, const fs::path& record) {
         item.name = "b.pdf";
         // Opening with both in and out overwrites without truncating, where an ofstream would
         // empty the file first. The new text covers the old exactly, as `a.pdf` becomes `b.pdf`,
         // so no old tail is left to spoil the JSON.
         std::fstream(record, std::ios::in | std::ios::out | std::ios::binary) << item_text(item);
       },
       "b.pdf"},
      {"damaged", [](LocalIntakeStore&, IntakeItem&, const fs::path& record) { std::ofstream(record) << "{"; },
       std::nullopt},
      {"removed with its folder",
       [](LocalIntakeStore&, IntakeItem&, const fs::path& record) { fs::remove_all(record.parent_path()); },
       std::nullopt},
  };
  for (const Case& c : cases) {
    // A record read moments after it was written, and one read long after.
    for (const auto written_ago : {std::chrono::seconds(0), std::chrono::seconds(3600)}) {
      SCOPED_TRACE(std::string(c.why) + (written_ago.count() > 0 ? ", an hour old" : ", just written"));
      TempDir temp;
      LocalIntakeStore store(temp.path());
      IntakeItem item = stored(store);
      const fs::path record = store.root() / item.item_id / "item.json";
      // With zero seconds the later rewrite may fall in the same tick of the file clock as this
      // write, so equal times do not prove that a record is unchanged. With 3600 the rewrite's
      // time is about an hour past the one seen here.
      age(record, written_ago);
      // These two reads belong to the setup: they give the store the chance to remember the record
      // under its old name. Without them, the reads after the change would have nothing stale to
      // return.
      ASSERT_EQ(store.all_items().size(), 1u);
      ASSERT_EQ(store.read(item.item_id)->name, "a.pdf");
      c.change(store, item, record);
      const auto listed = store.all_items();
      const auto read = store.get("local", item.item_id);
      // No expected name means the record is gone or unreadable. Both ways of reading must then
      // come back empty instead of repeating a remembered item.
      if (!c.name) {
        EXPECT_TRUE(listed.empty());
        EXPECT_FALSE(read.has_value());
        continue;
      }
      ASSERT_EQ(listed.size(), 1u);
      EXPECT_EQ(listed[0].name, *c.name);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->name, *c.name);
    }
  }
}

TEST(IntakeStoreMoves, ClaimsAndTransitionsTestTheStoredState) {
  TempDir temp;
  CountingStore store(temp.path());
  const IntakeItem item = stored(store);
  const auto claimed = store.claim("local", item.item_id);
  ASSERT_TRUE(claimed.has_value());
  EXPECT_EQ(claimed->state, "processing");
  EXPECT_TRUE(claimed->claimed_at.has_value());
  EXPECT_EQ(store.get("local", item.item_id), claimed);
  const int writes = store.writes;
  EXPECT_FALSE(store.claim("local", item.item_id).has_value());  // already processing
  EXPECT_FALSE(store.claim("local", item.item_id, {State::not_identified, State::dispatched}).has_value());
  EXPECT_EQ(store.writes, writes);

  IntakeItem refused = *claimed;
  refused.state = "refused";
  refused.refusal = "scan_unavailable";
  store.update(refused);
  const std::string before = record_of(store, item);
  // A change that alters the item and answers false: nothing stored.
  bool called = false;
  // The callback's answer decides whether its alterations are stored. `called` shows that the
  // state test passed and the callback ran, so the unchanged bytes on disk are due to the false
  // answer alone.
  EXPECT_FALSE(store.transition("local", item.item_id, {State::refused}, State::received, [&](IntakeItem& stored) {
    called = true;
    stored.refusal = std::nullopt;
    stored.name = "changed.pdf";
    return false;
  }));
  EXPECT_TRUE(called);
  EXPECT_EQ(record_of(store, item), before);
  // The retry: the change clears a retryable refusal.
  const auto retry = [](IntakeItem& stored) {
    if (!stored.refusal || !is_retryable(*stored.refusal)) return false;
    stored.refusal = std::nullopt;
    return true;
  };
  const auto back = store.transition("local", item.item_id, {State::refused}, State::received, retry);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->state, "received");
  EXPECT_FALSE(back->refusal.has_value());
  EXPECT_EQ(back->claimed_at, claimed->claimed_at);  // untouched by a transition
  // A second click finds it received: `change` is not called.
  called = false;
  EXPECT_FALSE(store.transition("local", item.item_id, {State::refused}, State::received, [&](IntakeItem&) {
    called = true;
    return true;
  }));
  EXPECT_FALSE(called);
}

TEST(IntakeStoreMoves, TwentyThreadsClaimOneItem) {
  TempDir temp;
  CountingStore store(temp.path());
  const IntakeItem item = stored(store);
  const int before = store.writes;
  std::atomic<int> winners = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 20; ++i) {
    // The threads use the store and the counter by reference, so they must be joined before either
    // leaves scope and before the counts are read. One winner and one write show that the nineteen
    // losers neither got the item nor touched its record.
    threads.emplace_back([&] {
      if (store.claim("local", item.item_id)) ++winners;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(winners, 1);
  EXPECT_EQ(store.writes - before, 1);
}

TEST(IntakeStoreMoves, ClaimingAnArrivalTakesItsReceivedItemsOnce) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  // The later time is added first, so the order of the result, older before newer, has to come
  // from `received_at` and not from the order of adding.
  const IntakeItem newer = stored(store, "local", "ar_1", "2024-03-05T14:07:10Z");
  const IntakeItem older = stored(store, "local", "ar_1", "2024-03-05T14:07:09Z");
  store.add(NewItem{.tenant = "local", .owner = "local", .arrival_id = "ar_1"},
            Offered{.name = "a.zip", .stream = testing::pieces_stream({kPdf})}, DEFAULT_MAX_FILE, BASE_KINDS);
  // This item is quarantined, and the one before it is refused for its .zip name although its
  // bytes are a PDF. Neither is in the received state, so of the four items in ar_1 the claim
  // takes two.
  store.add(NewItem{.tenant = "local", .owner = "local", .arrival_id = "ar_1"},
            Offered{.name = "b.pdf", .stream = testing::pieces_stream({kPdf})}, DEFAULT_MAX_FILE, BASE_KINDS,
            AddOptions{.quarantine = "not_scanned"});
  stored(store, "local", "ar_2");
  const std::vector<IntakeItem> first = store.claim_arrival("local", "ar_1");
  ASSERT_EQ(first.size(), 2U);
  EXPECT_EQ(first[0].item_id, older.item_id);
  EXPECT_EQ(first[1].item_id, newer.item_id);
  for (const IntakeItem& item : first) {
    EXPECT_EQ(item.state, "processing");
    EXPECT_TRUE(item.claimed_at.has_value());
    EXPECT_EQ(store.get("local", item.item_id), item);
  }
  // The first claim left nothing received in ar_1, so a repeat hands out no item twice. The second
  // call is empty for another reason: the one item in ar_2 belongs to local, not to firm-b.
  EXPECT_TRUE(store.claim_arrival("local", "ar_1").empty());
  EXPECT_TRUE(store.claim_arrival("firm-b", "ar_2").empty());
}

TEST(IntakeStoreFiles, FilePathAndDelete) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  IntakeItem item = stored(store);
  const fs::path folder = store.root() / item.item_id;
  fs::create_directory(folder / "sub");
  // A real file beside the item's folder, so that `../outside.pdf` names something that exists.
  // Such a path has to be refused for leaving the folder, not for being missing.
  std::ofstream(temp.path() / "outside.pdf") << "x";
  EXPECT_EQ(store.file_path(item), folder / "file.pdf");
  EXPECT_EQ(store.file_path(item, "item.json"), folder / "item.json");
  const struct Case {
    const char* why;
    std::optional<std::string_view> name;
  } cases[] = {
      {"climbing out", "../outside.pdf"},
      {"the store's root", ".."},
      {"a sub-folder", "sub"},
      {"inside a sub-folder", "sub/../../outside.pdf"},
      {"a missing file", "file.png"},
  };
  for (const Case& c : cases) EXPECT_FALSE(store.file_path(item, c.name).has_value()) << c.why;
  IntakeItem no_bytes = item;
  // Without a stored name there is no default to fall back on, even though file.pdf is still in
  // the folder. The removal below tests the reverse, a name whose file is gone, and the answer is
  // again nothing.
  no_bytes.stored_name = std::nullopt;
  EXPECT_FALSE(store.file_path(no_bytes).has_value());
  fs::remove(folder / "file.pdf");
  EXPECT_FALSE(store.file_path(item).has_value());

  EXPECT_FALSE(store.remove("not an id"));
  EXPECT_TRUE(store.remove(item.item_id));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(store.remove(item.item_id));
}

TEST(IntakeStoreLinks, WhatTheWorkspaceReads) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  IntakeItem linked = stored(store, "local", "ar_1", "2024-03-05T14:07:10Z");
  linked.client_id = "cl_00000000000000ab";
  linked.duplicates = {Json::object({{"kind", "same_bytes"}}), Json::object({{"kind", "same_document"}})};
  // The link takes its target, run_id and file_id from the last attempt, here n = 2: documents, r2
  // and document_3, not runs, r1 and document_1.
  linked.attempts = {
      Attempt{.n = 1, .route = "statement", .kind = std::nullopt, .source = "engine", .at = "t", .target = "runs",
              .run_id = "r1", .file_id = "document_1"},
      Attempt{.n = 2, .route = "document", .kind = "invoice", .source = "person", .at = "t", .target = "documents",
              .run_id = "r2", .file_id = "document_3"},
  };
  store.update(linked);
  // Received one second earlier, so it comes after the linked item. With no client, duplicates or
  // attempts it yields a default IntakeLink. The firm-b item added next must not give a third
  // entry.
  stored(store, "local", "ar_1", "2024-03-05T14:07:09Z");
  stored(store, "firm-b");
  EXPECT_EQ(intake_links(store, "local"),
            (std::vector<IntakeLink>{IntakeLink{.client_id = "cl_00000000000000ab",
                                                .duplicates = 2,
                                                .target = "documents",
                                                .run_id = "r2",
                                                .file_id = "document_3"},
                                     IntakeLink{}}));
}

}  // namespace
}  // namespace cw::intake
