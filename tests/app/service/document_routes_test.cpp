// The document-batch routes over a real service: the upload's checks in their
// order, the list, the result, progress, the original files and deletion.
#include <gtest/gtest.h>

#include "app/store/mask.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/support/clock_zone.h"

namespace cw::service_test {
namespace {

using documents::DocDisposition;

constexpr char NOT_READ_TEXT[] = "The request could not be read. Check it and try again.";
// The same text serves a deleted batch, another owner's batch and an id that never was one, so the
// answer does not tell them apart.
constexpr char GONE_TEXT[] = "That batch no longer exists. It may have been deleted.";
constexpr char BUSY_TEXT[] = "This batch is still being processed.";
constexpr char UNSUPPORTED[] = "A file type is not supported.";

// All parts share one name and the same bytes. The case with 50 files thus also shows that equal
// names in one batch are accepted.
std::vector<Part> files(int count, const std::string& name = "invoice.pdf") {
  std::vector<Part> parts;
  for (int index = 0; index < count; ++index) parts.push_back({"files", "%PDF-1.4 bytes", name});
  return parts;
}

// Appends `more` behind `parts`. Both are taken by value, so a case can be built from temporaries
// without changing another.
std::vector<Part> with(std::vector<Part> parts, std::vector<Part> more) {
  parts.insert(parts.end(), more.begin(), more.end());
  return parts;
}

class DocumentRoutes : public DocumentBatchFixture {
 protected:
  void SetUp() override {
    document_reader_ = scripted_reader();
    start();
  }
};

TEST_F(DocumentRoutes, AnUploadIsCheckedInOrderAndARefusalStoresNothing) {
  const std::string client_id = service_->clients().create("local", "Harbourline").id;
  // Has the right form but belongs to no client, so it passes the form check and fails on the
  // lookup with 404. "cl_XYZ" below fails on its form with 400.
  const std::string unknown_client = "cl_0123456789abcdef";
  const Part invoice_kind{"kind", "invoice"};
  struct Case {
    const char* why;
    std::vector<Part> parts;
    int status;
    std::string detail;  // empty for an accepted upload
  };
  // Where a case has two faults, the expected answer shows which check runs first: a wrong kind
  // wins over an unknown client, and an unknown client over an unsupported file type. In the long
  // name, 296 letters and ".pdf" make 300 characters; cut to 255, only letters are left, so no
  // extension remains. The limits are tested on both sides, with 50 and 51 files and groups of 80
  // and 81 characters.
  const std::vector<Case> cases = {
      {"a Windows path keeps its last part, the extension compared in lower case",
       {invoice_kind, {"files", "x", "C:\\Users\\me\\scan 1.PDF"}},
       201,
       ""},
      {"no file name is 'document', which has no extension", {invoice_kind, {"files", "x", ""}}, 415, UNSUPPORTED},
      {"a leading dot only", {invoice_kind, {"files", "x", ".pdf"}}, 415, UNSUPPORTED},
      {"a trailing dot", {invoice_kind, {"files", "x", "archive."}}, 415, UNSUPPORTED},
      {"cut to 255 characters, the extension goes",
       {invoice_kind, {"files", "x", std::string(296, 'a') + ".pdf"}},
       415,
       UNSUPPORTED},
      {"a type outside the document suffixes", {invoice_kind, {"files", "x", "card.csv"}}, 415, UNSUPPORTED},
      {"the most files a batch takes", with({invoice_kind}, files(50)), 201, ""},
      {"one file too many", with({invoice_kind}, files(51)), 413, "Add at most 50 files to one batch."},
      {"the kind before the client", with({{"kind", "receipt"}, {"client_id", unknown_client}}, files(1)), 400,
       "Choose what kind of documents these are."},
      {"the client before the files",
       {invoice_kind, {"client_id", unknown_client}, {"files", "x", "card.csv"}},
       404,
       "That client does not exist."},
      {"a known client", with({invoice_kind, {"client_id", client_id}}, files(1)), 201, ""},
      {"a client id of another form", with({invoice_kind, {"client_id", "cl_XYZ"}}, files(1)), 400, NOT_READ_TEXT},
      {"a group of 80 characters", with({invoice_kind, {"group", std::string(80, 'g')}}, files(1)), 201, ""},
      {"a group of 81 characters", with({invoice_kind, {"group", std::string(81, 'g')}}, files(1)), 400, NOT_READ_TEXT},
      {"no kind", files(1), 400, NOT_READ_TEXT},
      {"no files part", {invoice_kind}, 400, NOT_READ_TEXT},
  };
  // Counts the cases expected to be accepted, four in this table, for the comparison with the list
  // at the end.
  std::size_t accepted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = upload_batch(c.parts);
    EXPECT_EQ(reply.status, c.status);
    if (c.detail.empty()) {
      ++accepted;
      EXPECT_TRUE(reply.json().contains("batch_id"));
      // Each accepted batch is waited for, so none is still being worked on when the list and the
      // staging folder are checked.
      wait_for_batch(reply.json()["batch_id"]);
    } else {
      EXPECT_EQ(reply.json(), (Json{{"detail", c.detail}}));
    }
  }
  // The list must hold exactly the accepted uploads. One batch more would mean that a refused
  // upload had been stored.
  EXPECT_EQ(get("/api/documents").json()["batches"].size(), accepted);
  // Nothing staged is left behind.
  EXPECT_TRUE(fs::is_empty(settings_.data_dir / "staging"));
}

TEST_F(DocumentRoutes, AnUploadWritesItsRequestAndClientThenIsRead) {
  const std::string client_id = service_->clients().create("local", "Harbourline").id;
  const Reply created = upload_batch({{"kind", "invoice"},
                                      {"group", "  Spring \xE2\x80\x94 receipts  "},
                                      {"client_id", client_id},
                                      {"files", "x", "C:\\Users\\me\\scan 1.PDF"},
                                      {"files", "y", "Invoice.JPG"}});
  ASSERT_EQ(created.status, 201);
  const std::string batch_id = created.json()["batch_id"];
  EXPECT_EQ(read_text(batch_dir(batch_id) / "request.json"),
            R"({"kind": "invoice", "group": "Spring \u2014 receipts"})");
  EXPECT_EQ(read_text(batch_dir(batch_id) / "client.json"), R"({"client_id": ")" + client_id + R"("})");
  const Json progress = wait_for_batch(batch_id);
  EXPECT_EQ(progress["status"], "done");
  // Only the last part of the Windows path is kept, with its case: ".PDF" stays in capitals though
  // the type check ignores case.
  EXPECT_EQ(progress["files"][0]["name"], "scan 1.PDF");
  EXPECT_EQ(progress["files"][1]["name"], "Invoice.JPG");

  const Json result = get("/api/documents/" + batch_id).json();
  EXPECT_EQ(result["schema"], "cobblewhistle.documents.v1");
  EXPECT_EQ(result["documents"].size(), 2u);
  // No codes were ever put for this batch, and the result answers with an empty object rather than
  // leaving the key out.
  EXPECT_EQ(result["codes"], Json::object());
  EXPECT_EQ(result["client_id"], client_id);
  // The keys are gathered in the order the reply holds them, so this check fixes the order of the
  // top-level fields as well as their names.
  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) keys.push_back(key);
  // The document books add their batch-level view after the documents.
  EXPECT_EQ(keys, (std::vector<std::string>{"schema", "documents", "books", "batch_id", "codes", "client_id"}));

  // A group of blanks is stored empty.
  const Reply blank = upload_batch(with({{"kind", "pd7a"}, {"group", "   "}}, files(1)));
  ASSERT_EQ(blank.status, 201);
  EXPECT_EQ(read_text(batch_dir(blank.json()["batch_id"]) / "request.json"), R"({"kind": "pd7a", "group": ""})");
  // With no client in the upload, the side file is not written at all, rather than written with an
  // empty id.
  EXPECT_FALSE(fs::exists(batch_dir(blank.json()["batch_id"]) / "client.json"));
  // Lets the second batch finish too, so the test does not end while it is still being read.
  wait_for_batch(blank.json()["batch_id"]);
}

TEST_F(DocumentRoutes, TheListCountsTheDocumentsOfDoneBatchesOnly) {
  EXPECT_EQ(get("/api/documents").json(), (Json{{"batches", Json::array()}}));
  // One document of each outcome that the counts tell apart here. PASS counts as passed;
  // UNREADABLE and NO_CONTROLS both count as not passed and once more under their own heading, so
  // not_passed is 2 while not_read and no_controls are 1 each.
  const Json three = wire::batch({wire::document("document_1", "invoice", "PASS"),
                                  wire::document("document_2", "invoice", "UNREADABLE"),
                                  wire::document("document_3", "invoice", "NO_CONTROLS")});
  const RunMeta done = put_batch({"a.pdf", "b.pdf", "c.pdf"}, "done", three);
  // Its result is there, but a failed batch counts nothing.
  const RunMeta failed = put_batch({"a.pdf"}, "failed", three);
  const Json list = get("/api/documents").json();
  ASSERT_EQ(list["batches"].size(), 2u);
  for (const Json& line : list["batches"]) {
    SCOPED_TRACE(line.dump());
    // The lines are told apart by batch id, so the test does not depend on the order of the list.
    const bool is_done = line["batch_id"] == done.run_id;
    EXPECT_EQ(line["kind"], "invoice");
    // The file count comes from the batch's own files, not its result: the failed batch shows 1
    // although its stored result lists three documents.
    EXPECT_EQ(line["file_count"], is_done ? 3 : 1);
    EXPECT_EQ(line["passed"], is_done ? 1 : 0);
    EXPECT_EQ(line["not_passed"], is_done ? 2 : 0);
    EXPECT_EQ(line["failed"], 0);
    EXPECT_EQ(line["no_controls"], is_done ? 1 : 0);
    EXPECT_EQ(line["not_read"], is_done ? 1 : 0);
    // put_batch stores no client side file, so the field is there but null.
    EXPECT_EQ(line["client_id"], nullptr);
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : list["batches"][0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"batch_id", "created_at", "created_utc", "status", "kind", "file_count",
                                            "passed", "not_passed", "failed", "no_controls", "not_read", "client_id"}));
  {
    // At Greenwich the moment a batch was made reads as its clock did.
    const fixture::ClockZone greenwich("UTC0");
    const Json line = get("/api/documents").json()["batches"][0];
    EXPECT_EQ(line["created_utc"], line["created_at"].get<std::string>() + "Z");
  }
  (void)failed;
}

TEST_F(DocumentRoutes, ProgressAndResultFollowTheBatchsState) {
  RunMeta batch = put_batch({"a.pdf", "b.pdf", "c.pdf"}, "processing");
  // One of three files is done. The file states follow from this number and the batch's status:
  // the first is done, the second is being processed, the rest are queued.
  batch.files_done = 1;
  batch.pages_read = 4;
  service_->documents().update(batch);
  const std::string path = "/api/documents/" + batch.run_id;
  // Asks the progress route anew at each call, so the same check can be repeated after every
  // change to the batch.
  const auto states = [&] {
    std::vector<std::string> found;
    const Json progress = get(path + "/progress").json();
    for (const Json& file : progress["files"]) found.push_back(file["state"]);
    return found;
  };
  EXPECT_EQ(states(), (std::vector<std::string>{"done", "processing", "queued"}));
  EXPECT_EQ(get(path + "/progress").json()["pages_read"], 4);
  EXPECT_EQ(get(path).json(), (Json{{"detail", BUSY_TEXT}}));

  batch.status = "failed";
  batch.error = "The service stopped before this finished. Upload the files again.";
  service_->documents().update(batch);
  // A failed batch marks every file failed, even the first, which the unchanged files_done still
  // counts as done.
  EXPECT_EQ(states(), (std::vector<std::string>{"failed", "failed", "failed"}));
  const Reply failed = get(path);
  EXPECT_EQ(failed.status, 409);
  EXPECT_EQ(failed.json()["detail"], *batch.error);
  // Without a stored error the route must still give the user a sentence, so a general one takes
  // its place.
  batch.error = std::nullopt;
  service_->documents().update(batch);
  EXPECT_EQ(get(path).json()["detail"],
            "The documents could not be processed. Try again, and if it keeps happening, tell us.");

  // Done, but its result file is gone.
  batch.status = "done";
  service_->documents().update(batch);
  // Here too the status outweighs the count: all three files are done although files_done is still
  // 1.
  EXPECT_EQ(states(), (std::vector<std::string>{"done", "done", "done"}));
  const Reply missing = get(path);
  // put_batch was given no result to save. A done batch without one answers like a batch still in
  // progress, with 409 and not a server error.
  EXPECT_EQ(missing.status, 409);
  EXPECT_EQ(missing.json()["detail"], BUSY_TEXT);
}

TEST_F(DocumentRoutes, OriginalsAreServedInlineByTheirType) {
  // The stored contents are plain words, not real files, so the types expected below can only come
  // from the extensions. "photo.JPG" checks that capitals do not matter.
  const RunMeta batch = put_batch({"Invoice.pdf", "photo.JPG", "sheet.xlsx"}, "done");
  struct Case {
    const char* file_id;
    int status;
    const char* type;
  };
  constexpr Case cases[] = {
      {"document_1", 200, "application/pdf"},
      {"document_2", 200, "image/jpeg"},
      {"document_3", 200, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"document_4", 404, "application/json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_id);
    const Reply reply = get("/api/documents/" + batch.run_id + "/files/" + c.file_id);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.header("content-type"), c.type);
    // Without a content-disposition header the browser shows the file itself instead of saving it.
    // The nosniff header goes with it, so that the declared type is the one used, and it is
    // expected on the 404 as well.
    EXPECT_FALSE(reply.has("content-disposition"));
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff");
  }
  EXPECT_EQ(get("/api/documents/" + batch.run_id + "/files/document_1").body, "bytes of Invoice.pdf");
  EXPECT_EQ(get("/api/documents/" + batch.run_id + "/files/document_4").json()["detail"],
            "No such file in this batch.");
}

TEST_F(DocumentRoutes, ABatchOfAnotherOwnerOrDeletedIsGoneOnEveryRoute) {
  // Stored for another owner, while the requests of these tests act as "local". It exists and is
  // done, so a 404 can only come from its owner.
  const RunMeta theirs = put_batch({"a.pdf"}, "done", wire::batch({}), "someone-else");
  const RunMeta mine = put_batch({"a.pdf"}, "done", wire::batch({}));
  EXPECT_EQ(del("/api/documents/" + mine.run_id).status, 204);
  EXPECT_FALSE(fs::exists(batch_dir(mine.run_id)));
  // Another owner's batch, a deleted one and an id of the wrong form must answer alike on every
  // route, deletion included. Otherwise the reply would tell that a batch exists.
  for (const std::string& id : {theirs.run_id, mine.run_id, std::string("not-a-batch")}) {
    for (const std::string& suffix : {"", "/progress", "/files/document_1", "/export?fmt=csv"}) {
      SCOPED_TRACE(id + suffix);
      const Reply reply = get("/api/documents/" + id + suffix);
      EXPECT_EQ(reply.status, 404);
      EXPECT_EQ(reply.json()["detail"], GONE_TEXT);
    }
    EXPECT_EQ(del("/api/documents/" + id).status, 404);
  }
  // The refused deletion must not have touched the other owner's files.
  EXPECT_TRUE(fs::exists(batch_dir(theirs.run_id)));
  EXPECT_EQ(get("/api/documents").json()["batches"].size(), 0u);
}

class MaskedDocumentRoutes : public DocumentBatchFixture {
 protected:
  void SetUp() override {
    document_reader_ = scripted_reader();
    // Masking is switched on in the settings at start, so it holds for every request of the test.
    start([](Settings& settings) { settings.mask = true; });
  }
};

TEST_F(MaskedDocumentRoutes, NamesAreMaskedWithTheirSuffixAndOriginalsNeverShown) {
  const RunMeta batch = put_batch({"Acme invoice.pdf", "Invoice.JPG"}, "done");
  const Json progress = get("/api/documents/" + batch.run_id + "/progress").json();
  // The masked name is made from the file's place in the batch, counted from one with two digits,
  // and its own suffix, whose case is kept.
  EXPECT_EQ(progress["files"][0]["name"], "statement-01.pdf");
  EXPECT_EQ(progress["files"][1]["name"], "statement-02.JPG");
  // document_2 exists and document_9 does not, yet both get the same answer. Masked mode refuses
  // before it says whether there is such a file.
  for (const char* file_id : {"document_2", "document_9"}) {
    const Reply reply = get("/api/documents/" + batch.run_id + "/files/" + file_id);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json()["detail"], "Original documents are not shown in masked mode.");
  }
}


TEST_F(MaskedDocumentRoutes, TheResultShowsNoNameHeadLineOrFigureOfTheClient) {
  Json invoice = wire::document("document_1", "invoice", "PASS",
                                {wire::record({wire::money("total", "1047.69"), wire::value("date", "2024-03-14"),
                                               wire::value("invoice_number", "INV-20417")})},
                                "Westbrook March.pdf");
  // The printed text of the total is a second place where the figure stands, written with a dollar
  // sign and a comma. It needs masking of its own, as does the head line below with the client's
  // supplier.
  invoice["records"][0]["values"][0]["evidence"]["raw_text"] = "$1,047.69";
  invoice["head_lines"] =
      Json::array({Json{{"page", 1}, {"line", 0}, {"text", "Westbrook Timber Supply Ltd."}, {"confirmed", true}}});
  const RunMeta batch = put_batch({"Westbrook March.pdf"}, "done", wire::batch({invoice}));
  const Reply reply = get("/api/documents/" + batch.run_id);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body.find("Westbrook"), std::string::npos);
  EXPECT_EQ(reply.body.find("1,047.69"), std::string::npos);
  // Kept in a named value because the references below point into it.
  const Json served = reply.json();
  const Json& document = served["documents"][0];
  EXPECT_EQ(document["name"], "statement-01.pdf");
  EXPECT_EQ(document["head_lines"][0]["text"], "E-TRANSFER 1000");
  // The disposition is not masked: the outcome of the checks stays readable while the client's
  // details do not.
  EXPECT_EQ(document["disposition"], "PASS");
  const Json& values = document["records"][0]["values"];
  EXPECT_EQ(values[0]["value"], digits("1047.69"));
  // The raw text is expected to follow the value, with digits() applied twice to 1047.69, and not
  // the printed "$1,047.69".
  EXPECT_EQ(values[0]["evidence"]["raw_text"], digits(digits("1047.69")));
  // The date is replaced as well: 2024-03-14 went in and another day comes out.
  EXPECT_EQ(values[1]["value"], "2026-03-02");
  EXPECT_EQ(values[2]["value"], digits("INV-20417"));
  // The batch id must come through unchanged, since the other routes are addressed by it.
  EXPECT_EQ(served["batch_id"], batch.run_id);
}

}  // namespace
}  // namespace cw::service_test
