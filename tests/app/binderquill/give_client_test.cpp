/*
 * Checks when a batch without a client may be given to one. The fixture ties books_ to a workspace
 * in which March 2026 is locked, and the tests compare the refusal, then the client stored with
 * the batch.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/binderquill/routes.h"
#include "app/workspace/workspace.h"
#include "tests/app/binderquill/books_batches.h"

namespace cw::binderquill_test {
namespace {

using Refusal = std::pair<int, std::string>;

// March is locked for the client; a batch printed in April joins it.
class GiveClientTest : public BatchesTest {
 protected:
  GiveClientTest() {
    books_.workspace = binderquill::over_workspace(store_);
    store_.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  }
  // A pair of 0 and empty text means that nothing was refused.
  Refusal give(const RunMeta& meta) {
    return refusal([&] { (void)binderquill::give_client(books_, kLocal, meta, client_); });
  }

  workspace::Workspace store_{runs_, batches_, clients_};
};

TEST_F(GiveClientTest, ABatchThatWouldFlagALockedDocumentKeepsNoClient) {
  put({invoice({.date = "2026-03-10"})}, client_);
  // Same number and total as the March invoice: joining the client would put a flag on a document
  // of the locked month.
  const RunMeta same_invoice = put({invoice({})}, std::nullopt);
  EXPECT_EQ(give(same_invoice), (Refusal{409, std::string(binderquill::LOCKED)}));
  EXPECT_FALSE(batches_.extra(same_invoice, "client"));
  // With its own number it matches nothing in March, so the lock does not stand in the way.
  const RunMeta other_invoice = put({invoice({.number = "INV-200"})}, std::nullopt);
  EXPECT_EQ(give(other_invoice), (Refusal{0, ""}));
  EXPECT_EQ(*batches_.extra(other_invoice, "client"), (Json{{"client_id", client_}}));
}

TEST_F(GiveClientTest, AnUnreadableBookRefusesAFinishedBatchOnly) {
  put_bytes(suppliers_path(), "{not json");
  EXPECT_EQ(give(put({invoice({})}, std::nullopt)), (Refusal{409, std::string(binderquill::UNREADABLE)}));
  // The suppliers file is still unreadable, but a queued batch is accepted all the same.
  EXPECT_EQ(give(put({invoice({})}, std::nullopt, "queued")), (Refusal{0, ""}));
}

}  // namespace
}  // namespace cw::binderquill_test
