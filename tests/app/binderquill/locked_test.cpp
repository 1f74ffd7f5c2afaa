/*
 * Checks how the set of locked months is read through the workspace, and that a failed read
 * becomes a 409 instead of an empty set, which would pass for "nothing is locked".
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/binderquill/constants.h"
#include "app/service/http_error.h"
#include "app/workspace/workspace.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/app/binderquill/workspace_double.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

int refused_status(const binderquill::Binderquill& books, const std::string& client) {
  try {
    (void)books.locked("local", client);
  } catch (const ApiError& error) {
    // The sentence is checked here, so the tests need to compare only the status.
    EXPECT_EQ(error.detail(), std::string(binderquill::UNAVAILABLE));
    return error.status();
  }
  return 0;
}

TEST_F(BooksTest, LocksCannotBeCheckedWithoutAWorkspace) {
  testing::RootCapture capture;
  EXPECT_EQ(refused_status(books_, client_), 409);
  // Having no workspace is refused without a log line, unlike a workspace that fails.
  EXPECT_TRUE(capture.tails().empty());
}

TEST_F(BooksTest, AFailingWorkspaceRefusesWithOneWarning) {
  books_.workspace = std::make_shared<WorkspaceDouble>();
  testing::RootCapture capture;
  EXPECT_EQ(refused_status(books_, client_), 409);
  EXPECT_EQ(capture.tails(),
            (std::vector<std::string>{"WARNING cobblewhistle.books books_lock_unchecked exception=IoError"}));
}

TEST_F(BooksTest, LockedMonthsComeFromTheWorkspace) {
  workspace::Workspace store(runs_, batches_, clients_);
  books_.workspace = binderquill::over_workspace(store);
  EXPECT_TRUE(books_.locked("local", client_).empty());
  // The lock is set after an empty answer was already given, so the next call has to read afresh.
  store.update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  EXPECT_EQ(books_.locked("local", client_), (std::set<std::string>{"2026-03"}));
  // A damaged state file is no proof that nothing is locked.
  put_bytes(clients_.client_path("local", client_) / "workspace.json", "{");
  // March was locked a moment ago; an empty set here would silently drop that lock.
  EXPECT_EQ(refused_status(books_, client_), 409);
}

}  // namespace
}  // namespace cw::binderquill_test
