/*
 * Checks how an export is reported to the workspace: which calls are made and in what order, when
 * nothing is recorded, and what happens when the workspace fails. The tests put a WorkspaceDouble
 * into books_ and read back what it noted, or capture the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/binderquill/books_fixture.h"
#include "tests/app/binderquill/workspace_double.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

const Principal kWho{.id = "local"};
// A plain value that these tests never store; exported receives nothing else about the batch.
const RunMeta kBatch{.run_id = "20260314092653-0a1b2c3d", .status = "done", .owner = "local"};

TEST_F(BooksTest, AnExportIsRecordedAfterTheBatchIsHarvested) {
  auto recording = std::make_shared<WorkspaceDouble>(/*broken=*/false);
  books_.workspace = recording;
  books_.exported(kWho, kBatch, {"document_2", "document_1"}, "csv");
  EXPECT_EQ(recording->calls, (std::vector<std::string>{"batch_link", "harvest_batch", "record_document_event"}));
  ASSERT_EQ(recording->events.size(), 1u);
  const readiness::Event& event = recording->events.front();
  EXPECT_EQ(event.kind, "export");
  EXPECT_EQ(event.fmt, "csv");
  EXPECT_EQ(event.by, "local");
  EXPECT_EQ(event.count, std::nullopt);
  // 19 characters of date and time plus 6 of offset, as in 2026-03-14T09:26:53-04:00. An ending in
  // Z would give 20.
  EXPECT_EQ(event.at.size(), 25u) << event.at;  // to the second, with its offset
  EXPECT_EQ(recording->refs.front(), (std::vector<std::string>{"document_2", "document_1"}));
}

TEST_F(BooksTest, AnExportRecordsNothingWithoutRefsOrWorkspace) {
  testing::RootCapture capture;
  books_.exported(kWho, kBatch, {"document_1"}, "csv");  // no workspace
  auto recording = std::make_shared<WorkspaceDouble>(/*broken=*/false);
  books_.workspace = recording;
  books_.exported(kWho, kBatch, {}, "csv");
  EXPECT_TRUE(recording->calls.empty());
  EXPECT_TRUE(capture.tails().empty());
}

TEST_F(BooksTest, AFailingWorkspaceNeverStopsAnExport) {
  // Made without an argument, the double fails. The IoError is caught inside exported and leaves
  // one warning that names the exception type.
  books_.workspace = std::make_shared<WorkspaceDouble>();
  testing::RootCapture capture;
  EXPECT_NO_THROW(books_.exported(kWho, kBatch, {"document_1"}, "xlsx"));
  EXPECT_EQ(capture.tails(),
            (std::vector<std::string>{"WARNING cobblewhistle.books document_export_event_failed exception=IoError"}));
}

}  // namespace
}  // namespace cw::binderquill_test
