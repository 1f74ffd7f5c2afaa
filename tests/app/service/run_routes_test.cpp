// The run routes against a real server: upload, progress, result, export and
// deletion of a run, and the upload's refusals in their order.
#include <array>

#include "tests/app/service/service_fixture.h"
#include "tests/support/clock_zone.h"

namespace cw::service_test {
namespace {

// A test that needs other settings or another engine stops the server that SetUp started, resets
// service_ and calls start again, in that order.
class RunRoutes : public ServiceFixture {
 protected:
  void SetUp() override { start(); }

  // An ASSERT_ macro cannot be used in a function that returns a value, so a refused upload is
  // recorded with its body and the function still goes on to read the run_id.
  std::string created_run(const std::vector<Part>& parts) {
    const Reply reply = upload(parts);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.json()["run_id"].get<std::string>();
  }
};

// The steps depend on their order: the checks of the list, the files and the exports need the run
// to be there, so deletion comes last.
TEST_F(RunRoutes, UploadFollowReadExportAndDeleteOneRun) {
  // The currency entries pair with the files by position. A blank one is accepted, and so is a
  // code with spaces round it. The first name carries a Windows folder path, of which only
  // March.PDF may remain.
  const std::string run_id = created_run({{"files", "%PDF-1.4 statement", "C:\\Statements\\March.PDF"},
                                          {"files", "date,amount\n", "april.csv"},
                                          {"currency", ""},
                                          {"currency", " CAD "}});
  const Json progress = wait_for_run(run_id);
  EXPECT_EQ(progress["status"], "done");
  EXPECT_EQ(progress["pages_read"], 2);
  ASSERT_EQ(progress["files"].size(), 2u);
  // The whole object is compared, so a key added to a file's progress fails here too. The size is
  // the byte count of the uploaded text: 8 for "%PDF-1.4", 1 for the space and 9 for "statement"
  // make 18.
  EXPECT_EQ(progress["files"][0], Json::parse(R"({"file_id":"document_1","name":"March.PDF","size":18,"state":"done"})"));
  EXPECT_EQ(progress["files"][1]["name"], "april.csv");
  EXPECT_TRUE(progress["error"].is_null());

  const Reply result = get("/api/runs/" + run_id);
  EXPECT_EQ(result.status, 200);
  // Both sides are parsed, so a difference in spacing does not count here;
  // TheStoredResultIsServedAsStoredUnlessItIsDamaged compares the bytes.
  EXPECT_EQ(result.json(), parse_json(golden_result()));

  const Json runs = get("/api/runs").json();
  ASSERT_EQ(runs["runs"].size(), 1u);
  EXPECT_EQ(runs["runs"][0]["run_id"], run_id);
  // This counts the statements in the result, not the files uploaded, of which there were two.
  EXPECT_EQ(runs["runs"][0]["statement_count"], 3);
  EXPECT_EQ(runs["runs"][0]["first_file"], "March.PDF");

  const Reply pdf = get("/api/runs/" + run_id + "/files/document_1/pdf");
  EXPECT_EQ(pdf.status, 200);
  EXPECT_EQ(pdf.header("content-type"), "application/pdf");
  EXPECT_EQ(pdf.body, "%PDF-1.4 statement");
  // Without this header a browser shows the PDF in place instead of saving it as a download.
  EXPECT_FALSE(pdf.has("content-disposition"));
  // The CSV is a file of the run, so the refusal is about the missing PDF and must not read like
  // the one for a run that is gone.
  const Reply csv_pdf = get("/api/runs/" + run_id + "/files/document_2/pdf");
  EXPECT_EQ(csv_pdf.status, 404);
  EXPECT_EQ(csv_pdf.json()["detail"], "No PDF for this file.");

  // Every format either downloads as an attachment or is refused by the export
  // with its own sentence; none fails.
  for (const char* fmt : {"xlsx", "csv", "qbo", "iif", "qbcsv", "xero_csv", "xero_ofx", "certificate"}) {
    SCOPED_TRACE(fmt);
    const Reply exported = get("/api/runs/" + run_id + "/export?fmt=" + fmt);
    // A 409 with a sentence is the one accepted alternative to a download. Any other status but
    // 200 ends the test at the ASSERT below, with the body printed.
    if (exported.status == 409) {
      EXPECT_FALSE(exported.json()["detail"].get<std::string>().empty());
      continue;
    }
    ASSERT_EQ(exported.status, 200) << exported.body;
    EXPECT_TRUE(exported.header("content-disposition").starts_with("attachment; filename=\""));
    EXPECT_FALSE(exported.body.empty());
  }
  // The golden run holds statements that did not pass: the workbook comes with
  // the certificate, zipped under the run's id.
  const Reply workbook = get("/api/runs/" + run_id + "/export?fmt=xlsx");
  EXPECT_EQ(workbook.header("content-type"), "application/zip");
  EXPECT_EQ(workbook.header("content-disposition"), "attachment; filename=\"cobblewhistle_" + run_id + "_xlsx.zip\"");
  // A zip archive opens with the letters PK, so this checks the content itself and not just the
  // header's claim.
  EXPECT_TRUE(workbook.body.starts_with("PK"));

  // "pdf" has a form the query rules accept, so it gets the sentence for an unknown format and not
  // the one for an unreadable request that "XLSX" gets in the next test. In the same way
  // document_9 is well formed but names no statement of this run.
  EXPECT_EQ(get("/api/runs/" + run_id + "/export?fmt=pdf").json()["detail"], "That export format is not available.");
  EXPECT_EQ(get("/api/runs/" + run_id + "/export?fmt=xlsx&statement=document_9").json()["detail"],
            "That statement is not part of this run.");

  EXPECT_EQ(del("/api/runs/" + run_id).status, 204);
  // A second delete is answered as for a run that never existed, not with another 204.
  const Reply again = del("/api/runs/" + run_id);
  EXPECT_EQ(again.status, 404);
  EXPECT_EQ(again.json()["detail"], "That run no longer exists. It may have been deleted.");
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), 0u);
}

// The run id in these requests is well formed but no such run exists. A query that keeps the rules
// therefore ends in 404, and a 400 shows that the query was refused before the run was looked up.
TEST_F(RunRoutes, ExportQueryRulesAreCheckedBeforeTheRun) {
  constexpr std::array<const char*, 6> kUnreadable = {
      "fmt=XLSX",                         // capitals fail the format rule
      "fmt=ab",                           // too short
      "fmt=xlsx&override=true",           // override is 0 or 1
      "fmt=xlsx&statement=document_12345",  // five digits
      "",                                 // fmt is required
      "fmt=xlsx&uncoded_out=",            // an empty account head
  };
  for (const char* query : kUnreadable) {
    SCOPED_TRACE(query);
    const Reply reply = get(std::string("/api/runs/20240101000000-0000abcd/export?") + query);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json()["detail"], "The request could not be read. Check it and try again.");
  }
  // The length limit on an account head is met from both sides: 201 letters break the rule and
  // give 400, while 200 pass it and reach the lookup, which gives 404.
  const Reply long_head = get("/api/runs/20240101000000-0000abcd/export?fmt=xlsx&uncoded_in=" + std::string(201, 'a'));
  EXPECT_EQ(long_head.status, 400);
  const Reply fine_head = get("/api/runs/20240101000000-0000abcd/export?fmt=xlsx&uncoded_in=" + std::string(200, 'a'));
  EXPECT_EQ(fine_head.status, 404);
}

TEST_F(RunRoutes, MissingRunsAllReadAsGone) {
  // "abc" does not have the form of a run id, while the second id has it but names nothing. Both
  // must give the same status and sentence, on the result, progress and PDF routes alike.
  for (const char* path : {"/api/runs/abc", "/api/runs/20240101000000-0000abcd", "/api/runs/abc/progress",
                           "/api/runs/abc/files/document_1/pdf"}) {
    SCOPED_TRACE(path);
    const Reply reply = get(path);
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json()["detail"], "That run no longer exists. It may have been deleted.");
  }
}

TEST_F(RunRoutes, UploadRefusalsInTheirOrder) {
  struct Case {
    const char* why;
    std::vector<Part> parts;
    int status;
    const char* detail;
  };
  // Currency entries are counted against the files only when some are sent. Two files with one
  // entry are refused, but the file type cases send none and still get as far as their 415.
  const std::vector<Case> cases = {
      {"no files part at all", {{"currency", "CAD"}}, 400, "The request could not be read. Check it and try again."},
      {"one currency entry for two files",
       {{"files", "a", "a.pdf"}, {"files", "b", "b.pdf"}, {"currency", ""}},
       400,
       "Each file needs its own currency entry, even if it is blank."},
      {"lower-case currency", {{"files", "a", "a.pdf"}, {"currency", "cad"}}, 400,
       "A currency must be a three-letter code, such as CAD."},
      {"four letters", {{"files", "a", "a.pdf"}, {"currency", "CADX"}}, 400,
       "A currency must be a three-letter code, such as CAD."},
      {"currency bytes that are not text", {{"files", "a", "a.pdf"}, {"currency", "\xFF\xFE\xFD"}}, 400,
       "A currency must be a three-letter code, such as CAD."},
      {"a text file", {{"files", "a", "notes.txt"}}, 415, "A file type is not supported."},
      {"no extension", {{"files", "a", "README"}}, 415, "A file type is not supported."},
      {"only a leading dot", {{"files", "a", ".pdf"}}, 415, "A file type is not supported."},
      {"a trailing dot", {{"files", "a", "statement.pdf."}}, 415, "A file type is not supported."},
      // Files are examined one at a time: the first file's currency is met before
      // the second file's type.
      {"bad currency first, bad type second",
       {{"files", "a", "a.pdf"}, {"files", "b", "b.txt"}, {"currency", "usd"}, {"currency", "CAD"}},
       400,
       "A currency must be a three-letter code, such as CAD."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = upload(test.parts);
    EXPECT_EQ(reply.status, test.status);
    EXPECT_EQ(reply.json()["detail"], test.detail);
  }
  // None of the refused uploads may leave a run behind in the list.
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), 0u);
}

TEST_F(RunRoutes, AFormThatCannotBeReadIsRefusedAsUnreadable) {
  // The first body never contains the boundary its header names, the second names no boundary, and
  // the third is not a form at all. Each stated length matches its body, 11 bytes for "not a
  // form!" and 2 for "{}", so it is the form that is refused and not a body cut short.
  constexpr std::array<const char*, 3> kBodies = {
      "Content-Type: multipart/form-data; boundary=xyz\r\nContent-Length: 11\r\n\r\nnot a form!",
      "Content-Type: multipart/form-data\r\nContent-Length: 2\r\n\r\n{}",
      "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}",
  };
  for (const char* tail : kBodies) {
    SCOPED_TRACE(tail);
    // Each tail brings the last headers, the blank line and the body, so every other header has to
    // be written before it.
    const Reply reply = raw_request(port_, "POST /api/runs HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin() +
                                               "\r\nConnection: close\r\n" + tail);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json()["detail"], "The request could not be read. Check it and try again.");
  }
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), 0u);
}

TEST_F(RunRoutes, FileCountLimitAndSizeLimit) {
  // The server thread runs on the object that service_ holds, so the server has to stop before
  // that object is destroyed.
  stop();
  service_.reset();
  start([](Settings& settings) {
    settings.max_files = 2;
    settings.max_file_bytes = 8;
  });
  // Each file is one byte, well under the limit of eight, so the count of three against two is the
  // only thing to refuse.
  const Reply too_many = upload({{"files", "a", "a.pdf"}, {"files", "b", "b.pdf"}, {"files", "c", "c.pdf"}});
  EXPECT_EQ(too_many.status, 413);
  EXPECT_EQ(too_many.json()["detail"], "Add at most 2 files to one run.");
  // Nine bytes are one over the limit. The sentence gives the limit in whole megabytes, so eight
  // bytes read as 0.
  const Reply too_large = upload({{"files", "123456789", "a.pdf"}});
  EXPECT_EQ(too_large.status, 413);
  EXPECT_EQ(too_large.json()["detail"], "A file is larger than 0 MB.");
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), 0u);
  // Exactly two files are still accepted, without currency entries and with an extension in
  // capitals.
  EXPECT_EQ(upload({{"files", "a", "Scan.PDF"}, {"files", "b", "b.csv"}}).status, 201);
}

// With a run limit of 1 << 20, or 1048576 bytes, a body of 2 << 20, or 2097152 bytes, is let
// through and one byte more is refused.
TEST_F(RunRoutes, UploadLimitIsTheRunLimitPlusOneMebibyte) {
  stop();
  service_.reset();
  start([](Settings& settings) { settings.max_run_bytes = 1 << 20; });
  // The stated length and the bytes sent are separate, so a request can announce a body that it
  // never sends.
  const auto post = [this](std::size_t stated, std::size_t sent) {
    return raw_request(port_, "POST /api/runs HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin() +
                                  "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(stated) +
                                  "\r\nConnection: close\r\n\r\n" + std::string(sent, 'x'));
  };
  // At the limit the body passes and the route finds no form in it.
  const Reply at_limit = post(2 << 20, 2 << 20);
  EXPECT_EQ(at_limit.status, 400);
  EXPECT_EQ(at_limit.json()["detail"], "The request could not be read. Check it and try again.");
  // No body follows, so the 413 has to come from the Content-Length of 2097153 alone, before
  // anything is read.
  const Reply over = post((2 << 20) + 1, 0);
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.json()["detail"], "These files are larger than one run allows. Split them into two runs.");
}

TEST_F(RunRoutes, ResultOfAnUnfinishedOrFailedRun) {
  stop();
  service_.reset();
  // An engine that throws must fail the run and leave the server answering, as the requests below
  // need it to.
  start({}, [](const std::vector<InputDocument>&, const Bytes&, const PageListener&) -> EngineOutput {
    throw IoError("/home/someone/statement.pdf unreadable");
  });
  const std::string run_id = created_run({{"files", "a", "a.pdf"}});
  const Json progress = wait_for_run(run_id);
  EXPECT_EQ(progress["status"], "failed");
  const Reply result = get("/api/runs/" + run_id);
  EXPECT_EQ(result.status, 409);
  // The refusal repeats the error that the run's progress reports, so a client sees one wording on
  // both routes. It is a 409 and not a 404 because the run still exists.
  EXPECT_EQ(result.json()["detail"], progress["error"]);
  EXPECT_EQ(get("/api/runs/" + run_id + "/export?fmt=xlsx").status, 409);
}

// The stored result is the reply itself, byte for byte; a stored file changed since it
// was written is checked again, and a damaged one is never answered as a result.
TEST_F(RunRoutes, TheStoredResultIsServedAsStoredUnlessItIsDamaged) {
  const std::string run_id = created_run({{"files", "%PDF-1.4 statement", "March.pdf"}});
  EXPECT_EQ(wait_for_run(run_id)["status"], "done");
  const fs::path stored = settings_.data_dir / "runs" / run_id / "result.json";
  const Reply first = get("/api/runs/" + run_id);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.header("content-type"), "application/json");
  EXPECT_EQ(first.body, read_text(stored));

  // Each text differs in size from the last one served, as an edit by hand would.
  const std::string whole = read_text(stored);
  struct Case {
    const char* why;
    std::string text;
    bool served;
  };
  // The order matters. Once the first text has been served, the later ones are measured against
  // that short text and no longer against the original result. The "same size" case has the size
  // of the original.
  const Case cases[] = {
      {"rewritten well-formed", R"({"schema":"cobblewhistle.run-result.v1","statements":[]})", true},
      {"cut short", whole.substr(0, whole.size() / 2), false},
      {"same size, one brace lost", "x" + whole.substr(1), false},
      {"empty", "", false},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the request below. Truncating removes what is left of a longer earlier text.
    std::ofstream(stored, std::ios::binary | std::ios::trunc) << entry.text;
    const Reply reply = get("/api/runs/" + run_id);
    if (entry.served) {
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(reply.body, entry.text);
    } else {
      // The exact status is left open; what counts is that damaged text never goes out as a 200
      // and that the client gets a JSON refusal.
      EXPECT_NE(reply.status, 200);
      EXPECT_TRUE(reply.json().contains("detail")) << reply.body;
    }
  }
}

// A run read again takes every file it holds, a photo as well as a PDF, each with the
// currency given at upload, unless one file is asked for in another currency.
TEST_F(RunRoutes, ReadingAgainKeepsEveryFileAndItsCurrency) {
  const std::string run_id = created_run({{"files", "%PDF-1.4 march", "march.pdf"},
                                          {"files", "\x89PNG photo", "receipt photo.png"},
                                          {"files", "date,amount\n", "april.csv"},
                                          {"currency", "CAD"},
                                          {"currency", "USD"},
                                          {"currency", ""}});
  (void)wait_for_run(run_id);
  // This reads the run's meta.json from the data folder, to check what was kept and not what a
  // route chooses to show.
  const auto stored = [this](const std::string& id) {
    return parse_json(read_text(settings_.data_dir / "runs" / id / "meta.json"))["files"];
  };
  // An empty body asks for the whole run; a "files" list picks files by their ids in the source
  // run.
  const auto read_again = [this, &run_id](const std::string& body) {
    return from_result(client().Post(("/api/runs/" + run_id + "/again").c_str(), body, "application/json"));
  };

  const Reply whole = read_again("");
  ASSERT_EQ(whole.status, 201) << whole.body;
  const std::string again_id = whole.json()["run_id"].get<std::string>();
  EXPECT_NE(again_id, run_id);
  const Json files = stored(again_id);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0]["name"], "march.pdf");
  EXPECT_EQ(files[0]["currency_assertion"], "CAD");
  EXPECT_EQ(files[1]["name"], "receipt photo.png");
  // The stored name is made from the file's position and extension, so the space in "receipt
  // photo.png" does not reach the disk. A blank currency, as on the third file, is kept as null.
  EXPECT_EQ(files[1]["stored_name"], "f2.png");
  EXPECT_EQ(files[1]["currency_assertion"], "USD");
  EXPECT_TRUE(files[2]["currency_assertion"].is_null());
  EXPECT_EQ(read_text(settings_.data_dir / "runs" / again_id / "files" / "f2.png"), "\x89PNG photo");
  EXPECT_EQ(wait_for_run(again_id)["status"], "done");

  // document_3 was uploaded with a blank currency. The new run holds that file alone, with the
  // code stripped of its spaces.
  const Reply one = read_again(R"({"files": [{"file_id": "document_3", "currency": " USD "}]})");
  ASSERT_EQ(one.status, 201) << one.body;
  const Json only = stored(one.json()["run_id"].get<std::string>());
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0]["name"], "april.csv");
  EXPECT_EQ(only[0]["currency_assertion"], "USD");
  // With no currency key the file keeps the one from its upload, which for document_2 was USD.
  const Reply kept = read_again(R"({"files": [{"file_id": "document_2"}]})");
  ASSERT_EQ(kept.status, 201) << kept.body;
  EXPECT_EQ(stored(kept.json()["run_id"].get<std::string>())[0]["currency_assertion"], "USD");

  struct Case {
    const char* why;
    std::string body;
    int status;
    const char* detail;
  };
  const Case refusals[] = {
      {"a file the run does not hold", R"({"files": [{"file_id": "document_9"}]})", 400,
       "That file is not part of this run."},
      {"a currency in lower case", R"({"files": [{"file_id": "document_1", "currency": "cad"}]})", 400,
       "A currency must be a three-letter code, such as CAD."},
      {"no files named", R"({"files": []})", 400, "The request could not be read. Check it and try again."},
      {"a key it does not take", R"({"files": [{"file_id": "document_1", "name": "x.pdf"}]})", 400,
       "The request could not be read. Check it and try again."},
      {"not JSON", "files=document_1", 400, "The request could not be read. Check it and try again."},
  };
  // Four runs exist by now, the first and three read from it. The count is taken here so that a
  // refusal that still made a run would show.
  const std::size_t runs_before = get("/api/runs").json()["runs"].size();
  for (const Case& refusal : refusals) {
    SCOPED_TRACE(refusal.why);
    const Reply reply = read_again(refusal.body);
    EXPECT_EQ(reply.status, refusal.status);
    EXPECT_EQ(reply.json()["detail"], refusal.detail);
  }
  EXPECT_EQ(get("/api/runs").json()["runs"].size(), runs_before);
  const Reply gone = from_result(client().Post("/api/runs/20240101000000-0000abcd/again", "", "application/json"));
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(gone.json()["detail"], "That run no longer exists. It may have been deleted.");
}

// A run read again and the run it reads again each name the other while it is there:
// the new run the run it reads and the currency asked, the earlier run every run that
// read it again, in the order they were made.
TEST_F(RunRoutes, ARunReadAgainAndItsSourceNameEachOther) {
  // The first file has no currency and the second has CAD, so a link that showed a file's own
  // currency would differ from one that shows the currency asked.
  const std::string run_id = created_run({{"files", "%PDF-1.4 march", "march.pdf"},
                                          {"files", "date,amount\n", "april.csv"},
                                          {"currency", ""},
                                          {"currency", "CAD"}});
  (void)wait_for_run(run_id);
  const auto read_again = [this, &run_id](const std::string& body) {
    const Reply reply = from_result(client().Post(("/api/runs/" + run_id + "/again").c_str(), body, "application/json"));
    EXPECT_EQ(reply.status, 201) << reply.body;
    return reply.json()["run_id"].get<std::string>();
  };
  // The same path that starts another reading on POST lists the links between runs on GET.
  const auto links = [this](const std::string& id) {
    const Reply reply = get("/api/runs/" + id + "/again");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json();
  };
  const auto ids = [](const Json& list) {
    std::vector<std::string> out;
    for (const Json& link : list) out.push_back(link["run_id"].get<std::string>());
    return out;
  };

  // Never read again, it names no other run.
  EXPECT_EQ(links(run_id), parse_json(R"({"read_from": null, "read_again": []})"));

  const std::string in_usd = read_again(R"({"files": [{"file_id": "document_1", "currency": "USD"}]})");
  // This run is made after in_usd, an order the list below has to keep. Its links show null even
  // for document_2, which was uploaded as CAD, because no currency was asked for.
  const std::string whole = read_again("");
  const Json from = links(in_usd)["read_from"];
  EXPECT_EQ(from["run_id"], run_id);
  EXPECT_EQ(from["files"], parse_json(R"([{"file_id": "document_1", "currency": "USD"}])"));
  const Json source = get("/api/runs/" + run_id + "/progress").json();
  EXPECT_EQ(from["created_at"], source["created_at"]);
  {
    // Each run named by when it was made; at Greenwich the moment reads as its clock did.
    const fixture::ClockZone greenwich("UTC0");
    // The server runs as a thread of this process, so the zone set here governs its conversion
    // too. At UTC the local created_at and created_utc show the same time, and only the Z is
    // added.
    EXPECT_EQ(links(in_usd)["read_from"]["created_utc"], source["created_at"].get<std::string>() + "Z");
  }
  // Read again whole, no currency was asked: each file's own was taken.
  EXPECT_EQ(links(whole)["read_from"]["files"],
            parse_json(R"([{"file_id": "document_1", "currency": null}, {"file_id": "document_2", "currency": null}])"));
  EXPECT_TRUE(links(whole)["read_again"].empty());

  const Json again = links(run_id);
  EXPECT_TRUE(again["read_from"].is_null());
  // Both runs are listed under the source, the one that took a single file as well as the one that
  // took them all.
  EXPECT_EQ(ids(again["read_again"]), (std::vector<std::string>{in_usd, whole}));
  EXPECT_EQ(again["read_again"][0]["files"], parse_json(R"([{"file_id": "document_1", "currency": "USD"}])"));

  // A deleted run is no longer named, either way.
  (void)wait_for_run(in_usd);
  (void)wait_for_run(whole);
  // Both later runs have finished by now, so no deletion meets a run still being read.
  EXPECT_EQ(del("/api/runs/" + in_usd).status, 204);
  EXPECT_EQ(ids(links(run_id)["read_again"]), (std::vector<std::string>{whole}));
  // Deleting the source leaves the run read from it in place, with read_from turned to null, while
  // the source's own links answer 404.
  EXPECT_EQ(del("/api/runs/" + run_id).status, 204);
  EXPECT_TRUE(links(whole)["read_from"].is_null());
  EXPECT_EQ(get("/api/runs/" + run_id + "/again").status, 404);
}

TEST_F(RunRoutes, MaskedModeServesSyntheticNamesAndBlankPdfs) {
  stop();
  service_.reset();
  start([](Settings& settings) { settings.mask = true; });
  const std::string run_id = created_run({{"files", "%PDF-1.4 real", "Client Name March.pdf"}, {"files", "x", "b.csv"}});
  const Json progress = wait_for_run(run_id);
  // The shown names are numbered by the file's position and end in .pdf even for b.csv. The
  // file_id stays as it was, so requests for a file still work.
  EXPECT_EQ(progress["files"][0]["name"], "statement-01.pdf");
  EXPECT_EQ(progress["files"][1]["name"], "statement-02.pdf");
  EXPECT_EQ(progress["files"][1]["file_id"], "document_2");
  // The run list has to hide the name too, not just the progress reply.
  EXPECT_EQ(get("/api/runs").json()["runs"][0]["first_file"], "statement-01.pdf");
  const Reply pdf = get("/api/runs/" + run_id + "/files/document_1/pdf");
  EXPECT_EQ(pdf.status, 200);
  EXPECT_TRUE(pdf.body.starts_with("%PDF-1.4"));
  // The uploaded bytes contained the word "real", so finding it here would mean that the stored
  // file was sent in place of a blank one.
  EXPECT_EQ(pdf.body.find("real"), std::string::npos);
}

}  // namespace
}  // namespace cw::service_test
