/*
 * Settles, changes and reopens the duplicate flags of one document, and checks the state settle
 * returns, the books.json it leaves in the batch folder and the line it logs. Batches come from
 * the fixture's put, and state_of reads the state back as a later view would. The refusal table
 * turns on the workspace given to books_, because the month locks are read through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/workspace/workspace.h"
#include "tests/app/binderquill/books_batches.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

using Refusal = std::pair<int, std::string>;

const Json kDuplicate{{"document_ref", "document_1"}, {"outcome", "duplicate"}};
const Json kNotDuplicate{{"document_ref", "document_1"}, {"outcome", "not_duplicate"}};
// A JSON null as the body takes a settlement back.
const Json kReopen = nullptr;

class SettleTest : public BatchesTest {
 protected:
  // One document with two photo-and-native flags, one without any.
  RunMeta flagged(const std::optional<std::string>& client) {
    // The flags sit on document_1 alone. document_2 carries none, which the refusal for a document
    // without a flag relies on. document_3 is named as a partner though the batch holds no such
    // document.
    return put({invoice({.pairs = {wire::duplicate_pair({"document_2"}), wire::duplicate_pair({"document_3"})}}),
                invoice({.ref = "document_2", .number = "B-1"})},
               client);
  }
  fs::path books_file(const RunMeta& meta) const { return *batches_.run_dir(meta.run_id) / "books.json"; }
  Json settle(const RunMeta& meta, const Json& body, const std::string& ref = "document_1") {
    return books_.settle(kLocal, meta, body, ref);
  }
};

TEST_F(SettleTest, ASettlementCoversTheFlagsOfThatMoment) {
  const RunMeta meta = flagged(client_);
  const Json open = state_of(meta);
  const Json ids = open["open_flags"];
  ASSERT_EQ(ids.size(), 2u);

  const Json duplicate = settle(meta, kDuplicate);
  EXPECT_EQ(summary(duplicate), "duplicate batch:photo_and_native/1 batch:photo_and_native/1 open=0 settled=duplicate");
  EXPECT_EQ(duplicate["open"], false);
  EXPECT_EQ(duplicate["blocks_publishing"], true);
  // The settlement keeps the ids of the flags open when it was made; the same two ids are open
  // again after the reopen below.
  EXPECT_EQ(duplicate["settled"]["flags"], ids);
  EXPECT_EQ(duplicate["settled"]["by"], "local");
  // 25 characters is a time to the second with its offset, such as 2026-03-14T09:30:00+00:00: 10
  // for the day, 1 for the T, 8 for the time, 6 for the offset.
  EXPECT_EQ(duplicate["settled"]["at"].get<std::string>().size(), 25u);
  EXPECT_EQ(state_of(meta), duplicate);  // what the next view shows

  // No reopen is needed in between: the second outcome replaces the first.
  const Json lifted = settle(meta, kNotDuplicate);
  EXPECT_EQ(lifted["state"], "not_duplicate");
  EXPECT_EQ(lifted["blocks_publishing"], false);
  EXPECT_EQ(parse_json(file_bytes(books_file(meta)))["duplicates"]["document_1"]["outcome"], "not_duplicate");

  const Json reopened = settle(meta, kReopen);
  EXPECT_EQ(reopened["state"], "open");
  EXPECT_EQ(reopened["open_flags"], ids);
  EXPECT_EQ(reopened["settled"], nullptr);
}

TEST_F(SettleTest, AReopenOfANeverSettledDocumentStillWritesTheFile) {
  const RunMeta meta = flagged(client_);
  testing::RootCapture capture;
  EXPECT_EQ(settle(meta, kReopen)["state"], "open");
  EXPECT_EQ(file_bytes(books_file(meta)), "{\"duplicates\": {}}");
  std::vector<std::string> settled;
  for (const std::string& line : capture.tails())
    if (line.find("duplicate_settled") != std::string::npos) settled.push_back(line);
  EXPECT_EQ(settled, (std::vector<std::string>{"INFO cobblewhistle.books duplicate_settled outcome=reopened"}));
}

TEST_F(SettleTest, TheOtherKeysOfTheBooksFileStay) {
  const RunMeta meta = flagged(client_);
  const std::string others =
      R"("split": {"document_9": {"batch_id": "x", "after_pages": [2], "by": "local", "at": "t"}}, )"
      R"("merged": {"document_8": {"batch_id": "y", "with": ["document_8"], "by": "local", "at": "t"}}, )"
      R"("derived_from": {"batch_id": "z", "document_ref": "document_1", "how": "split", "after_pages": [1]})";
  // The file exists before the settlement, so settle has to add its key to what is there. Writing
  // a fresh file would drop the split, merged and derived_from marks.
  batches_.save_extra(meta, "books", "{" + others + "}");
  (void)settle(meta, kDuplicate);
  const Json written = parse_json(file_bytes(books_file(meta)));
  const Json kept = parse_json("{" + others + "}");
  EXPECT_EQ(written["split"], kept["split"]);
  EXPECT_EQ(written["merged"], kept["merged"]);
  EXPECT_EQ(written["derived_from"], kept["derived_from"]);
  EXPECT_TRUE(written["duplicates"].contains("document_1"));
}

TEST_F(SettleTest, RefusalsInTheirOrderWriteNoSettlement) {
  workspace::Workspace store(runs_, batches_, clients_);
  const RunMeta processing = put({invoice({})}, client_, "processing");
  const RunMeta march = put({invoice({.date = "2026-03-10", .pairs = {wire::duplicate_pair({"document_2"})}})}, client_);
  const RunMeta april = flagged(client_);
  struct Case {
    std::string name;
    RunMeta meta;
    Json body;
    std::string ref;
    bool workspace;
    Refusal expected;
  };
  const Refusal no_document{404, "No such document in this batch."};
  const std::vector<Case> cases = {
      {"a batch still processing", processing, kDuplicate, "document_1", true, no_document},
      {"a ref of no document", april, kDuplicate, "document_7", true, no_document},
      {"a locked month", march, kDuplicate, "document_1", true, {409, std::string(binderquill::LOCKED)}},
      {"a reopen in a locked month", march, kReopen, "document_1", true, {409, std::string(binderquill::LOCKED)}},
      {"locks that cannot be read", april, kDuplicate, "document_1", false,
       {409, std::string(binderquill::UNAVAILABLE)}},
      {"a document without a flag", april, kDuplicate, "document_2", true,
       {409, "This document carries no duplicate flag to settle."}},
  };
  // march and april belong to the same client, so this one lock tells them apart by the date of
  // the invoice alone.
  store.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  for (const Case& each : cases) {
    // A null workspace means the locks cannot be read, and that is refused rather than taken as
    // unlocked.
    books_.workspace = each.workspace ? binderquill::over_workspace(store) : nullptr;
    EXPECT_EQ(refusal([&] { (void)settle(each.meta, each.body, each.ref); }), each.expected) << each.name;
    // put leaves no books.json for these batches, so finding none shows that the refusal came
    // before the write.
    EXPECT_FALSE(fs::exists(books_file(each.meta))) << each.name;
  }
}

TEST_F(SettleTest, ABatchWithoutAClientIsSettledWithoutTheLocks) {
  // The same null workspace gets a batch with a client refused; without a client there are no
  // locks to ask for.
  books_.workspace = nullptr;
  const RunMeta meta = flagged(std::nullopt);
  EXPECT_EQ(settle(meta, kNotDuplicate)["state"], "not_duplicate");
}

}  // namespace
}  // namespace cw::binderquill_test
