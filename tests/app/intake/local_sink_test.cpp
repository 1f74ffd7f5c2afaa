/*
 * Feeds uploads straight into a LocalSink over two temporary stores, one for statement runs and
 * one for document batches. The sink makes a run in the matching store and then reports it to that
 * store's start callback, which here only notes the run id. The tests compare the files on disk
 * with those notes, so a run that was stored but not started, or started through the wrong
 * callback, shows up.
 */
#include "app/intake/local_sink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/store/store_test_support.h"

namespace cw::intake {
namespace {

using testing::TempDir;
using testing::upload_of;

// A file that can't be opened gives an empty string, so a missing file fails the comparison
// instead of throwing.
std::string text_of(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

class LocalSinkTest : public ::testing::Test {
 protected:
  // Only the client varies between tests; the item is built by hand and belongs to no intake
  // store.
  IntakeItem first_item(std::optional<std::string> client_id) const {
    IntakeItem item;
    item.tenant = "local";
    item.owner = "local";
    item.client_id = std::move(client_id);
    return item;
  }

  TempDir temp;
  std::shared_ptr<LocalRunStore> runs = std::make_shared<LocalRunStore>(temp.path() / "runs");
  std::shared_ptr<LocalRunStore> documents = std::make_shared<LocalRunStore>(temp.path() / "documents");
  std::vector<std::string> started_runs;
  std::vector<std::string> started_batches;
  // Declared last because members are initialised in order and the sink is built from both stores;
  // its callbacks write to the vectors above.
  LocalSink sink{runs,
                 documents,
                 [this](const RunMeta& meta) { started_runs.push_back(meta.run_id); },
                 [this](const RunMeta& meta) { started_batches.push_back(meta.run_id); },
                 /*max_file=*/1000,
                 /*max_run=*/1500};
};

TEST_F(LocalSinkTest, ARunRecordsTheFirstItemsClientOnly) {
  const std::vector<Upload> two = {upload_of("a.pdf", "one"), upload_of("b.pdf", "two")};
  const RunMeta without = sink.statements(first_item(std::nullopt), two);
  EXPECT_EQ(without.owner, "local");
  EXPECT_EQ(without.status, "queued");
  EXPECT_EQ(without.files.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(runs->root() / without.run_id / "client.json"));
  // An empty client id counts as no client, just like nullopt.
  const RunMeta empty_client = sink.statements(first_item(""), std::vector<Upload>{upload_of("a.pdf", "one")});
  EXPECT_FALSE(std::filesystem::exists(runs->root() / empty_client.run_id / "client.json"));

  const RunMeta with =
      sink.statements(first_item("cl_0123456789abcdef"), std::vector<Upload>{upload_of("a.pdf", "one")});
  // Compared as text, so the space after the colon is part of what is expected.
  EXPECT_EQ(text_of(runs->root() / with.run_id / "client.json"), R"({"client_id": "cl_0123456789abcdef"})");
  // Holds the three ids in call order, which also shows that each run was started exactly once.
  EXPECT_EQ(started_runs, (std::vector<std::string>{without.run_id, empty_client.run_id, with.run_id}));
  EXPECT_TRUE(started_batches.empty());
}

TEST_F(LocalSinkTest, ABatchIsLabelledIntakeAndRecordsNoClient) {
  const RunMeta batch =
      sink.documents(first_item("cl_0123456789abcdef"), std::vector<Upload>{upload_of("pd7a.pdf", "x")}, "pd7a");
  // The kind is the third argument passed to documents; the group is the same label whatever the
  // item says.
  EXPECT_EQ(text_of(documents->root() / batch.run_id / "request.json"), R"({"kind": "pd7a", "group": "intake"})");
  EXPECT_FALSE(std::filesystem::exists(documents->root() / batch.run_id / "client.json"));
  EXPECT_EQ(started_batches, std::vector<std::string>{batch.run_id});
  EXPECT_TRUE(started_runs.empty());
}

TEST_F(LocalSinkTest, AStoreRefusalPassesOnBeforeAnythingIsWrittenOrQueued) {
  // Each file is 900 bytes and passes the 1000-byte file limit, but together they make 1800, over
  // the 1500 for a run, so only the run limit can refuse them.
  const std::vector<Upload> over = {upload_of("a.pdf", std::string(900, 'a')),
                                    upload_of("b.pdf", std::string(900, 'b'))};
  try {
    (void)sink.statements(first_item("cl_0123456789abcdef"), over);
    ADD_FAILURE() << "a run over its limit was made";
  } catch (const StorageError& refusal) {
    EXPECT_STREQ(refusal.what(), "These files are larger than one run allows. Split them into two runs.");
  }
  // At 1001 bytes the file is one over the file limit yet below the run limit, so here the file
  // limit decides.
  EXPECT_THROW((void)sink.documents(first_item(std::nullopt),
                                    std::vector<Upload>{upload_of("a.pdf", std::string(1001, 'a'))}, "invoice"),
               StorageError);
  EXPECT_TRUE(runs->all_runs().empty());
  EXPECT_TRUE(documents->all_runs().empty());
  EXPECT_TRUE(started_runs.empty());
  EXPECT_TRUE(started_batches.empty());
}

}  // namespace
}  // namespace cw::intake
