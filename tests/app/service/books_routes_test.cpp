/*
 * Sends the client, supplier, duplicate, split and merge requests over HTTP to a service started
 * for each test, and checks the status, the reply and what was left on disk. The tests put
 * batches, clients and supplier books straight into the service's own stores, so a request meets a
 * known state without an upload being read first. Requests act as the owner "local"; records of
 * other owners are there to be refused. Whether a batch was given a client by its route is seen in
 * client.json in the batch's folder, and its inode shows whether that file was replaced.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/binderquill/constants.h"
#include "app/intake/records.h"
#include "app/intake/store.h"
#include "app/workspace/workspace.h"
#include "tests/app/binderquill/pdf_fixture.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/store_test_support.h"
#include "tests/engine/intake/photo_fixture.h"

namespace cw::service_test {
namespace {

// The exact texts the replies must carry. A batch of another owner gets the same text as one that
// does not exist, so the answer does not tell the two apart.
constexpr const char* kGone = "That batch no longer exists. It may have been deleted.";
constexpr const char* kNoClient = "That client does not exist.";
constexpr const char* kNotRead = "The request could not be read. Check it and try again.";

// A document with a single record holding a single value, its date. That is enough to place it in
// a month: "2026-03-14" falls in "2026-03".
Json dated(const char* ref, const char* day) {
  const Json value{{"name", "date"}, {"value", day}};
  const Json record{{"values", Json::array({value})}};
  return Json{{"document_ref", ref}, {"records", Json::array({record})}};
}

class BooksRoutes : public DocumentBatchFixture {
 protected:
  // The scripted reader is set before the service starts. Of the two clients made here, client_
  // belongs to "local" and other_firms_ to "elsewhere", so the second is a real client that these
  // requests must not reach.
  void SetUp() override {
    document_reader_ = scripted_reader();
    start();
    client_ = service_->clients().create("local", "Harbourline").id;
    other_firms_ = service_->clients().create("elsewhere", "Birch Holdings").id;
  }
  // The body goes out as given, so a test can send one of the wrong shape.
  Reply post_json(const std::string& path, const std::string& body) const {
    return from_result(client().Post(path.c_str(), body, "application/json"));
  }
  // A finished batch of real files, with a result naming each as a document.
  RunMeta stored_batch(std::vector<Upload> uploads, const Json& wire) {
    RunMeta meta = service_->documents().create("local", uploads, 1 << 24, 1 << 26);
    // No reader runs for this batch, so its finished status and its result are put in the store by
    // hand.
    meta.status = "done";
    service_->documents().update(meta);
    service_->documents().save_result(meta, dumps(wire));
    return meta;
  }
  std::string client_body(const std::string& id) const { return dumps(Json{{"client_id", id}}); }
  // The file exists only once the route has recorded a client, so the tests take its absence as
  // proof that a request wrote nothing.
  fs::path client_file(const RunMeta& meta) const { return batch_dir(meta.run_id) / "client.json"; }
  // A file replaced by renaming a new one over it gets another inode even if the text is the same,
  // so an equal inode shows it was not replaced. A missing file gives 0.
  static ino_t inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  // Locks March 2026 for client_ alone; other months and other clients stay open.
  void lock_march() {
    service_->workspace().update_month("local", client_, "2026-03", [](Json& entry) { entry["locked"] = true; });
  }

  std::string client_;
  std::string other_firms_;
};

// Pins the order of the checks. A body of the wrong shape answers 400 even when the batch does not
// exist, then the batch is looked up, then the client. Each refused request must also leave
// nothing behind.
TEST_F(BooksRoutes, LookupsAndShapesAnswerBeforeAnyOperation) {
  const RunMeta mine = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}});
  const RunMeta theirs = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}}, "someone");
  // The right length and form for a batch id except for its upper-case hex digits, so only the
  // case of the letters can make it fail.
  const std::string upper = "20260314090000-ABCDEF12";
  const std::string suppliers = "/api/clients/" + client_ + "/suppliers";
  // This body and the merge body below are well formed, so the 404 they get comes from the batch's
  // owner and not from the body.
  const std::string split = R"({"document_ref": "document_1", "after_pages": [1]})";
  const std::string merge = R"({"document_refs": ["document_1", "document_2"]})";
  struct Case {
    const char* why;
    std::string method, path, body;
    int status;
    std::string detail;
  };
  // The batch id "abc" appears both with a good body, answered 404, and with bad ones, answered
  // 400, which shows that the body is checked first. In the last row the supplier is missing and
  // the batch is another owner's; the answer names the supplier, so the supplier is looked up
  // before the batch.
  const std::vector<Case> cases = {
      {"a batch id of a few letters", "PUT", "/api/documents/abc/client", client_body(client_), 404, kGone},
      {"upper-case hex digits", "PUT", "/api/documents/" + upper + "/client", client_body(client_), 404, kGone},
      {"another owner's batch", "PUT", "/api/documents/" + theirs.run_id + "/client", client_body(client_), 404, kGone},
      {"split of another owner's batch", "POST", "/api/documents/" + theirs.run_id + "/split", split, 404, kGone},
      {"merge of another owner's batch", "POST", "/api/documents/" + theirs.run_id + "/merge", merge, 404, kGone},
      {"a key beside the client, before the lookup", "PUT", "/api/documents/abc/client",
       R"({"client_id": ")" + client_ + R"(", "note": "x"})", 400, kNotRead},
      {"a bad split body for a missing batch", "POST", "/api/documents/abc/split", R"({"document_ref": "d"})", 400,
       kNotRead},
      {"a client of another firm", "PUT", "/api/documents/" + mine.run_id + "/client", client_body(other_firms_), 404,
       kNoClient},
      {"a client id of another shape in the path", "GET", "/api/clients/cl_nothex/suppliers", "", 404, kNoClient},
      {"another firm's suppliers", "GET", "/api/clients/" + other_firms_ + "/suppliers", "", 404, kNoClient},
      {"a supplier id of any shape reaches the book", "DELETE", suppliers + "/not-an-id", "", 404,
       "That supplier does not exist for this client."},
      {"a rule the supplier does not have", "DELETE", suppliers + "/sp_000000000000/rule", "", 404,
       "That supplier has no rule."},
      {"a rule body without its document", "POST", suppliers + "/sp_000000000000/rule",
       R"({"batch_id": ")" + mine.run_id + R"("})", 400, kNotRead},
      {"a rule for a supplier the book does not hold", "POST", suppliers + "/sp_000000000000/rule",
       R"({"batch_id": ")" + theirs.run_id + R"(", "document_ref": "document_1"})", 404,
       "That supplier does not exist for this client."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    httplib::Client http = client();
    const Reply reply = from_result(c.method == "PUT"    ? http.Put(c.path.c_str(), c.body, "application/json")
                                    : c.method == "POST" ? http.Post(c.path.c_str(), c.body, "application/json")
                                    : c.method == "GET"  ? http.Get(c.path.c_str())
                                                         : http.Delete(c.path.c_str()));
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.json(), (Json{{"detail", c.detail}}));
  }
  // The batch named in the refused client request still has no client, and the book has gained no
  // supplier.
  EXPECT_FALSE(fs::exists(client_file(mine)));
  EXPECT_EQ(get(suppliers).json(), parse_json(R"({"suppliers": []})"));
}

// A batch still queued can be given a client; it need not have been read.
TEST_F(BooksRoutes, ABatchGetsItsClientOnce) {
  const RunMeta queued = put_batch({"a.pdf"}, "queued");
  const Reply given = put_json("/api/documents/" + queued.run_id + "/client", client_body(client_));
  EXPECT_EQ(given.status, 200);
  EXPECT_EQ(given.json(), (Json{{"client_id", client_}}));
  EXPECT_EQ(read_text(client_file(queued)), R"({"client_id": ")" + client_ + R"("})");
  // Taken after the first write, as the mark the later requests are compared with.
  const ino_t written = inode(client_file(queued));
  // The same client again writes nothing; another is refused.
  EXPECT_EQ(put_json("/api/documents/" + queued.run_id + "/client", client_body(client_)).status, 200);
  EXPECT_EQ(inode(client_file(queued)), written);
  // The second client belongs to the same owner, so the refusal can only come from the batch
  // already having a client.
  const std::string second = service_->clients().create("local", "Cedar Works").id;
  const Reply refused = put_json("/api/documents/" + queued.run_id + "/client", client_body(second));
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], "This batch already belongs to a client.");
  EXPECT_EQ(inode(client_file(queued)), written);
}

// A batch that came from an intake item has that item's client, with no client.json of its own.
// Naming the same client succeeds and writes no file, and naming another is refused as if the file
// were there.
TEST_F(BooksRoutes, AnIntakeItemsClientCounts) {
  const RunMeta batch = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}});
  intake::IntakeItem item = service_->intake_store().add(
      intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = "ar_1", .client_id = client_},
      intake::Offered{.name = "a.pdf", .stream = testing::pieces_stream({"%PDF-1.7\n" + std::string(200, 'p')})},
      intake::DEFAULT_MAX_FILE, intake::BASE_KINDS);
  // This attempt ties the item to the batch: its target is "documents" and its run_id is the
  // batch's. The item itself carries the client.
  item.attempts = {intake::Attempt{.n = 1, .route = "auto", .kind = "invoice", .source = "engine",
                                   .at = "2026-03-14T10:00:00Z", .target = "documents", .run_id = batch.run_id,
                                   .file_id = "document_1"}};
  service_->intake_store().update(item);
  EXPECT_EQ(put_json("/api/documents/" + batch.run_id + "/client", client_body(client_)).status, 200);
  EXPECT_FALSE(fs::exists(client_file(batch)));
  const std::string second = service_->clients().create("local", "Cedar Works").id;
  EXPECT_EQ(put_json("/api/documents/" + batch.run_id + "/client", client_body(second)).status, 409);
}

// Giving a batch a client would add its documents to that client's months, so a finished batch
// with a date in a locked month is refused. Only the date differs between the March and April
// batches, and only March is locked.
TEST_F(BooksRoutes, LockedMonthsRefuseAClient) {
  const RunMeta march = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array({dated("document_1", "2026-03-14")})}});
  const RunMeta april = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array({dated("document_1", "2026-04-02")})}});
  // A queued batch's result is not read even when one is stored.
  const RunMeta queued = put_batch({"a.pdf"}, "queued", Json{{"documents", Json::array({dated("document_1", "2026-03-14")})}});
  lock_march();
  const Reply locked = put_json("/api/documents/" + march.run_id + "/client", client_body(client_));
  EXPECT_EQ(locked.status, 409);
  EXPECT_EQ(locked.json()["detail"], binderquill::LOCKED);
  EXPECT_FALSE(fs::exists(client_file(march)));
  EXPECT_EQ(put_json("/api/documents/" + april.run_id + "/client", client_body(client_)).status, 200);
  EXPECT_EQ(put_json("/api/documents/" + queued.run_id + "/client", client_body(client_)).status, 200);

  // Without a workspace the locks cannot be looked up, and the route refuses rather than assume
  // the month is open. It does so even for a batch with no documents. This comes last because the
  // requests above need the workspace.
  service_->books().workspace = nullptr;
  const RunMeta empty = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}});
  const Reply unchecked = put_json("/api/documents/" + empty.run_id + "/client", client_body(client_));
  EXPECT_EQ(unchecked.status, 409);
  EXPECT_EQ(unchecked.json()["detail"], binderquill::UNAVAILABLE);
  EXPECT_FALSE(fs::exists(client_file(empty)));
}

// Two requests race to set the client of one batch. The rounds repeat because the threads
// interleave differently each time, and each round takes a new batch because a client is set only
// once.
TEST_F(BooksRoutes, OfTwoClientsAtOnceExactlyOneWins) {
  const std::string second = service_->clients().create("local", "Cedar Works").id;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const RunMeta batch = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}});
    const std::string path = "/api/documents/" + batch.run_id + "/client";
    Reply first_reply, second_reply;
    std::thread one([&] { first_reply = put_json(path, client_body(client_)); });
    std::thread two([&] { second_reply = put_json(path, client_body(second)); });
    // Both threads write into replies captured by reference, so these may be read only after the
    // joins.
    one.join();
    two.join();
    std::vector<int> statuses = {first_reply.status, second_reply.status};
    // Either thread may win, so the statuses are sorted before they are compared.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{200, 409}));
    // The file must name the client whose request got 200. A loser that wrote first and was
    // refused afterwards would show here.
    const std::string winner = first_reply.status == 200 ? client_ : second;
    EXPECT_EQ(read_text(client_file(batch)), R"({"client_id": ")" + winner + R"("})");

    // When both requests name the same client neither conflicts with the other, so both get 200
    // whichever comes first.
    const RunMeta same = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}});
    const std::string same_path = "/api/documents/" + same.run_id + "/client";
    std::thread three([&] { first_reply = put_json(same_path, client_body(client_)); });
    std::thread four([&] { second_reply = put_json(same_path, client_body(client_)); });
    three.join();
    four.join();
    EXPECT_EQ(first_reply.status, 200);
    EXPECT_EQ(second_reply.status, 200);
    EXPECT_EQ(read_text(client_file(same)), R"({"client_id": ")" + client_ + R"("})");
  }
}

TEST_F(BooksRoutes, SupplierChoicesAndDuplicatesAnswerTheirStatuses) {
  RunMeta batch = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array({dated("document_1", "2026-04-02")})}});
  const RunMeta theirs = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array()}}, "someone");
  // The client and the supplier book are saved directly, so the supplier and duplicate routes are
  // tested without the routes that would normally fill them.
  service_->documents().save_extra(batch, "client", client_body(client_));
  const std::string sid = "sp_aaaaaaaaaaaa";
  binderquill::SupplierBook book;
  book.suppliers.set(sid, Json{{"name", "Apex Roofing"}});
  service_->books().save_book("local", client_, book);
  const std::string path = "/api/documents/" + batch.run_id;
  const std::string choice = dumps(Json{{"document_ref", "document_1"}, {"supplier_id", sid}});

  struct Case {
    const char* why;
    std::string method, path, body;
    int status;
  };
  // As in the client route, a missing or malformed reference or body answers 400 before the batch
  // is looked up, and another owner's batch answers 404 to a well-formed request.
  const std::vector<Case> refused = {
      {"forgetting without a document", "DELETE", path + "/supplier", "", 400},
      {"a reference of another form", "DELETE", path + "/supplier?document_ref=doc_1", "", 400},
      {"reopening without a document", "DELETE", path + "/duplicates", "", 400},
      {"a bad choice for a missing batch", "POST", "/api/documents/abc/supplier", R"({"supplier_id": "x"})", 400},
      {"a bad verdict for a missing batch", "POST", "/api/documents/abc/duplicates", R"({"outcome": "maybe"})", 400},
      {"another owner's batch", "POST", "/api/documents/" + theirs.run_id + "/supplier", choice, 404},
      {"another owner's flags", "DELETE", "/api/documents/" + theirs.run_id + "/duplicates?document_ref=document_1",
       "", 404},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    httplib::Client http = client();
    const Reply reply = from_result(c.method == "POST" ? http.Post(c.path.c_str(), c.body, "application/json")
                                                       : http.Delete(c.path.c_str()));
    EXPECT_EQ(reply.status, c.status);
  }

  const Reply chosen = post_json(path + "/supplier", choice);
  EXPECT_EQ(chosen.status, 200);
  EXPECT_EQ(chosen.json(), (Json{{"supplier_id", sid}}));
  const Reply forgotten = del(path + "/supplier?document_ref=document_1");
  EXPECT_EQ(forgotten.status, 204);
  EXPECT_EQ(forgotten.body, "");
  // Reopening a document that has no flags is not an error: it answers 200 with the state "none".
  const Reply reopened = del(path + "/duplicates?document_ref=document_1");
  EXPECT_EQ(reopened.status, 200);
  EXPECT_EQ(reopened.json()["state"], "none");
  // A verdict needs a flag to settle, so the same unflagged document answers 409 here, though the
  // body is well formed.
  const Reply unflagged = post_json(path + "/duplicates", R"({"document_ref": "document_1", "outcome": "duplicate"})");
  EXPECT_EQ(unflagged.status, 409);
}

TEST_F(BooksRoutes, SplitAndMergeAnswerTheNewBatch) {
  // The merge below joins a JPEG that carries an orientation mark with a PNG of another size, so
  // the two pages differ in both format and shape.
  const std::string turned = photo_fixture::with_orientation(
      photo_fixture::encode(".jpg", photo_fixture::drawn_page(400, 300, 20, 20)), 6);
  const std::string png = photo_fixture::encode(".png", photo_fixture::drawn_page(500, 200, 20, 20));
  // The uploads and the documents stand in the same order: document_1 is the two-page PDF,
  // document_2 the JPEG and document_3 the PNG. Splitting document_1 after page 1 leaves one page
  // on each side.
  const RunMeta batch = stored_batch(
      {stored_upload("two.pdf", binderquill_test::pdf_of(2), ".pdf"), stored_upload("a.jpg", turned, ".jpg"),
       stored_upload("b.png", png, ".png")},
      Json{{"documents", {dated("document_1", "2026-03-14"), dated("document_2", "2026-03-14"),
                          dated("document_3", "2026-03-14")}}});
  const Reply split = post_json("/api/documents/" + batch.run_id + "/split",
                                R"({"document_ref": "document_1", "after_pages": [1]})");
  EXPECT_EQ(split.status, 201);
  // The reply holds one member, batch_id, and the new batch must be found in the store under the
  // same owner.
  ASSERT_EQ(split.json().size(), 1u);
  EXPECT_TRUE(service_->documents().meta("local", split.json()["batch_id"].get<std::string>()));
  // The merge is asked of the first batch again, so having split document_1 does not stop its
  // other documents from being merged.
  const Reply merge = post_json("/api/documents/" + batch.run_id + "/merge",
                                R"({"document_refs": ["document_2", "document_3"]})");
  EXPECT_EQ(merge.status, 201);
  ASSERT_EQ(merge.json().size(), 1u);
  EXPECT_TRUE(service_->documents().meta("local", merge.json()["batch_id"].get<std::string>()));
}

TEST_F(BooksRoutes, SuppliersAndRulesAnswerTheirStatuses) {
  RunMeta batch = put_batch({"a.pdf"}, "done", Json{{"documents", Json::array({dated("document_1", "2026-04-02")})}});
  service_->documents().save_extra(batch, "client", client_body(client_));
  service_->documents().save_extra(
      batch, "codes", R"({"bills": {"document_1": {"publish_type": "bill", "expense_account": "Repairs"}}})");
  binderquill::SupplierBook book;
  const std::string sid = "sp_aaaaaaaaaaaa";
  book.suppliers.set(sid, Json{{"name", "Apex Roofing"}});
  // An assignment is keyed by the batch id and the document reference joined with a slash. It
  // links the document to the supplier the rule is made for.
  book.assignments.set(batch.run_id + "/document_1", Json{{"supplier_id", sid}});
  service_->books().save_book("local", client_, book);
  const std::string supplier = "/api/clients/" + client_ + "/suppliers/" + sid;

  // The rule is made from the document's saved codes: the expense account "Repairs" becomes its
  // head. The codes name no payment account, so that member is null in the reply.
  const Reply made = post_json(supplier + "/rule", dumps(Json{{"batch_id", batch.run_id}, {"document_ref", "document_1"}}));
  EXPECT_EQ(made.status, 201);
  EXPECT_EQ(made.json()["head"], "Repairs");
  EXPECT_EQ(made.json()["payment_account"], nullptr);
  const Reply listed = get("/api/clients/" + client_ + "/suppliers");
  EXPECT_EQ(listed.status, 200);
  EXPECT_EQ(listed.json()["suppliers"][0]["rule"]["rule_id"], made.json()["rule_id"]);
  // The rule goes first, while its supplier still exists; deleting the supplier then empties the
  // list. Both answer 204 with no body.
  for (const std::string& path : {supplier + "/rule", supplier}) {
    SCOPED_TRACE(path);
    const Reply gone = del(path);
    EXPECT_EQ(gone.status, 204);
    EXPECT_EQ(gone.body, "");
  }
  EXPECT_EQ(get("/api/clients/" + client_ + "/suppliers").json(), parse_json(R"({"suppliers": []})"));
}

}  // namespace
}  // namespace cw::service_test
