// A statement's cheque images over a real service, on a run stored from a generated
// TD Business statement whose cheque captions print just above the images.
#include <gtest/gtest.h>

#include "app/service/engine_step.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/store/store_test_support.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_roads.h"

namespace cw::service_test {
namespace {

// Runs a real service with a scripted engine and asks it, over HTTP, for the cheque list of a
// statement and for single cheque images. Each test starts the service and gets a finished run
// into the store. Some then edit the stored result.json or PDF on disk before the first cheque
// request, because detection works from those stored files. What detection found is kept per file
// in cheques.json, and the cheques_ log lines show how often it ran.
constexpr char RUN_GONE[] = "That run no longer exists. It may have been deleted.";
constexpr char RUN_BUSY[] = "This run is still being processed.";
constexpr char NOT_READ_TEXT[] = "The request could not be read. Check it and try again.";

// Reads the PDF inputs with their text layer; the masthead's logo scripted as read "TD".
EngineOutput text_layer_engine(const std::vector<InputDocument>& inputs, const Bytes& key, const PageListener&) {
  run::RunServices services = run::engine_services();
  services.extract_pdf = testing::text_layer_extractor();
  // Answers one page with one box whatever file or pages are asked for, so parsing here never
  // waits on a real OCR engine.
  services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest&) {
    return std::vector<OcrPage>{
        OcrPage{.number = 1,
                .width = 612,
                .height = 792,
                .boxes = {OcrBox{
                    .x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
  };
  // Only inputs ending in .pdf go on to the parser. The card.csv that stored_run uploads is
  // dropped here, which is why its run starts with a single statement.
  std::vector<InputDocument> pdfs;
  for (const InputDocument& input : inputs)
    if (input.path().extension() == ".pdf") pdfs.push_back(input);
  const RunResult result = run::parse_run_with(pdfs, services);
  // The JSON is built from the same filtered list that was parsed, so the result and its inputs
  // line up.
  return EngineOutput{.result_json = to_json(result, engine_wire_directory(), pdfs, key),
                      .statement_count = result.statements.size()};
}

std::string statement_pdf() {
  // The generated ledger carries cheque 101 for 250.00 and cheque 102 for 1480.10, the values the
  // kept cheques.json is compared with below.
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  ledger.cheque_captions = fixture::TdBusinessLedger::ChequeCaption::kAbove;
  return fixture::to_pdf(fixture::td_business_statement(ledger));
}

// The log capture is a member, so it is already listening when a test's body starts the service,
// and the counts of log lines cover the whole test.
class ChequeRoutes : public ServiceFixture {
 protected:
  // Hands text_layer_engine to the service as its engine, so every run a test uploads is parsed by
  // the function above.
  void start_with(bool mask) {
    start([mask](Settings& settings) { settings.mask = mask; }, text_layer_engine);
  }
  // A done run of the statement and a CSV input, its result given a second
  // statement of the same file that prints only the first cheque's row, and a
  // statement read from the CSV.
  std::string stored_run() {
    // The upload order gives the ids: the PDF becomes document_1 and the CSV document_2.
    const Reply created = upload({{"files", statement_pdf(), "statement.pdf"}, {"files", "a,b\n", "card.csv"}});
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_EQ(created.status, 201);
    const std::string run_id = created.json()["run_id"];
    // The run has to be finished before result.json is edited, or the run's own write could
    // replace the edit.
    EXPECT_EQ(wait_for_run(run_id)["status"], "done");
    const fs::path result_path = run_dir(run_id) / "result.json";
    Json result = parse_json(read_text(result_path));
    EXPECT_EQ(result["statements"].size(), 1u);
    // A copy, not a reference: the first statement must keep all its rows, and the array it sits
    // in grows further down.
    Json second = result["statements"][0];
    // The part before the dot names the file and the suffix the statement within it, so this one
    // shares document_1's images.
    second["document_ref"] = "document_1.s2";
    // Looks for the cheque in the row's whole JSON text, so it does not matter which member holds
    // the description. With the row of 101 kept and that of 102 dropped, image 0 can be linked in
    // this statement and image 1 cannot.
    Json rows = Json::array();
    for (const Json& row : second["rows"])
      if (row.dump().find("CHQ#101") != std::string::npos) rows.push_back(row);
    EXPECT_EQ(rows.size(), 1u);
    second["rows"] = rows;
    Json from_csv = second;
    // Only the reference ties this statement to the CSV; its rows are still those copied from the
    // PDF's statement.
    from_csv["document_ref"] = "document_2";
    result["statements"].push_back(second);
    result["statements"].push_back(from_csv);
    // The stream is a temporary, closed at the end of this statement, so the new result is on disk
    // before the run id is returned.
    std::ofstream(result_path, std::ios::binary | std::ios::trunc) << dumps(result);
    return run_id;
  }
  fs::path run_dir(const std::string& run_id) const { return settings_.data_dir / "runs" / run_id; }
  // The statement goes into the query as it stands, so a caller passes only text that needs no
  // escaping.
  Reply cheques(const std::string& run_id, const std::string& statement) const {
    return get("/api/runs/" + run_id + "/cheques?statement=" + statement);
  }

  testing::LogCapture log;
};

// Keeps the lines in the order they were logged. The word may stand anywhere in a line, so
// "cheques_" finds both cheques_failed and cheques_found.
std::vector<std::string> lines_with(const std::vector<std::string>& lines, std::string_view word) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.find(word) != std::string::npos) found.push_back(line);
  return found;
}

TEST_F(ChequeRoutes, EachImageIsListedBesideItsRowAndDetectedOnce) {
  start_with(false);
  const std::string run_id = stored_run();
  const Reply first = cheques(run_id, "document_1");
  ASSERT_EQ(first.status, 200) << first.body;
  const Json listed = first.json()["cheques"];
  ASSERT_EQ(listed.size(), 2u);
  for (int index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const Json& cheque = listed[index];
    std::vector<std::string> keys;
    for (const auto& [key, value] : cheque.items()) keys.push_back(key);
    // Comparing with a vector fixes the order of the members as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"image", "file_id", "status", "row_index", "number", "page"}));
    EXPECT_EQ(cheque["image"], index);
    EXPECT_EQ(cheque["file_id"], "document_1");
    EXPECT_EQ(cheque["status"], "LINKED");
    EXPECT_TRUE(cheque["row_index"].is_number_integer());
    EXPECT_EQ(cheque["page"], 3);
  }
  EXPECT_EQ(listed[0]["number"], "101");
  EXPECT_EQ(listed[1]["number"], "102");
  // The images are kept under the file's id, with no status or row in them. Linking is therefore
  // worked out for each statement asked about, which lets two statements of one file share this
  // entry.
  EXPECT_EQ(read_text(run_dir(run_id) / "cheques.json"),
            R"({"document_1": [{"page": 3, "box": [60.0, 550.0, 400.0, 700.0], "number": "101", )"
            R"("caption_amount": "250.00"}, {"page": 3, "box": [60.0, 350.0, 400.0, 500.0], "number": "102", )"
            R"("caption_amount": "1480.10"}]})");
  EXPECT_EQ(lines_with(log.lines(), "cheques_found"),
            std::vector<std::string>{"info cheques_found file=document_1 images=2"});

  // The second list is answered from the file; the second statement of the same
  // file shares its images, linked against its own rows.
  EXPECT_EQ(cheques(run_id, "document_1").json()["cheques"], listed);
  const Json shared = cheques(run_id, "document_1.s2").json()["cheques"];
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0]["file_id"], "document_1");
  EXPECT_EQ(shared[0]["status"], "LINKED");
  EXPECT_EQ(shared[1]["image"], 1);
  EXPECT_EQ(shared[1]["status"], "NO_ROW");
  // An image without a row still carries row_index, as null.
  EXPECT_EQ(shared[1]["row_index"], nullptr);
  EXPECT_EQ(lines_with(log.lines(), "cheques_found").size(), 1u);

  // The image, rendered afresh.
  const Reply png = get("/api/runs/" + run_id + "/cheques/document_1/1");
  ASSERT_EQ(png.status, 200);
  // The hex escape ends at the P, which is no hex digit, so these are four bytes: 0x89, P, N and
  // G.
  EXPECT_EQ(png.body.substr(0, 4), "\x89PNG");
  EXPECT_EQ(png.header("content-type"), "image/png");
  EXPECT_EQ(png.header("cache-control"), "no-store");
  // Serving an image uses the kept boxes and does not detect again.
  EXPECT_EQ(lines_with(log.lines(), "cheques_found").size(), 1u);
}

// Cheque 205 for 487.50 in a text layer whose map turns 7 into 1 and 8 into 3: the
// gate refuses that layer, and the statement is read from what the page shows.
fixture::Document refused_layer_statement() {
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  ledger.cheque_captions = fixture::TdBusinessLedger::ChequeCaption::kAbove;
  // The row and the cheque's caption must both say 205 and 487.50. Through the wrong map 487.50
  // reads as 431.50, while 205 holds neither a 7 nor an 8 and reads the same, so only the amount
  // can give the layer away.
  ledger.pages[0][1] = {.date = "JUL02", .description = "CHQ#205", .amount = "487.50"};
  ledger.cheques[0] = {.number = "205", .amount = "487.50"};
  return fixture::td_business_statement(ledger);
}

TEST_F(ChequeRoutes, ARefusedTextLayersCaptionsAreReadAsTheStatementWas) {
  const fixture::Document statement = refused_layer_statement();
  int pages_read = 0;
  // Stands in for reading the pages: each word the statement shows becomes one box, and every call
  // is counted. The lambda holds references to the two locals above, which live until the test
  // ends.
  read_pages_ = [&statement, &pages_read](const fs::path&) {
    ++pages_read;
    std::vector<OcrPage> pages;
    for (const PageWords& page : fixture::to_word_document(statement).pages) {
      OcrPage read{.number = page.number, .width = page.width, .height = page.height, .boxes = {}};
      for (const Word& word : page.words)
        read.boxes.push_back(OcrBox{word.x0, word.y0, word.x1, word.y1, word.text, word.text, 0.95});
      pages.push_back(std::move(read));
    }
    return pages;
  };
  start_with(false);
  struct Case {
    const char* why;
    const char* acquisition;
    const char* status;
    int pages_read;
  };
  // Both cases have the same bytes on disk and differ only in the acquisition mode written into
  // the result. Read from the page, the caption's 487.50 equals the row's amount; read from the
  // layer it is 431.50 and differs.
  const Case cases[] = {
      {"read from the page's words, the caption is the row's", "ocr_text_layer_refused", "LINKED", 1},
      // An accepted text layer is what the statement was read from.
      {"an accepted layer is read as it prints", "text_layer", "AMOUNT_DIFFERS", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Set back before the upload, so a page read during the run itself would be counted too.
    pages_read = 0;
    // The run reads the page as it shows; its stored file carries the refused layer.
    const Reply created = upload({{"files", fixture::to_pdf(statement), "statement.pdf"}});
    ASSERT_EQ(created.status, 201);
    const std::string run_id = created.json()["run_id"];
    ASSERT_EQ(wait_for_run(run_id)["status"], "done");
    // The search goes down into subfolders because the stored PDF lies below the run's own folder.
    // Swapping it after the run is done leaves the rows in result.json as they were first read.
    for (const auto& entry : fs::recursive_directory_iterator(run_dir(run_id))) {
      if (entry.path().extension() == ".pdf")
        fixture::write_bytes(entry.path(), fixture::to_pdf(statement, fixture::FontMode::kEmbeddedConflicting));
    }
    const fs::path result_path = run_dir(run_id) / "result.json";
    Json result = parse_json(read_text(result_path));
    result["statements"][0]["acquisition_mode"] = c.acquisition;
    std::ofstream(result_path, std::ios::binary | std::ios::trunc) << dumps(result);

    const Reply listed = cheques(run_id, "document_1");
    ASSERT_EQ(listed.status, 200) << listed.body;
    // The parsed reply is held in a variable because the next line keeps a reference into it.
    const Json body = listed.json();
    const Json& first = body["cheques"][0];
    EXPECT_EQ(first["number"], "205");
    EXPECT_EQ(first["status"], c.status);
    EXPECT_EQ(pages_read, c.pages_read);
  }
}

// The same with the first OCR engine reading the stored file's pages.
TEST_F(ChequeRoutes, RealOcrReadsTheCaptionsOfARefusedTextLayer) {
  const fixture::Document statement = refused_layer_statement();
  // No page reader is scripted in this test, so the captions go through the fixture's own one.
  start_with(false);
  const Reply created = upload({{"files", fixture::to_pdf(statement), "statement.pdf"}});
  ASSERT_EQ(created.status, 201);
  const std::string run_id = created.json()["run_id"];
  ASSERT_EQ(wait_for_run(run_id)["status"], "done");
  for (const auto& entry : fs::recursive_directory_iterator(run_dir(run_id))) {
    if (entry.path().extension() == ".pdf")
      fixture::write_bytes(entry.path(), fixture::to_pdf(statement, fixture::FontMode::kEmbeddedConflicting));
  }
  const fs::path result_path = run_dir(run_id) / "result.json";
  Json result = parse_json(read_text(result_path));
  result["statements"][0]["acquisition_mode"] = "ocr_text_layer_refused";
  std::ofstream(result_path, std::ios::binary | std::ios::trunc) << dumps(result);

  const Reply listed = cheques(run_id, "document_1");
  ASSERT_EQ(listed.status, 200) << listed.body;
  const Json body = listed.json();
  // Fatal, since the lines below index into the list; the reply is printed to show what the OCR
  // made of the captions.
  ASSERT_EQ(body["cheques"].size(), 2u) << body.dump();
  EXPECT_EQ(body["cheques"][0]["number"], "205");
  EXPECT_EQ(body["cheques"][0]["status"], "LINKED");
}

TEST_F(ChequeRoutes, RefusalsOfBothRoutesInTheirOrder) {
  start_with(false);
  const std::string run_id = stored_run();
  // Both runs are made straight in the store and never handed to the engine, so neither one gets
  // finished. They differ in their owner, and requests here are answered as "local".
  const RunMeta theirs = service_->runs().create("someone-else", {}, 1 << 20, 1 << 20);
  RunMeta queued = service_->runs().create("local", {}, 1 << 20, 1 << 20);
  struct Case {
    const char* why;
    std::string path;
    int status;
    std::string detail;
  };
  const std::string list = "/api/runs/" + run_id + "/cheques?statement=";
  const std::string image = "/api/runs/" + run_id + "/cheques/";
  // Several paths have more than one thing wrong, which fixes the order of the checks. Another
  // owner's unfinished run answers 404 and not 409, so ownership comes before state; a queued run
  // asked for document_9 answers 409, so state comes before the statement. Index 10001 is refused
  // as a request, while 10000 passes that check and only then fails against the count of two.
  const std::vector<Case> cases = {
      {"another owner's run", "/api/runs/" + theirs.run_id + "/cheques?statement=document_1", 404, RUN_GONE},
      {"another owner's run, the image", "/api/runs/" + theirs.run_id + "/cheques/document_1/0", 404, RUN_GONE},
      {"a queued run", "/api/runs/" + queued.run_id + "/cheques?statement=document_9", 409, RUN_BUSY},
      {"a queued run, the image", "/api/runs/" + queued.run_id + "/cheques/document_9/0", 409, RUN_BUSY},
      {"no statement", "/api/runs/" + run_id + "/cheques", 400, NOT_READ_TEXT},
      {"a suffix of another form", list + "document_1.x2", 400, NOT_READ_TEXT},
      {"a statement the run does not hold", list + "document_1.s3", 404, "That statement is not part of this run."},
      {"a statement read from a CSV", list + "document_2", 404, "No PDF for this file."},
      {"a file id of another form", image + "statement/0", 400, NOT_READ_TEXT},
      {"a negative index", image + "document_1/-1", 400, NOT_READ_TEXT},
      {"an index past 10000", image + "document_1/10001", 400, NOT_READ_TEXT},
      {"the CSV input", image + "document_2/0", 404, "No PDF for this file."},
      {"an index equal to the count", image + "document_1/2", 404, "No such cheque image."},
      {"the highest index allowed", image + "document_1/10000", 404, "No such cheque image."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = get(c.path);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.json()["detail"], c.detail);
  }
  // A failed run is still being processed as far as its cheques go.
  queued.status = "failed";
  service_->runs().update(queued);
  EXPECT_EQ(get("/api/runs/" + queued.run_id + "/cheques?statement=document_1").status, 409);
}

TEST_F(ChequeRoutes, AFailingDetectionIsKeptAsNoImagesAndNotTriedAgain) {
  start_with(false);
  const std::string run_id = stored_run();
  // The stored PDF cut short after the run read it.
  const fs::path stored = run_dir(run_id) / "files" / "f1.pdf";
  // Read in full before the file is opened for writing, as opening it with trunc empties it.
  const std::string bytes = read_text(stored);
  std::ofstream(stored, std::ios::binary | std::ios::trunc) << bytes.substr(0, 200);
  EXPECT_EQ(cheques(run_id, "document_1").json(), (Json{{"cheques", Json::array()}}));
  // The empty list records that detection was tried, which a missing entry would not.
  EXPECT_EQ(read_text(run_dir(run_id) / "cheques.json"), R"({"document_1": []})");
  EXPECT_EQ(lines_with(log.lines(), "cheques_"),
            (std::vector<std::string>{"warning cheques_failed file=document_1 exception=ExtractionError",
                                      "info cheques_found file=document_1 images=0"}));
  // With no images kept, index 0 already equals the count and is refused like any index past the
  // end.
  EXPECT_EQ(get("/api/runs/" + run_id + "/cheques/document_1/0").json()["detail"], "No such cheque image.");
  // Still the two lines from the first request: asking for an image did not start detection again.
  EXPECT_EQ(lines_with(log.lines(), "cheques_").size(), 2u);
}

TEST_F(ChequeRoutes, MaskedModeShowsNoImageAndWritesNothing) {
  start_with(true);
  const std::string run_id = stored_run();
  // Unmasked, this CSV statement is refused with 404; here it gets an empty list, so masking is
  // decided before the PDF is looked for.
  EXPECT_EQ(cheques(run_id, "document_2").json(), (Json{{"cheques", Json::array()}}));
  EXPECT_EQ(cheques(run_id, "document_1").json(), (Json{{"cheques", Json::array()}}));
  // document_9 is not in the run, yet it gets the same sentence as document_1, so this refusal
  // also comes before the file is looked up.
  for (const char* file_id : {"document_1", "document_9"}) {
    const Reply reply = get("/api/runs/" + run_id + "/cheques/" + file_id + "/0");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json()["detail"], "Cheque images are not shown in masked mode.");
  }
  // Masked requests leave no record, not even the empty list a failed detection leaves.
  EXPECT_FALSE(fs::exists(run_dir(run_id) / "cheques.json"));
}

}  // namespace
}  // namespace cw::service_test
