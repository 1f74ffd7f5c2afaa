// The proof and the books check over a real service: what each answers, what the
// books check keeps beside the run, and what neither lets through.
#include <gtest/gtest.h>

#include <thread>

#include "app/quickbooks_api/quickbooks_api.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"

namespace cw::qb_api_test {
namespace {

class ProofAndBooksTest : public QuickBooksApiTest {
 protected:
  // A reconciled statement coded and posted into the simulated books.
  StoredRun posted_run() {
    const StoredRun run = stored_run(td_business_pdf());
    books_open_at(*run.statement.opening);
    code_every_row(run);
    const std::string token = post_json("/api/quickbooks/dryrun", posting(run)).json()["token"];
    Json body = posting(run);
    body["token"] = token;
    EXPECT_EQ(post_json("/api/quickbooks/post", body).status, 200);
    return run;
  }
  Json proof_body(const StoredRun& run) const {
    return Json{{"run_id", run.id},
                {"statements", {run.statement.ref}},
                {"company_file", kFile},
                {"posting_account", "Chequing"}};
  }
  Json check_body(const std::string& run_id, const std::string& ref) const {
    return Json{{"run_id", run_id}, {"statement", ref}, {"company_file", kFile}, {"posting_account", "Chequing"}};
  }
  std::string side_file(const std::string& run_id) const {
    return service_test::read_text(settings_.data_dir / "runs" / run_id / "books_check.json");
  }
};

TEST_F(ProofAndBooksTest, ProofCountsByFirstOccurrenceAndRefusesAnUnreadableRegister) {
  start_with_routes();
  const StoredRun run = posted_run();
  // The books are kept to the middle of the period: later rows are after them.
  const Row& middle = run.statement.rows.at(run.statement.rows.size() / 2);
  Json body = proof_body(run);
  body["books_to"] = iso(*middle.date);
  const Json proof = post_json("/api/quickbooks/proof", body).json();
  std::vector<std::string> order;
  for (const auto& [status, count] : proof["counts"].items()) order.push_back(status);
  EXPECT_EQ(order, (std::vector<std::string>{"matched_not_cleared", "after_books_to"}));
  for (const Json& line : proof["lines"]) {
    if (line["status"] == "after_books_to") { EXPECT_TRUE(line["txn_id"].is_null()); }
  }
  EXPECT_EQ(proof["books_only"], Json::array());
  // The answer says whose register it read: the company file open, as QuickBooks names it.
  EXPECT_EQ(proof["company"], (Json{{"name", "Maple Plumbing"}, {"file", kFile}}));
  // Another company at the path chosen is read and named, for the screen to refuse it
  // as a client's proof.
  company().simulator().control(Json{{"command", "open"}, {"file", kFile}, {"company", "Intrus Inc."}});
  EXPECT_EQ(post_json("/api/quickbooks/proof", body).json()["company"], (Json{{"name", "Intrus Inc."}, {"file", kFile}}));
  company().simulator().control(Json{{"command", "open"}, {"file", kFile}, {"company", "Maple Plumbing"}});

  AppLog log;
  company().simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", "empty_report_amount"}, {"on", "GeneralDetailReportQueryRq"}}}});
  const Reply unreadable = post_json("/api/quickbooks/proof", proof_body(run));
  EXPECT_EQ(unreadable.status, 409);
  EXPECT_EQ(unreadable.json()["detail"],
            "The account's register could not be read completely, so an overlap with the books cannot be ruled out. "
            "Nothing is posted.");
  company().simulator().control(Json{{"command", "clear_faults"}});

  Json other_file = proof_body(run);
  other_file["company_file"] = "C:\\Books\\Birch.QBW";
  EXPECT_EQ(post_json("/api/quickbooks/proof", other_file).json()["detail"],
            "The company file open in QuickBooks is not the one chosen.");

  // A close that fails still answers the proof.
  company().simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", "fail_end_session"}, {"on", "EndSession"}}}});
  const Reply answered = post_json("/api/quickbooks/proof", proof_body(run));
  EXPECT_EQ(answered.status, 200) << answered.body;
  EXPECT_TRUE(log.any_starting("qb_close_failed exception="));
}

TEST_F(ProofAndBooksTest, BooksChecksOfStatementsThatCannotBeComparedAreStoredAsNotRun) {
  start_with_routes();
  struct Case {
    const char* why;
    std::string pdf;
    const char* reason;
  };
  const Case cases[] = {
      {"a card statement", td_visa_pdf(), "card_register_sign_not_confirmed"},
      {"a statement one cent off", one_cent_off_pdf(), "statement_not_reconciled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const StoredRun run = stored_run(c.pdf);
    const Reply reply = post_json("/api/quickbooks/books-check", check_body(run.id, run.statement.ref));
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json()["status"], "not_run");
    EXPECT_EQ(reply.json()["reason"], c.reason);
    EXPECT_EQ(reply.json()["notes"].size(), 1u);
    EXPECT_EQ(get("/api/quickbooks/runs/" + run.id + "/books-check").json()["reports"][run.statement.ref], reply.json());
  }
  EXPECT_TRUE(calls().empty());

  const StoredRun run = posted_run();
  company().simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", "empty_report_amount"}, {"on", "GeneralDetailReportQueryRq"}}}});
  const Reply incomplete = post_json("/api/quickbooks/books-check", check_body(run.id, run.statement.ref));
  ASSERT_EQ(incomplete.status, 200) << incomplete.body;
  EXPECT_EQ(incomplete.json()["reason"], "ledger_read_incomplete");
  expect_all_closed();
}

TEST_F(ProofAndBooksTest, TheSideFileKeepsEachStatementsLatestReportInFirstOrder) {
  start_with_routes();
  // One run of two statements: A a reconciled bank statement, B a card.
  const Reply created = upload({{"files", td_business_pdf(), "a.pdf"},
                                {"currency", "CAD"},
                                {"files", td_visa_pdf(), "b.pdf"},
                                {"currency", "CAD"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string id = created.json()["run_id"];
  ASSERT_EQ(wait_for_run(id)["status"], "done");

  const Json a1 = post_json("/api/quickbooks/books-check", check_body(id, "document_1")).json();
  const Json b = post_json("/api/quickbooks/books-check", check_body(id, "document_2")).json();
  EXPECT_EQ(side_file(id), dumps(Json{{"document_1", a1}, {"document_2", b}}));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a later checked_at, so A's report differs
  const Json a2 = post_json("/api/quickbooks/books-check", check_body(id, "document_1")).json();
  EXPECT_NE(a1, a2);
  EXPECT_EQ(side_file(id), dumps(Json{{"document_1", a2}, {"document_2", b}}));
  EXPECT_EQ(side_file(id).back(), '}');

  // A refused check keeps what was stored.
  Json other_file = check_body(id, "document_1");
  other_file["company_file"] = "C:\\Books\\Birch.QBW";
  const Reply refused = post_json("/api/quickbooks/books-check", other_file);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], "The company file open in QuickBooks is not the one chosen.");
  EXPECT_EQ(side_file(id), dumps(Json{{"document_1", a2}, {"document_2", b}}));

  // Checks of both statements at once keep both reports.
  for (int round = 0; round < 10; ++round) {
    std::filesystem::remove(settings_.data_dir / "runs" / id / "books_check.json");
    std::thread first([&] { post_json("/api/quickbooks/books-check", check_body(id, "document_1")); });
    std::thread second([&] { post_json("/api/quickbooks/books-check", check_body(id, "document_2")); });
    first.join();
    second.join();
    const Json reports = get("/api/quickbooks/runs/" + id + "/books-check").json()["reports"];
    EXPECT_EQ(reports.size(), 2u) << round;
  }
  expect_all_closed();
}

}  // namespace
}  // namespace cw::qb_api_test
