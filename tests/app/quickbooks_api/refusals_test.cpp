// What the QuickBooks Desktop routes refuse, and that a refusal reaches QuickBooks
// no further than it must and leaves no connection open.
#include <gtest/gtest.h>

#include <thread>

#include "app/quickbooks_api/quickbooks_api.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"

namespace cw::qb_api_test {
namespace {

// Has the form of a run id, 14 digits, a hyphen and 8 hex digits, but names no stored run, so a
// body that passes every shape check still ends at 404.
constexpr const char* kRunId = "20250101120000-0123abcd";
const std::string kNotRead = "The request could not be read. Check it and try again.";

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Complete for a dry run and a books check; a post needs a token added. The first test mostly
// changes one member at a time, so that a refusal has one cause.
Json base_posting() {
  return Json{{"run_id", kRunId}, {"statement", "document_1"}, {"company_file", kFile}, {"posting_account", "Chequing"}};
}
// Works on its own copy, so calls can be nested and the caller's body stays as it was; a key
// already present is replaced.
Json with(Json body, const std::string& key, Json value) {
  body[key] = std::move(value);
  return body;
}
Json without(Json body, const std::string& key) {
  body.erase(key);
  return body;
}
Json base_proof() {
  return Json{{"run_id", kRunId}, {"statements", {"document_1"}}, {"company_file", kFile}, {"posting_account", "Chequing"}};
}

// The run named does not exist, so the status tells how far a body got: 400 means its shape was
// refused, 404 means the shape passed and the run was then looked for. A 400 here also shows that
// shape is judged before the run.
TEST_F(QuickBooksApiTest, BodiesOutsideTheirShapeAreRefusedBeforeAnyRunIsRead) {
  start_with_routes();
  struct Case {
    const char* why;
    const char* path;
    std::string body;
    int status;
  };
  const Json post = with(base_posting(), "token", "0123456789abcdef");
  Json many = Json::array();
  // The same name 201 times: the limit counts entries as sent, not distinct names.
  for (int i = 0; i < 201; ++i) many.push_back("document_1");
  // Some refusals stand beside a near twin that passes, which shows the limit from both sides: 160
  // accented characters fail but 159 pass, although they take 318 bytes; an empty tax code fails
  // but null passes; 30 February fails but 28 February passes, so the calendar is checked as well
  // as the form. On a books check even a false override is refused.
  const Case cases[] = {
      {"an extra member", "/api/quickbooks/dryrun", dumps(with(base_posting(), "note", "x")), 400},
      {"13 digits before the hyphen", "/api/quickbooks/dryrun", dumps(with(base_posting(), "run_id", "2025010112000-0123abcd")), 400},
      {"a run id with a line end", "/api/quickbooks/dryrun", dumps(with(base_posting(), "run_id", std::string(kRunId) + "\n")), 400},
      {"a statement outside the form", "/api/quickbooks/dryrun", dumps(with(base_posting(), "statement", "document_12345")), 400},
      {"an empty gross tax code", "/api/quickbooks/dryrun", dumps(with(base_posting(), "gross_tax_code", "")), 400},
      {"a company file of 2 characters", "/api/quickbooks/dryrun", dumps(with(base_posting(), "company_file", "C:")), 400},
      {"160 accented characters", "/api/quickbooks/dryrun",
       dumps(with(base_posting(), "posting_account", repeated("\xC3\xA9", 160))), 400},
      {"159 accented characters", "/api/quickbooks/dryrun",
       dumps(with(base_posting(), "posting_account", repeated("\xC3\xA9", 159))), 404},
      {"a null gross tax code", "/api/quickbooks/dryrun", dumps(with(base_posting(), "gross_tax_code", nullptr)), 404},
      {"override as text", "/api/quickbooks/dryrun", dumps(with(base_posting(), "override", "true")), 400},
      {"no posting account", "/api/quickbooks/dryrun", dumps(without(base_posting(), "posting_account")), 400},
      {"not JSON", "/api/quickbooks/dryrun", "{\"run_id\": ", 400},
      {"a list", "/api/quickbooks/dryrun", "[]", 400},
      {"a post without its token", "/api/quickbooks/post", dumps(base_posting()), 400},
      {"a token with a capital", "/api/quickbooks/post", dumps(with(post, "token", "0123456789ABCDEF")), 400},
      {"a token of 15 digits", "/api/quickbooks/post", dumps(with(post, "token", "0123456789abcde")), 400},
      {"a well-formed post", "/api/quickbooks/post", dumps(post), 404},
      {"no statement to prove", "/api/quickbooks/proof", dumps(with(base_proof(), "statements", Json::array())), 400},
      {"201 statements", "/api/quickbooks/proof", dumps(with(base_proof(), "statements", many)), 400},
      {"30 February", "/api/quickbooks/proof", dumps(with(base_proof(), "books_to", "2025-02-30")), 400},
      {"a day first", "/api/quickbooks/proof", dumps(with(base_proof(), "books_to", "31/12/2025")), 400},
      {"a real books-to day", "/api/quickbooks/proof", dumps(with(base_proof(), "books_to", "2025-02-28")), 404},
      {"a books check with an override", "/api/quickbooks/books-check", dumps(with(base_posting(), "override", false)), 400},
      {"a well-formed books check", "/api/quickbooks/books-check", dumps(base_posting()), 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Sent as raw text, since a body such as the cut-off JSON could not be built as a Json value.
    const Reply reply = post_text(c.path, c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_EQ(reply.json()["detail"], c.status == 400 ? kNotRead : "That run is not available.");
  }
  // Covers the 404 cases too: a body of the right shape with an unknown run does not open a
  // connection either.
  EXPECT_TRUE(calls().empty());
}

TEST_F(QuickBooksApiTest, RunsAndStatementsThatCannotBeLoadedAre404WithoutQuickBooks) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  // Well formed, so it passes the shape checks, and the run exists; what is refused is a statement
  // the run does not hold.
  const Json elsewhere = with(with(base_posting(), "run_id", run.id), "statement", "document_3.s2");
  EXPECT_EQ(post_json("/api/quickbooks/dryrun", elsewhere).json()["detail"], "That statement is not part of this run.");
  EXPECT_EQ(post_json("/api/quickbooks/books-check", elsewhere).json()["detail"], "That statement is not part of this run.");
  const Reply one_unknown = post_json(
      "/api/quickbooks/proof", with(with(base_proof(), "run_id", run.id), "statements", {"document_1", "document_2"}));
  EXPECT_EQ(one_unknown.status, 404);
  EXPECT_EQ(one_unknown.json()["detail"], "A statement named is not part of this run.");
  // An id in the path that is not even of the right form gets the same answer as an unknown one,
  // not a 400.
  EXPECT_EQ(get("/api/quickbooks/runs/not-a-run/books-check").json()["detail"], "That run is not available.");
  EXPECT_EQ(get("/api/quickbooks/runs/" + std::string(kRunId) + "/books-check").status, 404);
  const Reply none = get("/api/quickbooks/runs/" + run.id + "/books-check");
  EXPECT_EQ(none.status, 200);
  EXPECT_EQ(none.json(), (Json{{"reports", Json::object()}}));
  EXPECT_TRUE(calls().empty());
}

TEST_F(QuickBooksApiTest, StatusSaysWhetherAConnectionIsAccepted) {
  start_with_routes();
  refuse_connections_ = true;
  // Status still answers, with available false and a reason, while a dry run under the same
  // refusal fails with 503.
  EXPECT_EQ(get("/api/quickbooks/status").json(), (Json{{"available", false}, {"reason", quickbooks_api::UNAVAILABLE}}));
  EXPECT_EQ(post_json("/api/quickbooks/dryrun", posting(stored_run(td_business_pdf()))).status, 503);
  refuse_connections_ = false;
  const Reply reply = get("/api/quickbooks/status");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json(), (Json{{"available", true}, {"reason", nullptr}}));
  // The whole list is compared: the accepted check opens and closes a connection without beginning
  // a session, and the refused attempts before it have left no call.
  EXPECT_EQ(calls(), (std::vector<std::string>{"OpenConnection2", "CloseConnection"}));
}

TEST_F(QuickBooksApiTest, ADryRunThatQuickBooksCannotServeClosesItsConnectionFirst) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  code_every_row(run);
  AppLog log;
  // With no company file open a connection is still made but cannot serve the dry run, so it has
  // to be closed before the 503 is answered.
  company().simulator().control(Json{{"command", "close"}});
  const Reply refused = post_json("/api/quickbooks/dryrun", posting(run));
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.json()["detail"], quickbooks_api::UNAVAILABLE);
  expect_all_closed();
  EXPECT_EQ(calls().back(), "CloseConnection");

  // A file must be open again, or the second dry run would stop at the same 503 and never reach
  // the CompanyQueryRq that the fault spoils.
  company().simulator().control(Json{{"command", "open"}, {"file", kFile}, {"company", "Maple Plumbing"}});
  company().simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", "not_xml"}, {"on", "CompanyQueryRq"}, {"nth", 1}}}});
  const Reply unreadable = post_json("/api/quickbooks/dryrun", posting(run));
  EXPECT_EQ(unreadable.status, 502);
  EXPECT_EQ(unreadable.json()["detail"], "QuickBooks returned something this version cannot read.");
  EXPECT_TRUE(log.has("qb_dryrun_failed exception=XmlParseError"));
  expect_all_closed();
  EXPECT_EQ(calls().back(), "CloseConnection");
}

TEST_F(QuickBooksApiTest, ADryRunListsProblemsWithoutAToken) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  books_open_at(*run.statement.opening);
  // No codes: every row is a problem, still answered 200 after reaching QuickBooks.
  const Reply reply = post_json("/api/quickbooks/dryrun", with(posting(run), "company_file", "C:\\Books\\Birch.QBW"));
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json report = reply.json();
  EXPECT_FALSE(report["ok"].get<bool>());
  EXPECT_TRUE(report["token"].is_null());
  EXPECT_EQ(report["counts"], Json::object());
  EXPECT_EQ(report["movement"], "0.00");
  EXPECT_EQ(report["transactions"], Json::array());
  const Json mismatch{{"source", "company"},
                      {"reason", "company_file_mismatch"},
                      {"sentence", "The company file open in QuickBooks is not the one chosen."}};
  EXPECT_NE(std::find(report["problems"].begin(), report["problems"].end(), mismatch), report["problems"].end());
  // Expects one problem per row, so a report that stopped at the first uncoded row, or at the
  // company mismatch, would fail here.
  std::size_t uncoded = 0;
  for (const Json& problem : report["problems"]) {
    EXPECT_EQ(problem.size(), 3u);
    if (problem["reason"] == "row_not_coded") ++uncoded;
  }
  EXPECT_EQ(uncoded, run.statement.rows.size());
  EXPECT_TRUE(report["overlap"].is_object());
  EXPECT_TRUE(report["overlap"]["in_period"].is_number_integer());
  expect_all_closed();
}

TEST_F(QuickBooksApiTest, APostIsRefusedWhenItsDryRunNoLongerHolds) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  books_open_at(*run.statement.opening);
  // Reads the transcript afresh at each call and counts the requests with AddRq in their text, so
  // one call at the end covers every post of the test.
  const auto adds = [this] {
    int count = 0;
    for (const Json& line : company().simulator().transcript())
      if (line.contains("request") && line["request"].get<std::string>().find("AddRq") != std::string::npos) ++count;
    return count;
  };
  // Problems are answered before a wrong token.
  const Reply problems = post_json("/api/quickbooks/post", with(posting(run), "token", "0000000000000000"));
  EXPECT_EQ(problems.status, 409);
  EXPECT_EQ(problems.json()["detail"], "The dry run now reports problems. Run it again and review.");

  // From here the rows raise no problem, so the refusals that follow come from the token or the
  // file.
  code_every_row(run);
  const std::string token = post_json("/api/quickbooks/dryrun", posting(run)).json()["token"];
  const Reply wrong = post_json("/api/quickbooks/post", with(posting(run), "token", "0000000000000000"));
  EXPECT_EQ(wrong.status, 409);
  EXPECT_EQ(wrong.json()["detail"], "Run the dry run again: the plan or the file changed.");

  // The file is switched after the post's own dry run, before its first Add.
  company().simulator().control(Json{
      {"command", "fault"},
      {"spec", {{"fault", "rename_company"}, {"on", "TransactionQueryRq"}, {"name", "Birch Electric"}}}});
  const Reply switched = post_json("/api/quickbooks/post", with(posting(run), "token", token));
  EXPECT_EQ(switched.status, 409) << switched.body;
  // The token was good when sent; a company renamed during the post's own queries is enough to
  // void it, and the answer is the same as for a wrong token.
  EXPECT_EQ(switched.json()["detail"], "Run the dry run again: the plan or the file changed.");
  EXPECT_EQ(adds(), 0);
  // A post refused before its first Add leaves no log, unlike one stopped at that Add, which is
  // tested further down.
  EXPECT_TRUE(posting_logs().empty());
  expect_all_closed();
}

// Another file open in QuickBooks is refused in words naming it and the plan's file,
// also a copy of the same company elsewhere; nothing reaches the books.
TEST_F(QuickBooksApiTest, APostIntoAnotherOpenFileIsRefusedNamingBothFiles) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  books_open_at(*run.statement.opening);
  code_every_row(run);
  const std::string token = post_json("/api/quickbooks/dryrun", posting(run)).json()["token"];
  // The literal is split before the last e because a hex escape takes every hex digit that
  // follows: "\xA9e" would be read as one escape, too large for a char.
  const std::string cote = "C\xC3\xB4t\xC3\xA9 Lt\xC3\xA9" "e";
  const std::string after = ", which this plan was made for. Nothing is posted: open that file in QuickBooks and make a new dry run.";
  struct Case {
    const char* why;
    std::string file;
    std::string company;
    std::string said;
  };
  // The first case changes both name and path, the second the path alone, so a matching company
  // name does not make a file the right one.
  const Case cases[] = {
      {"another company", "C:\\Books\\" + cote + ".QBW", cote,
       "QuickBooks has " + cote + " (C:\\Books\\" + cote + ".QBW) open, not C:\\Books\\Maple.QBW" + after},
      {"a copy of the same company elsewhere", "D:\\Backup\\Maple.QBW", "Maple Plumbing",
       "QuickBooks has Maple Plumbing (D:\\Backup\\Maple.QBW) open, not C:\\Books\\Maple.QBW" + after},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    company().simulator().control(Json{{"command", "open"}, {"file", c.file}, {"company", c.company}});
    const Reply refused = post_json("/api/quickbooks/post", with(posting(run), "token", token));
    EXPECT_EQ(refused.status, 409) << refused.body;
    EXPECT_EQ(refused.json()["detail"], c.said);
  }
  EXPECT_TRUE(company().simulator().state().transactions.empty());
  EXPECT_TRUE(posting_logs().empty());
  expect_all_closed();
}

TEST_F(QuickBooksApiTest, APostStoppedAtItsFirstAddStillWritesItsLog) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  books_open_at(*run.statement.opening);
  code_every_row(run);
  const std::string token = post_json("/api/quickbooks/dryrun", posting(run)).json()["token"];
  company().simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", "error_status"}, {"on", "add"}}}});
  // A row's source is its statement, a # and the row's own index: index 4 of document_1 would be
  // document_1#4.
  const std::string first = run.statement.ref + "#" + std::to_string(run.statement.rows.front().index);
  // Refused every time, so both posts stop at once; the two logs never share a name.
  for (int post = 0; post < 2; ++post) {
    const Reply stopped = post_json("/api/quickbooks/post", with(posting(run), "token", token));
    // A stop is an outcome, not a refusal: 200 with the count posted and the place it stopped. The
    // second turn can use the same token because the first posted nothing.
    ASSERT_EQ(stopped.status, 200) << stopped.body;
    EXPECT_EQ(stopped.json(), (Json{{"posted", 0}, {"stopped_at", {{"source", first}, {"status", "3180"}}}}));
  }
  const auto logs = posting_logs();
  ASSERT_EQ(logs.size(), 2u);
  for (const auto& path : logs) {
    const std::string name = path.filename().string();
    EXPECT_EQ(name.rfind(run.id + "_", 0), 0u) << name;
    // The part after the id has a fixed length of 28, so with a 23-character id like kRunId the
    // name has 51 characters.
    EXPECT_EQ(name.size(), run.id.size() + 1 + 15 + 1 + 6 + 5) << name;
    // Compared as exact text, so member order, spacing and the absence of a final line end all
    // count. Here stopped_at is a pair in a list, while the reply gives it as an object.
    EXPECT_EQ(service_test::read_text(path),
              "{\"run_id\": \"" + run.id + "\", \"statement\": \"" + run.statement.ref +
                  "\", \"override\": false, \"allow_existing\": false, \"posted\": [], \"stopped_at\": [\"" + first +
                  "\", \"3180\"]}");
  }
  expect_all_closed();
}

TEST_F(QuickBooksApiTest, TwoPostsOfOneStatementAtOnceSendItOnce) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  books_open_at(*run.statement.opening);
  code_every_row(run);
  const std::string token = post_json("/api/quickbooks/dryrun", posting(run)).json()["token"];
  // Each thread writes its own element, so no lock is needed; both are read after the joins.
  Reply replies[2];
  std::thread first([&] { replies[0] = post_json("/api/quickbooks/post", with(posting(run), "token", token)); });
  std::thread second([&] { replies[1] = post_json("/api/quickbooks/post", with(posting(run), "token", token)); });
  first.join();
  second.join();
  std::vector<int> statuses = {replies[0].status, replies[1].status};
  // Either thread may win, so the statuses are sorted before they are compared.
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(statuses, (std::vector<int>{200, 409}));
  // Twice the number of rows here would mean that both posts had reached the books: for 12 rows,
  // 24 transactions.
  EXPECT_EQ(company().simulator().state().transactions.size(), run.statement.rows.size());
  EXPECT_EQ(posting_logs().size(), 1u);
  expect_all_closed();
}

}  // namespace
}  // namespace cw::qb_api_test
