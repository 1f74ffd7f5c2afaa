// A person's answer that the pages of a file refused as several documents, for a line
// after its close, are all the invoice's: the batch is read again on the document worker
// with the file read as one, the answer kept in the batch's books across restarts, and
// taken back the file is refused again. A file refused for its money, or any other, is
// never answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/service/document_batches.h"
#include "engine/core/atomic_file.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/forwarding_store.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"

namespace cw::service_test {
namespace {

constexpr const char* kNotRead = "The request could not be read. Check it and try again.";
constexpr const char* kNotAsked =
    "Only a file refused as several documents for a line after its close can be answered that its pages are all "
    "one document's.";
constexpr const char* kNotKept =
    "The disk that holds the data folder did not confirm that the change was written, so nothing was changed. "
    "Check the disk and try again.";
constexpr const char* kSeveral = "invoice.total:multi_document_input";
constexpr const char* kAnswered = "pages_one_document_by_answer";

// Each page closes with a line of thanks, so the file is read from its text layer.
std::string printed_pdf(std::vector<std::vector<std::string>> pages) {
  for (std::vector<std::string>& page : pages) page.push_back("Thank you for your business.");
  return fixture::to_pdf(fixture::printed_lines(pages));
}

const std::vector<std::string> kInvoice = {"Harbour Plumbing", "INVOICE",         "Invoice No: 1001",
                                           "Date: 2024-05-10", "Service call 100.00", "Subtotal 100.00",
                                           "GST 5.00",         "Total 105.00"};
// Another business's receipt on page 2 printing only the invoice's total and its cash
// tender: refused for what follows the close, a person may answer it.
std::string cash_store_pdf() {
  return printed_pdf({kInvoice, {"The Cash Store", "RECEIPT", "Total 105.00", "Cash 105.00"}});
}
// A second invoice of another total on page 2: its money makes the file several.
std::string two_totals_pdf() {
  return printed_pdf({kInvoice,
                      {"Harbour Plumbing", "INVOICE", "Invoice No: 1002", "Date: 2024-05-17", "Service call 200.00",
                       "Subtotal 200.00", "GST 10.00", "Total 210.00"}});
}

bool has_finding(const Json& document, const char* finding) {
  const Json& findings = document["findings"];
  return std::find(findings.begin(), findings.end(), Json(finding)) != findings.end();
}

std::string printed_total(const Json& document) {
  for (const Json& value : document["records"][0]["values"])
    if (value["name"] == "total") return value["value"];
  return "";
}

class OneDocumentRoutes : public DocumentBatchFixture {
 protected:
  void SetUp() override { start(); }
  Reply answer(const std::string& batch_id, const std::string& body) const {
    return from_result(client().Post(("/api/documents/" + batch_id + "/one-document").c_str(), body,
                                      "application/json"));
  }
  Reply answer(const std::string& batch_id, const char* ref) const {
    return answer(batch_id, dumps(Json{{"document_ref", ref}}));
  }
  Reply take_back(const std::string& batch_id, const char* ref) const {
    return del("/api/documents/" + batch_id + "/one-document?document_ref=" + ref);
  }
  // The batch's documents once it is read, as the batch screen gets them.
  Json documents_of(const std::string& batch_id) const {
    EXPECT_EQ(wait_for_batch(batch_id)["status"], "done");
    return get("/api/documents/" + batch_id).json()["documents"];
  }
  void restart() {
    stop();
    service_.reset();
    start();
  }
  fs::path books_file(const std::string& batch_id) const { return batch_dir(batch_id) / "books.json"; }
};

TEST_F(OneDocumentRoutes, AnAnswerReadsTheFileAsOneKeptAcrossRestartsAndTakenBackItIsRefusedAgain) {
  const Reply uploaded = upload_batch({{"kind", "invoice"},
                                       {"files", cash_store_pdf(), "cash-store.pdf"},
                                       {"files", two_totals_pdf(), "two-invoices.pdf"}});
  ASSERT_EQ(uploaded.status, 201) << uploaded.body;
  const std::string batch = uploaded.json()["batch_id"];

  Json documents = documents_of(batch);
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0]["disposition"], "FAILED");
  EXPECT_EQ(documents[0]["reason"], kSeveral);
  EXPECT_EQ(documents[0]["foreign_line"]["page"], 2);
  EXPECT_EQ(documents[0]["foreign_line"]["text"], "The Cash Store");
  EXPECT_TRUE(documents[0]["books"]["one_document"].is_null());
  // Several for its money: nothing to answer.
  EXPECT_EQ(documents[1]["reason"], kSeveral);
  EXPECT_FALSE(documents[1].contains("foreign_line"));
  const Reply refused = answer(batch, "document_2");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json(), (Json{{"detail", kNotAsked}}));
  EXPECT_FALSE(fs::exists(books_file(batch)));

  // Answered: queued, then read again with the file read as one.
  const Reply answered = answer(batch, "document_1");
  EXPECT_EQ(answered.status, 202) << answered.body;
  EXPECT_EQ(answered.json(), (Json{{"batch_id", batch}, {"status", "queued"}}));
  documents = documents_of(batch);
  EXPECT_EQ(documents[0]["disposition"], "PASS") << documents[0].dump();
  EXPECT_EQ(printed_total(documents[0]), "105.00");
  EXPECT_TRUE(has_finding(documents[0], kAnswered));
  EXPECT_FALSE(documents[0].contains("foreign_line"));
  const Json kept = documents[0]["books"]["one_document"];
  EXPECT_EQ(kept["by"], "local");
  EXPECT_EQ(kept["line"], (Json{{"page", 2}, {"line", 0}, {"text", "The Cash Store"}, {"confirmed", true}}));
  EXPECT_EQ(parse_json(read_text(books_file(batch)))["one_document"]["document_1"], kept);
  // Nothing is read as one without the answer: the other file is as it was.
  EXPECT_EQ(documents[1]["reason"], kSeveral);
  EXPECT_FALSE(has_finding(documents[1], kAnswered));

  // Given again, nothing is read again.
  const auto read_at = fs::last_write_time(batch_dir(batch) / "result.json");
  const Reply again = answer(batch, "document_1");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.json(), (Json{{"batch_id", batch}, {"status", "done"}}));
  EXPECT_EQ(fs::last_write_time(batch_dir(batch) / "result.json"), read_at);

  restart();
  documents = documents_of(batch);
  EXPECT_EQ(documents[0]["disposition"], "PASS");
  EXPECT_EQ(documents[0]["books"]["one_document"], kept);

  // Taken back: read again without it, refused with its line again, across a restart too.
  const Reply taken = take_back(batch, "document_1");
  EXPECT_EQ(taken.status, 202) << taken.body;
  documents = documents_of(batch);
  EXPECT_EQ(documents[0]["reason"], kSeveral);
  EXPECT_EQ(documents[0]["foreign_line"]["text"], "The Cash Store");
  EXPECT_FALSE(has_finding(documents[0], kAnswered));
  EXPECT_TRUE(documents[0]["books"]["one_document"].is_null());
  EXPECT_EQ(parse_json(read_text(books_file(batch)))["one_document"], Json::object());
  EXPECT_EQ(take_back(batch, "document_1").status, 200);
  restart();
  EXPECT_EQ(documents_of(batch)[0]["reason"], kSeveral);
}

TEST_F(OneDocumentRoutes, AnAnswerNotAskedForOrBadlyPutIsRefusedInWordsAndChangesNothing) {
  // A refusal for a line after the close, as the reader stores it.
  Json asked = wire::document("document_1", "invoice", "FAILED");
  asked["reason"] = kSeveral;
  asked["page_count"] = 2;
  asked["foreign_line"] = Json{{"page", 2}, {"line", 0}, {"text", "The Cash Store"}, {"confirmed", true}};
  const Json wire = wire::batch({asked, wire::document("document_2"), asked});
  Json third = wire;
  third["documents"][2]["document_ref"] = "document_3";
  const RunMeta done = put_batch({"a.pdf", "b.pdf", "c.pdf"}, "done", third);
  service_->documents().save_extra(done, "books", R"({"split": {"document_3": {"batch_id": "x"}}})");
  const RunMeta queued = put_batch({"a.pdf"}, "queued");
  const RunMeta theirs = put_batch({"a.pdf"}, "done", wire, "someone");
  // Printed in a month its client has locked.
  Json dated = asked;
  dated["records"] = Json::array({wire::record({wire::value("date", "2026-03-14")})});
  const RunMeta march = put_batch({"a.pdf"}, "done", wire::batch({dated}));
  const std::string client = service_->clients().create("local", "Harbourline").id;
  service_->documents().save_extra(march, "client", dumps(Json{{"client_id", client}}));
  service_->workspace().update_month("local", client, "2026-03", [](Json& entry) { entry["locked"] = true; });
  struct Case {
    const char* why;
    std::string method, batch, body_or_query;
    int status;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {"a document that passed", "POST", done.run_id, R"({"document_ref": "document_2"})", 409, kNotAsked},
      {"a document split before", "POST", done.run_id, R"({"document_ref": "document_3"})", 409,
       "This document was already split or merged."},
      {"a document the batch does not hold", "POST", done.run_id, R"({"document_ref": "document_9"})", 404,
       "No such document in this batch."},
      {"no document named", "POST", done.run_id, "{}", 400, kNotRead},
      {"a reference of another shape", "POST", done.run_id, R"({"document_ref": "../books"})", 400, kNotRead},
      {"a key beside the reference", "POST", done.run_id, R"({"document_ref": "document_1", "pages": [1]})", 400,
       kNotRead},
      {"a take back naming no document", "DELETE", done.run_id, "", 400, kNotRead},
      {"a batch still being read", "POST", queued.run_id, R"({"document_ref": "document_1"})", 409,
       std::string(BATCH_BUSY)},
      {"another owner's batch", "POST", theirs.run_id, R"({"document_ref": "document_1"})", 404,
       std::string(BATCH_GONE)},
      {"a document of a locked month", "POST", march.run_id, R"({"document_ref": "document_1"})", 409,
       "This month is locked for this client. Reopen it with a reason before changing it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = c.method == "POST" ? answer(c.batch, c.body_or_query)
                                           : del("/api/documents/" + c.batch + "/one-document" + c.body_or_query);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_EQ(reply.json(), (Json{{"detail", c.detail}}));
  }
  EXPECT_EQ(read_text(books_file(done.run_id)), R"({"split": {"document_3": {"batch_id": "x"}}})");
  EXPECT_EQ(service_->documents().meta("local", done.run_id)->status, "done");
  EXPECT_EQ(service_->documents().meta("local", queued.run_id)->status, "queued");
  EXPECT_FALSE(fs::exists(books_file(theirs.run_id)));
  EXPECT_FALSE(fs::exists(books_file(march.run_id)));
  EXPECT_EQ(service_->documents().meta("local", march.run_id)->status, "done");
}

// The batch store, refusing to keep the one write it is told to.
class RefusingStore final : public testing::ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  bool refuse_queued_record = false;
  bool refuse_books = false;
  void update(const RunMeta& meta) override {
    if (refuse_queued_record && meta.status == STATUS_QUEUED) throw WriteNotKept("the record was not confirmed");
    inner_.update(meta);
  }
  void save_extra(const RunMeta& meta, std::string_view name, std::string_view text) override {
    if (refuse_books && name == "books") throw WriteNotKept("the books were not confirmed");
    inner_.save_extra(meta, name, text);
  }
};

class OneDocumentDisk : public OneDocumentRoutes {
 protected:
  void SetUp() override {
    local_ = std::make_shared<LocalRunStore>(folder_.path() / "data" / "documents");
    refusing_ = std::make_shared<RefusingStore>(*local_);
    documents_store_ = refusing_;
    document_reader_ = scripted_reader();
    start();
  }
  std::shared_ptr<LocalRunStore> local_;
  std::shared_ptr<RefusingStore> refusing_;
};

TEST_F(OneDocumentDisk, AnAnswerTheDiskDoesNotKeepSaysSoAndLeavesTheBatchAsItWas) {
  Json asked = wire::document("document_1", "invoice", "FAILED");
  asked["reason"] = kSeveral;
  asked["foreign_line"] = Json{{"page", 2}, {"line", 0}, {"text", "The Cash Store"}, {"confirmed", true}};
  const RunMeta batch = put_batch({"a.pdf"}, "done", wire::batch({asked}));
  for (bool* refused : {&refusing_->refuse_queued_record, &refusing_->refuse_books}) {
    *refused = true;
    const Reply reply = answer(batch.run_id, "document_1");
    EXPECT_EQ(reply.status, 507) << reply.body;
    EXPECT_EQ(reply.json(), (Json{{"detail", kNotKept}}));
    const std::optional<RunMeta> meta = local_->meta("local", batch.run_id);
    EXPECT_EQ(meta->status, "done");
    EXPECT_FALSE(fs::exists(books_file(batch.run_id)));
    EXPECT_EQ(get("/api/documents/" + batch.run_id).json()["documents"][0]["foreign_line"]["text"], "The Cash Store");
    *refused = false;
  }
  EXPECT_EQ(answer(batch.run_id, "document_1").status, 202);
  EXPECT_EQ(wait_for_batch(batch.run_id)["status"], "done");
  EXPECT_TRUE(parse_json(read_text(books_file(batch.run_id)))["one_document"].contains("document_1"));
}

// A stop before a batch queued for an answer was read again: at the next start it is read
// again where its result was not read with the answers its books hold, else done as it is.
TEST_F(OneDocumentRoutes, ABatchTheStopCutShortOfItsAnswerIsReadWithItAtTheNextStart) {
  const Reply uploaded = upload_batch({{"kind", "invoice"}, {"files", cash_store_pdf(), "cash-store.pdf"}});
  ASSERT_EQ(uploaded.status, 201) << uploaded.body;
  const std::string batch = uploaded.json()["batch_id"];
  ASSERT_EQ(documents_of(batch)[0]["reason"], kSeveral);
  stop();
  service_.reset();
  const auto stopped_at = [&](const char* status, const char* books) {
    LocalRunStore store(settings_.data_dir / "documents");
    RunMeta meta = *store.meta("local", batch);
    meta.status = status;
    store.update(meta);
    store.save_extra(meta, "books", books);
  };
  const char* answered = R"({"one_document": {"document_1": {"by": "local"}}})";
  for (const char* status : {"queued", "processing"}) {
    SCOPED_TRACE(status);
    // Answered, not yet read with it: read with it now.
    stopped_at(status, answered);
    start();
    Json documents = documents_of(batch);
    EXPECT_EQ(documents[0]["disposition"], "PASS") << documents[0].dump();
    EXPECT_TRUE(has_finding(documents[0], kAnswered));
    stop();
    service_.reset();
    // Already read with it: done as it is, never read again.
    const auto read_at = fs::last_write_time(batch_dir(batch) / "result.json");
    stopped_at(status, answered);
    start();
    EXPECT_EQ(get("/api/documents/" + batch + "/progress").json()["status"], "done");
    EXPECT_EQ(fs::last_write_time(batch_dir(batch) / "result.json"), read_at);
    settle();
    EXPECT_EQ(fs::last_write_time(batch_dir(batch) / "result.json"), read_at);
    stop();
    service_.reset();
    // Taken back: read without it.
    stopped_at(status, "{}");
    start();
    EXPECT_EQ(documents_of(batch)[0]["reason"], kSeveral);
    stop();
    service_.reset();
  }
}

}  // namespace
}  // namespace cw::service_test
