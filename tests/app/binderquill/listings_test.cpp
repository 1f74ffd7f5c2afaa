/*
 * Checks which client a batch or a run belongs to, and which of them a client's listings show. A
 * batch is tied to a client by its own client file or, failing that, by the intake items that were
 * routed into it; a run only by its own file. The helpers batch and item write real entries into
 * the stores with a chosen status, client, time and routing. The tests then ask books_ for the
 * client, the links or the listing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/intake/records.h"
#include "tests/app/binderquill/books_fixture.h"

namespace cw::binderquill_test {
namespace {

using intake::Attempt;
using intake::IntakeItem;

const std::string kDocuments = R"({"documents": []})";
const Principal kWho{.id = "local"};

class ListingsTest : public BooksTest {
 protected:
  // A batch (or run) of the caller: its status, its result when given, its client.json when given.
  RunMeta batch(LocalRunStore& store, const std::string& status, const std::optional<std::string>& result,
                const std::optional<std::string>& client_json) {
    const Upload uploads[] = {testing::upload_of("a.pdf", "%PDF-1.7\n")};
    RunMeta meta = store.create("local", uploads, 1 << 20, 1 << 20);
    meta.status = status;
    // The status is set after create and stored here, so a test can have a batch in whatever stage
    // it needs without processing anything.
    store.update(meta);
    if (result) store.save_result(meta, *result);
    if (client_json) store.save_extra(meta, "client", *client_json);
    return meta;
  }

  // An intake item of `client` whose attempts went where `attempts` say, received at `at`.
  void item(const std::optional<std::string>& client, const std::string& at, std::vector<Attempt> attempts) {
    IntakeItem stored = intake_.add(
        intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = "ar_1", .client_id = client},
        intake::Offered{.name = "a.pdf", .stream = testing::pieces_stream({"%PDF-1.7\n" + std::string(200, 'p')})},
        intake::DEFAULT_MAX_FILE, intake::BASE_KINDS);
    // Overwritten after add so that a test decides which item is the newest; the order and speed
    // of the calls do not matter.
    stored.received_at = at;
    stored.attempts = std::move(attempts);
    intake_.update(stored);
  }

  // An attempt that sent the file to target, either documents or runs. When an item has a second
  // attempt, n has to be passed as 2.
  static Attempt into(const std::string& target, const std::string& run_id, std::int64_t n = 1) {
    return Attempt{.n = n, .route = "auto", .kind = "invoice", .source = "engine", .at = "2026-03-14T10:00:00Z",
                   .target = target, .run_id = run_id, .file_id = "document_1"};
  }

  // The value goes into the JSON as it stands: text needs its own quotes, while null and 5 can be
  // passed bare to get a client_id that is no text.
  static std::string client_file(const std::string& value) { return "{\"client_id\": " + value + "}"; }

  // Keeps the order of the listing, so a comparison also checks the sorting.
  std::vector<std::string> ids(const binderquill::Listing& listing) {
    std::vector<std::string> ids;
    for (const auto& [meta, result] : listing) ids.push_back(meta.run_id);
    return ids;
  }

  // Set up after the base fixture, so clients_ is ready by then.
  std::string other_ = clients_.create("local", "Other Ltd").id;
};

TEST_F(ListingsTest, ABatchsOwnClientOutranksItsIntakeLink) {
  const RunMeta own = batch(batches_, "done", kDocuments, client_file("\"" + client_ + "\""));
  const RunMeta null_client = batch(batches_, "done", kDocuments, client_file("null"));
  const RunMeta number_client = batch(batches_, "done", kDocuments, client_file("5"));
  const RunMeta unlinked = batch(batches_, "done", kDocuments, std::nullopt);
  // The three links lead to the other client. A result of client_ can then only come from the
  // batch's own file.
  item(other_, "2026-03-14T10:00:00Z", {into("documents", own.run_id)});
  item(other_, "2026-03-14T10:00:01Z", {into("documents", null_client.run_id)});
  item(other_, "2026-03-14T10:00:02Z", {into("documents", number_client.run_id)});
  EXPECT_EQ(books_.batch_client("local", own), client_);
  // A client file whose client_id is null or a number names no client, so the link decides as if
  // the file were not there.
  EXPECT_EQ(books_.batch_client("local", null_client), other_);
  EXPECT_EQ(books_.batch_client("local", number_client), other_);
  EXPECT_EQ(books_.batch_client("local", unlinked), std::nullopt);
}

TEST_F(ListingsTest, TheNewestItemDecidesAndOnlyItsLatestAttemptCounts) {
  const RunMeta shared = batch(batches_, "done", kDocuments, std::nullopt);
  const RunMeta rerouted = batch(batches_, "done", kDocuments, std::nullopt);
  item(client_, "2026-03-14T10:00:00Z", {into("documents", shared.run_id)});
  // An hour newer than the item above and for the same batch, so the other client replaces the
  // first.
  item(other_, "2026-03-14T11:00:00Z", {into("documents", shared.run_id)});
  // First into the batch, then re-routed to a statement run.
  item(client_, "2026-03-14T12:00:00Z", {into("documents", rerouted.run_id), into("runs", rerouted.run_id, 2)});
  // No client, or no attempt: no link.
  item(std::nullopt, "2026-03-14T13:00:00Z", {into("documents", rerouted.run_id)});
  item(other_, "2026-03-14T14:00:00Z", {});
  // An attempt that names its batch but no file still links it.
  const RunMeta no_file = batch(batches_, "done", kDocuments, std::nullopt);
  Attempt without_file = into("documents", no_file.run_id);
  without_file.file_id = std::nullopt;
  item(client_, "2026-03-14T09:00:00Z", {without_file});
  const binderquill::IntakeLinks links = books_.intake_links("local");
  // The rerouted batch has no entry: the last attempt of its 12:00 item went to runs, and the
  // 13:00 item has no client to give.
  EXPECT_EQ(links, (binderquill::IntakeLinks{{shared.run_id, other_}, {no_file.run_id, client_}}));
  // The links can be handed in ready made, as here, or left out, as in the next check.
  EXPECT_EQ(books_.batch_client("local", shared, &links), other_);
  EXPECT_EQ(books_.batch_client("local", rerouted), std::nullopt);
}

TEST_F(ListingsTest, WithoutAnIntakeOnlyTheBatchsOwnFileCounts) {
  // The same stores as books_, with nullptr where the intake goes.
  binderquill::Binderquill alone(settings_, runs_, batches_, clients_, [](const RunMeta&) {}, nullptr);
  const RunMeta linked = batch(batches_, "done", kDocuments, std::nullopt);
  const RunMeta own = batch(batches_, "done", kDocuments, client_file("\"" + client_ + "\""));
  // Stored in the fixture's intake, which alone was not given, so it must have no effect on it.
  item(client_, "2026-03-14T10:00:00Z", {into("documents", linked.run_id)});
  EXPECT_TRUE(alone.intake_links("local").empty());
  EXPECT_EQ(alone.batch_client("local", linked), std::nullopt);
  EXPECT_EQ(alone.batch_client("local", own), client_);
}

TEST_F(ListingsTest, TheClientsFinishedBatchesNewestFirst) {
  const RunMeta first = batch(batches_, "done", kDocuments, client_file("\"" + client_ + "\""));
  const RunMeta linked = batch(batches_, "done", kDocuments, std::nullopt);
  batch(batches_, "done", std::nullopt, client_file("\"" + client_ + "\""));  // no result
  batch(batches_, "processing", kDocuments, client_file("\"" + client_ + "\""));
  batch(batches_, "failed", kDocuments, client_file("\"" + client_ + "\""));
  batch(batches_, "done", kDocuments, client_file("\"" + other_ + "\""));
  item(client_, "2026-03-14T10:00:00Z", {into("documents", linked.run_id)});
  const binderquill::Listing listing = books_.client_batches(kWho, client_);
  // Four batches drop out: the one without a result, the one still processing, the failed one and
  // the other client's. The linked batch was created after first, so it comes before it.
  EXPECT_EQ(ids(listing), (std::vector<std::string>{linked.run_id, first.run_id}));
  EXPECT_EQ(listing.front().second, parse_json(kDocuments));
  // A client without batches gets an empty listing, not an error.
  EXPECT_TRUE(books_.client_batches(kWho, clients_.create("local", "Empty Ltd").id).empty());
}

TEST_F(ListingsTest, RunsBelongToAClientOnlyThroughTheirOwnFile) {
  const RunMeta own = batch(runs_, "done", "{}", client_file("\"" + client_ + "\""));
  const RunMeta linked = batch(runs_, "done", "{}", std::nullopt);
  batch(runs_, "processing", "{}", client_file("\"" + client_ + "\""));
  item(client_, "2026-03-14T10:00:00Z", {into("runs", linked.run_id)});
  // Neither kind of routing ties the run to the client, even when the item names its run id.
  item(client_, "2026-03-14T10:00:01Z", {into("documents", linked.run_id)});
  EXPECT_EQ(ids(books_.client_runs(kWho, client_)), (std::vector<std::string>{own.run_id}));
}

TEST_F(ListingsTest, ADamagedSideFileReachesTheCaller) {
  const RunMeta damaged = batch(batches_, "done", kDocuments, "{");
  // The client file is cut short. The error is passed on instead of being read as no client, which
  // would make the batch look unassigned.
  EXPECT_ANY_THROW((void)books_.batch_client("local", damaged));
}

}  // namespace
}  // namespace cw::binderquill_test
