// The desktop service assembles its inbox: an arrival submitted through the intake's
// own seam is read on the intake worker and its items end in a state of their own.
#include <gtest/gtest.h>

#include "app/intake/store.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

// Both sides of the inbox are exercised on one started service: the intake object, whose submit
// hands an arrival to a worker, and the workspace, which lists entries tenant by tenant. They meet
// in the service's single intake store, so a record written there directly is visible through
// either. In the worker's case the item is stored first and its arrival submitted afterwards; the
// result is then found by polling the store.
class IntakeAssembly : public ServiceFixture {
 protected:
  void SetUp() override { start(); }
};

TEST_F(IntakeAssembly, AnArrivalSubmittedThroughTheIntakeIsProcessed) {
  const intake::Intake* inbox = service_->intake();
  ASSERT_NE(inbox, nullptr);
  EXPECT_EQ(inbox->store.get(), &service_->intake_store());
  EXPECT_TRUE(inbox->duplicate_key);
  // Made before the item, because the stored record and the later submit must name the same
  // arrival.
  const std::string arrival = intake::new_arrival_id();
  // 209 bytes in all: a 9-byte PDF header line and 200 filler bytes. Shared ownership keeps the
  // buffer alive in the closure and lets copies of it drain the same bytes.
  auto bytes = std::make_shared<std::string>("%PDF-1.7\n" + std::string(200, 'p'));
  const intake::IntakeItem item =
      service_->intake_store().add(intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = arrival},
                                   intake::Offered{.name = "unknown.pdf",
                                                   .stream =
                                                       [bytes](std::size_t max_bytes) {
                                                         // Hands out at most max_bytes and drops what was
                                                         // handed out, so an empty piece marks the end. Asked
                                                         // for 100 at a time, it gives 100, 100, 9 and then
                                                         // nothing.
                                                         std::string piece = bytes->substr(0, max_bytes);
                                                         bytes->erase(0, piece.size());
                                                         return piece;
                                                       }},
                                   intake::DEFAULT_MAX_FILE, intake::BASE_KINDS);
  inbox->submit("local", arrival);
  // A steady clock keeps the 60-second bound true even if the system time is changed while the
  // test waits.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::optional<intake::IntakeItem> after;
  do {
    after = service_->intake_store().read(item.item_id);
    // Received and processing are the states an item passes through; anything else ends the wait.
    // A record that cannot be read yet counts as not finished.
    if (after && !after->is(intake::State::received) && !after->is(intake::State::processing)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  // After a timeout this can still hold an unfinished item, which the state check below then
  // reports.
  ASSERT_TRUE(after);
  // A PDF that is no statement and no document waits for a person's choice, keyed and decided.
  EXPECT_EQ(after->state, "not_identified");
  ASSERT_TRUE(after->decision);
  EXPECT_EQ((*after->decision)["source"], "engine");
  EXPECT_TRUE(after->content_key);
}

// The workspace reads the same inbox: a batch the intake made finds its client.
TEST_F(IntakeAssembly, TheWorkspaceReadsTheInboxsItems) {
  ASSERT_NE(service_->workspace().intake, nullptr);
  EXPECT_TRUE(service_->workspace().intake->items("local").empty());
  // Takes a name and a refusal reason but no stream, so the test gets a stored record without
  // supplying bytes. The fields set next turn it into a dispatched one.
  intake::IntakeItem item = service_->intake_store().add_refused(
      intake::NewItem{.tenant = "local",
                      .owner = "local",
                      .arrival_id = intake::new_arrival_id(),
                      .client_id = "cl_0123456789abcdef"},
      "invoice.pdf", "empty_file");
  item.state = "dispatched";
  item.duplicates = {Json{{"item_id", "other"}}};
  item.attempts.push_back(intake::Attempt{.n = 1,
                                          .route = "document",
                                          .kind = "invoice",
                                          .source = "engine",
                                          .at = "2026-03-14T10:00:00Z",
                                          .target = "documents",
                                          .run_id = "20260314100000-0a1b2c3d",
                                          .file_id = "document_2"});
  // The changes above live in this copy alone until they are written back here.
  service_->intake_store().update(item);
  const std::vector<workspace::IntakeEntry> entries = service_->workspace().intake->items("local");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].client_id, "cl_0123456789abcdef");
  // The entry carries the number of duplicates, one here, rather than the list itself.
  EXPECT_EQ(entries[0].duplicates, 1);
  ASSERT_TRUE(entries[0].latest);
  EXPECT_EQ(entries[0].latest->target, "documents");
  EXPECT_EQ(entries[0].latest->run_id, "20260314100000-0a1b2c3d");
  EXPECT_EQ(entries[0].latest->file_id, "document_2");
  // The same call for another tenant must come back empty although the store holds an item.
  EXPECT_TRUE(service_->workspace().intake->items("another-firm").empty());
}

}  // namespace
}  // namespace cw::service_test
