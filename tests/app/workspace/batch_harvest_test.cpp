/*
 * Checks how a finished documents batch is filed as document records: under which client, with
 * which of its files, with how many duplicate flags, and when a repeated harvest writes. Each test
 * changes the batch's side files or the entries of a fake intake, harvests with a freshly worked
 * out link, and reads the result back through the client's document list and the client lookup.
 * The workspace holds a pointer to the fake, so changed entries count from the next harvest on. A
 * client named in the batch's own client.json goes before the intake, whose entries stand newest
 * first.
 */
#include "app/workspace/workspace.h"

#include <gtest/gtest.h>

#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace_test {
namespace {

using workspace::IntakeAttempt;
using workspace::IntakeEntry;

// Hands out whatever entries the test has set, for any owner, and counts how often it was asked.
class ListedIntake final : public workspace::IntakeSource {
 public:
  std::vector<IntakeEntry> items(std::string_view) const override {
    ++listed;
    return entries;
  }
  std::vector<IntakeEntry> entries;
  // Mutable because items() is const, yet has to count its calls.
  mutable int listed = 0;
};

// An intake item whose latest attempt sent one file into a documents batch. The file id is what
// ties the item to a single document of that batch.
IntakeEntry routed(std::optional<std::string> client, const std::string& batch, const std::string& file,
                   std::int64_t duplicates = 0) {
  return IntakeEntry{.client_id = std::move(client),
                     .duplicates = duplicates,
                     .latest = IntakeAttempt{.target = "documents", .run_id = batch, .file_id = file}};
}

// A documents result of two dated invoices, as the document reader writes it.
std::string two_documents() {
  // The inner duplicates list stays empty, so the flags the tests see come from the intake or from
  // the batch's duplicates file, not from the result.
  const auto document = [](const char* ref, const char* date) {
    return Json{{"document_ref", ref},
                {"kind", "invoice"},
                {"disposition", "PASS"},
                {"records", {{{"values", {{{"name", "date"}, {"value", date}}}}, {"duplicates", Json::array()}}}}};
  };
  // The refs are the same as the file ids given in SetUp, which lets an intake entry for a file
  // find its document.
  return dumps(Json{{"schema", "cobblewhistle.documents.v1"},
                    {"documents", {document("document_1", "2024-03-15"), document("document_2", "2024-04-02")}}});
}

// Each test starts with two clients and one finished batch that is linked to neither of them.
class BatchHarvestTest : public WorkspaceFixture {
 protected:
  void SetUp() override {
    a_ = client("Acme");
    b_ = client("Birch");
    // The fake is passed by address and stays owned by the fixture.
    workspace_ = std::make_unique<workspace::Workspace>(*runs_, *documents_, *clients_, &intake_);
    const std::vector<Upload> uploads = {};
    // Created without uploads; the two files are then declared by hand so that their ids are known
    // in advance.
    batch_ = documents_->create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
    batch_.files = {StoredFile{.file_id = "document_1", .name = "a.pdf", .stored_name = "f1.pdf", .size = 1},
                    StoredFile{.file_id = "document_2", .name = "b.pdf", .stored_name = "f2.pdf", .size = 1}};
    documents_->save_result(batch_, two_documents());
    // A harvest leaves a batch alone while it is processing, so the batch has to be marked done
    // before a test can file it.
    batch_.status = std::string(STATUS_DONE);
    documents_->update(batch_);
  }
  // Takes any JSON value, so a test can also store a number, null or an empty text where a client
  // id belongs.
  void own_client(const Json& client_id) { documents_->save_extra(batch_, "client", dumps(Json{{"client_id", client_id}})); }
  // The link is worked out anew each time, because the client file and the intake entries change
  // between harvests.
  void harvest() { workspace_->harvest_batch("local", batch_, workspace_->batch_link("local", batch_)); }
  // Reference to duplicate flags of the batch's records under the client.
  std::map<std::string, std::int64_t> filed(const std::string& client_id) {
    std::map<std::string, std::int64_t> refs;
    for (const auto& record : workspace_->document_list("local", client_id))
      if (record.batch_id == batch_.run_id) refs[record.ref] = record.duplicate_flags;
    return refs;
  }
  // The name under which the batch stands among the sources in periods.json, and by which its
  // client is looked up.
  std::string key() const { return "documents:" + batch_.run_id; }

  ListedIntake intake_;
  std::string a_;
  std::string b_;
  RunMeta batch_;
};

// The cases run one after another on the same batch, so each also checks that the records filed by
// the case before it are moved or dropped.
TEST_F(BatchHarvestTest, TheBatchGoesToTheClientItsLinkNames) {
  using Flags = std::map<std::string, std::int64_t>;
  struct Case {
    const char* why;
    // No value means no client.json at all, while Json(nullptr) writes a file whose client is
    // null. Both leave the choice to the intake.
    std::optional<Json> own;  // the batch's own client file's "client_id"; none: no file
    std::vector<IntakeEntry> items;
    Flags under_a;
    Flags under_b;
  };
  const std::string batch = batch_.run_id;
  // When the intake decides, only the files routed to the chosen client are filed. When the batch
  // names its client, both files are filed, and an item's count is kept only if the item belongs
  // to that client: Birch's 2 on document_1 becomes 0 under Acme.
  const std::vector<Case> cases = {
      {"no client and no intake item: no link", std::nullopt, {}, {}, {}},
      {"the newer item fixes the client; the older one's file stays out",
       std::nullopt,
       {routed(b_, batch, "document_2", 1), routed(a_, batch, "document_1")},
       {},
       {{"document_2", 1}}},
      {"the batch's own client takes every file, the other client's counts dropped",
       Json(a_),
       {routed(b_, batch, "document_1", 2)},
       {{"document_1", 0}, {"document_2", 0}},
       {}},
      {"the own client keeps the counts of its own items",
       Json(a_),
       {routed(a_, batch, "document_2", 2)},
       {{"document_1", 0}, {"document_2", 2}},
       {}},
      {"a number is no client: the intake decides", Json(5), {routed(b_, batch, "document_1")}, {}, {{"document_1", 0}}},
      {"null is no client: the intake decides", Json(nullptr), {routed(a_, batch, "document_2")}, {{"document_2", 0}}, {}},
      {"an attempt without a file or of another target links nothing",
       std::nullopt,
       {IntakeEntry{.client_id = a_, .latest = IntakeAttempt{.target = "documents", .run_id = batch}},
        IntakeEntry{.client_id = a_, .latest = IntakeAttempt{.target = "runs", .run_id = batch, .file_id = "document_1"}},
        IntakeEntry{.client_id = std::nullopt, .latest = IntakeAttempt{.target = "documents", .run_id = batch, .file_id = "document_1"}}},
       {},
       {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.why);
    // Clears the client file an earlier case may have left; removing a file that is not there is
    // no error.
    fs::remove(documents_->root() / batch / "client.json");
    if (each.own) own_client(*each.own);
    intake_.entries = each.items;
    harvest();
    EXPECT_EQ(filed(a_), each.under_a);
    EXPECT_EQ(filed(b_), each.under_b);
    // No case files records under both clients, so the client expected to hold the batch follows
    // from the side that has any.
    const std::optional<std::string> holder =
        !each.under_a.empty() ? std::optional(a_) : !each.under_b.empty() ? std::optional(b_) : std::nullopt;
    EXPECT_EQ(workspace_->client_of("local", key()), holder);
  }
}

// A workspace built without an intake must work from client.json alone and cope with the missing
// source.
TEST_F(BatchHarvestTest, WithoutAnIntakeOnlyTheBatchsOwnClientLinksIt) {
  own_client(a_);
  harvest();
  ASSERT_EQ(filed(a_).size(), 2u);
  workspace::Workspace alone(*runs_, *documents_, *clients_);
  // Empty even though client.json names a client at this point: that file alone does not appear
  // among these links.
  EXPECT_TRUE(alone.document_links("local").empty());
  fs::remove(documents_->root() / batch_.run_id / "client.json");
  // The fixture's own workspace would link the batch through this entry; the one without an intake
  // must not see it.
  intake_.entries = {routed(a_, batch_.run_id, "document_1")};
  EXPECT_EQ(alone.batch_link("local", batch_), std::nullopt);
  // Harvesting without a link is not a no-op: it removes the records filed earlier.
  alone.harvest_batch("local", batch_, alone.batch_link("local", batch_));
  EXPECT_TRUE(filed(a_).empty());
  // Asked of the other workspace, which shows that the removal was stored and not just remembered
  // by the one that made it.
  EXPECT_EQ(workspace_->client_of("local", key()), std::nullopt);
}

// An empty text in client.json names no client to file under, but the records of the former client
// still have to go.
TEST_F(BatchHarvestTest, AnEmptyClientIdDropsTheOldRecordsAndFilesNothing) {
  own_client(a_);
  harvest();
  ASSERT_EQ(filed(a_).size(), 2u);
  own_client("");
  harvest();
  EXPECT_TRUE(filed(a_).empty());
  EXPECT_EQ(workspace_->client_of("local", key()), std::nullopt);
  // An empty id joined to the owner's folder would give the folder itself, so a careless write
  // would land in this file.
  EXPECT_FALSE(fs::exists(clients_->root() / "local" / "periods.json"));
}

// The stamp stored for a batch decides whether a harvest rebuilds its records. It includes the
// flag counts, so a change in the intake alone brings a rebuild.
TEST_F(BatchHarvestTest, StampCountsAndOpenFlags) {
  intake_.entries = {routed(a_, batch_.run_id, "document_2", 1), routed(a_, batch_.run_id, "document_1")};
  harvest();
  const std::string stamp = periods(a_)["sources"][key()].get<std::string>();
  // The intake listed document_2 first, yet the counts stand in order of ref, so the order of the
  // intake's entries does not change the stamp.
  EXPECT_TRUE(stamp.ends_with(":[[\"document_1\", 0], [\"document_2\", 1]]")) << stamp;
  EXPECT_EQ(filed(a_), (std::map<std::string, std::int64_t>{{"document_1", 0}, {"document_2", 1}}));

  // Unchanged: the second harvest writes nothing.
  set_mtime(periods_path(a_), 1'000'000'000);
  harvest();
  // The file's time was set far in the past, so any write during the second harvest would have
  // moved it.
  EXPECT_EQ(workspace::mtime_ns(periods_path(a_)), 1'000'000'000);

  // A person's marks survive a rebuild brought by a new intake flag.
  ASSERT_EQ(workspace_->record_document_event("local", batch_.run_id, std::nullopt,
                                              readiness::Event{.kind = "export", .at = "2024-05-01T10:00:00"}),
            2);
  ASSERT_EQ(workspace_->set_aside_documents(LocalNoAuth::LOCAL, batch_.run_id, {"document_1"},
                                            readiness::SetAside{.by = "local", .at = "t", .reason = "split"}),
            1);
  // This entry is document_1's. Its count goes from 0 to 3, which changes the stamp and forces the
  // rebuild that the marks must survive.
  intake_.entries[1].duplicates = 3;
  harvest();
  EXPECT_EQ(filed(a_), (std::map<std::string, std::int64_t>{{"document_1", 3}, {"document_2", 1}}));
  const auto records = workspace_->document_list("local", a_);
  ASSERT_EQ(records.size(), 2u);
  // The set-aside mark is on document_1 alone, while the export event was recorded for both
  // documents.
  EXPECT_TRUE(records[0].set_aside);
  EXPECT_EQ(records[0].events.size(), 1u);
  EXPECT_EQ(records[1].events.size(), 1u);

  // An open-flags list that was emptied counts none, whatever was flagged.
  documents_->save_extra(batch_, "duplicates", dumps(Json{{"document_1", {{"open_flags", Json::array()}}}, {"document_2", 7}}));
  harvest();
  // The emptied list overrides the intake's 3 for document_1. The 7 stored for document_2 is no
  // usable entry, so the intake's 1 stands.
  EXPECT_EQ(filed(a_), (std::map<std::string, std::int64_t>{{"document_1", 0}, {"document_2", 1}}));

  // Open flags stored as a bare text are damaged, not settled: one is still open.
  documents_->save_extra(batch_, "duplicates", dumps(Json{{"document_1", {{"open_flags", "flag_1"}}}}));
  harvest();
  // The bare text counts as one flag. The file no longer mentions document_2, which keeps the
  // intake's count.
  EXPECT_EQ(filed(a_), (std::map<std::string, std::int64_t>{{"document_1", 1}, {"document_2", 1}}));
}

// The link already names another client when the harvest runs, so records that stayed put show
// that the status stopped it.
TEST_F(BatchHarvestTest, ABatchStillProcessingIsLeftAlone) {
  own_client(a_);
  harvest();
  own_client(b_);
  // A changed copy is harvested; the stored batch stays done.
  RunMeta processing = batch_;
  processing.status = std::string(STATUS_PROCESSING);
  workspace_->harvest_batch("local", processing, workspace_->batch_link("local", processing));
  EXPECT_EQ(filed(a_).size(), 2u);
  EXPECT_EQ(workspace_->client_of("local", key()), a_);
}

TEST_F(BatchHarvestTest, TheFirmHarvestTakesBatchesToo) {
  workspace_->harvest("local", {}, {});
  // The intake is asked once even when there is nothing to harvest.
  EXPECT_EQ(intake_.listed, 1);
  own_client(b_);
  workspace_->harvest("local", {}, documents_->runs_of("local"));
  EXPECT_EQ(filed(b_).size(), 2u);
  // The document lacks the other fields a result has, so this batch cannot be filed.
  documents_->save_result(batch_, "{\"documents\": [{\"document_ref\": \"document_1\"}]}");
  testing::LogCapture log("cobblewhistle.workspace");
  workspace_->harvest("local", {}, documents_->runs_of("local"));
  // One damaged batch is logged and skipped instead of failing the harvest of the whole firm.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"harvest_skipped batch=" + batch_.run_id});
  // The records from the last good harvest stay.
  EXPECT_EQ(filed(b_).size(), 2u);
}

}  // namespace
}  // namespace cw::workspace_test
