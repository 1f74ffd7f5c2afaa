/*
 * Follows a change to one document through to the duplicate flags of its partners, and checks that
 * it is refused when a partner in a locked month would gain or lose a flag. Two invoices with the
 * same number and total flag each other, and choosing a supplier for one can end the pair. The
 * fixture attaches the workspace and locks March before any batch is stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/workspace/workspace.h"
#include "tests/app/binderquill/books_batches.h"

namespace cw::binderquill_test {
namespace {

using Refusal = std::pair<int, std::string>;
const Refusal kAllowed{0, ""};
const Refusal kLocked{409, std::string(binderquill::LOCKED)};
const Refusal kUnavailable{409, std::string(binderquill::UNAVAILABLE)};

// March is locked for the client; documents print dates in March or April.
class LockedChangesTest : public BatchesTest {
 protected:
  LockedChangesTest() {
    books_.workspace = binderquill::over_workspace(store_);
    store_.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
    add_supplier("sp_aaaaaaaaaaaa", "Maple Hardware");
    add_supplier("sp_bbbbbbbbbbbb", "Birch Lumber");
  }

  Refusal choose(const RunMeta& meta, const std::string& supplier_id) {
    return refusal([&] {
      (void)books_.choose_supplier(kLocal, meta, Json{{"document_ref", "document_1"}, {"supplier_id", supplier_id}});
    });
  }

  // Built from the stores of the base class, which exist before it and outlive it, and ready
  // before the constructor body attaches it to books_.
  workspace::Workspace store_{runs_, batches_, clients_};
};

TEST_F(LockedChangesTest, AChoiceThatTakesAFlagFromALockedPartnerIsRefused) {
  const RunMeta march = put({invoice({.date = "2026-03-10"})}, client_);
  const RunMeta april = put({invoice({})}, client_);
  ASSERT_EQ(summary(state_of(march)), "open client:same_number_and_total/1 open=1 settled=-");
  const std::string before = file_bytes(suppliers_path());
  // The change is made to the April invoice, yet it would take the flag from the March one, so the
  // partner's month decides.
  EXPECT_EQ(choose(april, "sp_bbbbbbbbbbbb"), kLocked);  // the suppliers now differ
  EXPECT_EQ(file_bytes(suppliers_path()), before);
  EXPECT_EQ(choose(april, "sp_aaaaaaaaaaaa"), kAllowed);  // the same supplier, now by a person
}

TEST_F(LockedChangesTest, AChangeOfAFlagsSentenceAloneIsAllowed) {
  const RunMeta march = put({invoice({.date = "2026-03-10"})}, client_);
  const RunMeta april = put({invoice({.supplier = "Unknown Shop"})}, client_);
  ASSERT_EQ(summary(state_of(march)), "open client:same_number_and_total/1* open=1 settled=-");
  // The star in the summary goes while the flag, its single partner and the open count stay, so
  // the locked document keeps the same flag.
  EXPECT_EQ(choose(april, "sp_aaaaaaaaaaaa"), kAllowed);  // compared now, with the same partner
  EXPECT_EQ(summary(state_of(march)), "open client:same_number_and_total/1 open=1 settled=-");
}

TEST_F(LockedChangesTest, AJoiningBatchThatWouldFlagALockedDocumentIsRefused) {
  put({invoice({.date = "2026-03-10"})}, client_);
  const RunMeta joining = put({invoice({})}, std::nullopt);
  // The same book stands for before and after, so the joining batch is the only thing that can
  // cause a refusal.
  const binderquill::SupplierBook book = books_.book("local", client_);
  const std::pair<RunMeta, Json> pair{joining, *batches_.result(joining)};
  EXPECT_EQ(refusal([&] { books_.refuse_locked_changes(kLocal, client_, book, book, &pair); }), kLocked);
  // The same batch once it is the client's changes nothing.
  batches_.save_extra(joining, "client", dumps(Json{{"client_id", client_}}));
  EXPECT_EQ(refusal([&] { books_.refuse_locked_changes(kLocal, client_, book, book, &pair); }), kAllowed);
}

TEST_F(LockedChangesTest, ALockedDocumentWithoutADateNeverRefuses) {
  const RunMeta undated = put({invoice({.date = std::nullopt})}, client_);
  const RunMeta april = put({invoice({})}, client_);
  ASSERT_EQ(summary(state_of(undated)), "open client:same_number_and_total/1 open=1 settled=-");
  // This is the choice refused in the first test; here the partner has no month that could be
  // locked, and its flag really goes.
  EXPECT_EQ(choose(april, "sp_bbbbbbbbbbbb"), kAllowed);
  EXPECT_EQ(summary(state_of(undated)), "none open=0 settled=-");
}

TEST_F(LockedChangesTest, LocksThatCannotBeReadRefuseEveryChange) {
  const RunMeta april = put({invoice({})}, client_);
  const binderquill::SupplierBook book = books_.book("local", client_);
  const std::string before = file_bytes(suppliers_path());
  books_.workspace = nullptr;
  // Nothing differs between the two books, so this refusal comes from the locks alone.
  EXPECT_EQ(refusal([&] { books_.refuse_locked_changes(kLocal, client_, book, book); }), kUnavailable);
  EXPECT_EQ(choose(april, "sp_aaaaaaaaaaaa"), kUnavailable);
  books_.workspace = std::make_shared<WorkspaceDouble>();
  EXPECT_EQ(refusal([&] { books_.refuse_locked_changes(kLocal, client_, book, book); }), kUnavailable);
  EXPECT_EQ(choose(april, "sp_aaaaaaaaaaaa"), kUnavailable);
  EXPECT_EQ(file_bytes(suppliers_path()), before);
}

TEST_F(LockedChangesTest, AClientWithoutLockedMonthsAllowsEveryChange) {
  // The entry for March stays with its lock set to false, so an entry alone does not lock a month.
  store_.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = false; });
  put({invoice({.date = "2026-03-10"})}, client_);
  EXPECT_EQ(choose(put({invoice({})}, client_), "sp_bbbbbbbbbbbb"), kAllowed);
}

}  // namespace
}  // namespace cw::binderquill_test
