/*
 * Checks when a change to documents of a batch is refused because a month of its client is locked.
 * A helper turns each call of refuse_locked_batch into a status and sentence, so every check
 * compares one pair. The workspace has to be put on books_ before the call, since having none is
 * itself a case with its own refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/binderquill/constants.h"
#include "app/service/http_error.h"
#include "app/workspace/workspace.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/app/binderquill/workspace_double.h"

namespace cw::binderquill_test {
namespace {

const Principal kWho{.id = "local"};

// A batch of three documents printed in March, in April and without a date.
const Json kWire = parse_json(R"({"documents": [
  {"document_ref": "document_1", "records": [{"values": [{"name": "date", "value": "2026-03-14"}]}]},
  {"document_ref": "document_2", "records": [{"values": [{"name": "date", "value": "2026-04-02"}]}]},
  {"document_ref": "document_3", "records": []}]})");

class LockedBatchTest : public BooksTest {
 protected:
  RunMeta batch(const std::optional<std::string>& client) {
    const Upload uploads[] = {testing::upload_of("a.pdf", "%PDF-1.7\n")};
    RunMeta meta = batches_.create("local", uploads, 1 << 20, 1 << 20);
    if (client) batches_.save_extra(meta, "client", "{\"client_id\": \"" + *client + "\"}");
    return meta;
  }

  // The status and sentence of the refusal; 0 when the change may go ahead.
  std::pair<int, std::string> guard(const RunMeta& meta, std::vector<std::string> refs, const Json& wire = kWire) {
    try {
      books_.refuse_locked_batch(kWho, meta, wire, refs);
    } catch (const ApiError& error) {
      // An error without a sentence gives an empty string, and the status still sets it apart from
      // an allowed change.
      return {error.status(), error.detail().value_or("")};
    }
    return {0, ""};
  }
};

TEST_F(LockedBatchTest, NamedDocumentsOfLockedMonthsAreRefused) {
  workspace::Workspace store(runs_, batches_, clients_);
  books_.workspace = binderquill::over_workspace(store);
  store.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  const RunMeta meta = batch(client_);
  const std::pair<int, std::string> allowed{0, ""};
  const std::pair<int, std::string> locked{409, std::string(binderquill::LOCKED)};
  EXPECT_EQ(guard(meta, {"document_1"}), locked);
  // One locked document refuses the whole list wherever it stands: document_2 in April passes
  // alone, but not with document_1 behind it.
  EXPECT_EQ(guard(meta, {"document_2", "document_1"}), locked);
  EXPECT_EQ(guard(meta, {"document_2"}), allowed);   // another month of the same batch
  EXPECT_EQ(guard(meta, {"document_3"}), allowed);   // no printed date
  EXPECT_EQ(guard(meta, {"document_9"}), allowed);   // names no document
  EXPECT_EQ(guard(meta, {"document_1"}, Json::object()), allowed);  // an unfinished batch
}

TEST_F(LockedBatchTest, TheLocksAreAskedEvenWithoutADate) {
  const RunMeta meta = batch(client_);
  const std::pair<int, std::string> unavailable{409, std::string(binderquill::UNAVAILABLE)};
  // No month can be looked up for this document, so the 409 shows that unreadable locks refuse
  // before dates matter.
  EXPECT_EQ(guard(meta, {"document_3"}), unavailable);  // no workspace
  books_.workspace = std::make_shared<WorkspaceDouble>();
  EXPECT_EQ(guard(meta, {"document_3"}), unavailable);  // a failing one
}

TEST_F(LockedBatchTest, ABatchWithoutAClientIsNeverRefused) {
  books_.workspace = std::make_shared<WorkspaceDouble>();
  // The failing workspace gives 409 when it is asked, so a 0 here shows that it was not.
  EXPECT_EQ(guard(batch(std::nullopt), {"document_1"}), (std::pair<int, std::string>{0, ""}));
}

}  // namespace
}  // namespace cw::binderquill_test
