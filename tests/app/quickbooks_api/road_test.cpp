// The main road over a real service: a generated statement read by the real engine,
// coded, dry-run, posted with its posting log, proven and checked against the books.
#include <gtest/gtest.h>

#include "app/quickbooks_api/quickbooks_api.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"

namespace cw::qb_api_test {
namespace {

std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [key, value] : object.items()) names.push_back(key);
  return names;
}

TEST_F(QuickBooksApiTest, DryRunPostProofAndBooksCheckOfOneStatement) {
  start_with_routes();
  const StoredRun run = stored_run(td_business_pdf());
  ASSERT_TRUE(reconciled(run.statement)) << result_text(run.statement);
  books_open_at(*run.statement.opening);
  code_every_row(run);
  AppLog log;

  const Reply dry = post_json("/api/quickbooks/dryrun", posting(run));
  ASSERT_EQ(dry.status, 200) << dry.body;
  const Json report = dry.json();
  EXPECT_EQ(keys(report), (std::vector<std::string>{"ok", "token", "company", "counts", "movement", "override",
                                                     "gross_tax_code", "problems", "overlap", "transactions"}));
  ASSERT_TRUE(report["ok"].get<bool>()) << report["problems"].dump();
  EXPECT_EQ(report["company"], (Json{{"name", "Maple Plumbing"}, {"file", kFile}}));
  EXPECT_EQ(report["overlap"], (Json{{"status", "no_overlap"}, {"through_row", nullptr}, {"in_period", 0}}));
  ASSERT_EQ(report["transactions"].size(), run.statement.rows.size());
  EXPECT_EQ(keys(report["transactions"][0]),
            (std::vector<std::string>{"source", "verb", "date", "amount", "account", "memo"}));
  EXPECT_TRUE(log.has("qb_dryrun run=" + run.id + " problems=0 txns=" + std::to_string(run.statement.rows.size())));
  // The same body against an unchanged file answers the same token.
  EXPECT_EQ(post_json("/api/quickbooks/dryrun", posting(run)).json()["token"], report["token"]);

  Json post_body = posting(run);
  post_body["token"] = report["token"];
  const Reply posted = post_json("/api/quickbooks/post", post_body);
  ASSERT_EQ(posted.status, 200) << posted.body;
  EXPECT_EQ(posted.json(), (Json{{"posted", run.statement.rows.size()}, {"stopped_at", nullptr}}));
  EXPECT_TRUE(log.has("qb_post run=" + run.id + " posted=" + std::to_string(run.statement.rows.size()) +
                      " stopped=False override=False"));
  const auto logs = posting_logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ((std::filesystem::status(logs[0]).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string log_text = service_test::read_text(logs[0]);
  EXPECT_NE(log_text.back(), '\n');
  const Json posting_log = parse_json(log_text);
  EXPECT_EQ(keys(posting_log),
            (std::vector<std::string>{"run_id", "statement", "override", "allow_existing", "posted", "stopped_at"}));
  // Ids, flags and TxnIDs only: no name, description, amount or date.
  for (const Json& each : posting_log["posted"]) EXPECT_EQ(keys(each), (std::vector<std::string>{"source", "txn_id"}));
  // The run's own id is the log's to name; its time stamp may hold any four digits.
  std::string without_ids = log_text;
  for (std::size_t at = without_ids.find(run.id); at != std::string::npos; at = without_ids.find(run.id)) {
    without_ids.erase(at, run.id.size());
  }
  for (const char* word : {"Maple", "Office", "Sales", "Chequing", ".QBW", "2024", "\\u"})
    EXPECT_EQ(without_ids.find(word), std::string::npos) << word;

  // The next dry run meets the posted rows: nothing can post twice.
  const Json again = post_json("/api/quickbooks/dryrun", posting(run)).json();
  EXPECT_FALSE(again["ok"].get<bool>());
  EXPECT_TRUE(again["token"].is_null());

  const Json proof_body{{"run_id", run.id},
                        {"statements", {run.statement.ref, run.statement.ref}},
                        {"company_file", kFile},
                        {"posting_account", "Chequing"}};
  const Reply waiting = post_json("/api/quickbooks/proof", proof_body);
  ASSERT_EQ(waiting.status, 200) << waiting.body;
  EXPECT_FALSE(waiting.json()["passed"].get<bool>());
  EXPECT_EQ(waiting.json()["counts"], (Json{{"matched_not_cleared", run.statement.rows.size()}}));
  EXPECT_EQ(waiting.json()["statements"],
            (Json::array({{{"statement", run.statement.ref}, {"result", "PASS"}, {"clean", true}}})));
  EXPECT_TRUE(log.has("qb_proof run=" + run.id + " statements=1 lines=" + std::to_string(run.statement.rows.size()) +
                      " books_only=0 passed=False"));

  company().simulator().control(Json{{"command", "clear"}});
  const Json proven = post_json("/api/quickbooks/proof", proof_body).json();
  EXPECT_TRUE(proven["passed"].get<bool>());
  EXPECT_EQ(proven["counts"], (Json{{"matched", run.statement.rows.size()}}));

  const Reply checked = post_json("/api/quickbooks/books-check", Json{{"run_id", run.id},
                                                                       {"statement", run.statement.ref},
                                                                       {"company_file", kFile},
                                                                       {"posting_account", "Chequing"}});
  ASSERT_EQ(checked.status, 200) << checked.body;
  const Json stored = checked.json();
  // The balance at a date is not read from QuickBooks Desktop, so the balances stay
  // to review; every row and register line is matched.
  EXPECT_EQ(stored["ledger_account_id"], "Chequing");
  ASSERT_EQ(stored["items"].size(), 2 * run.statement.rows.size());
  for (const Json& item : stored["items"]) EXPECT_EQ(item["bucket"], "matched");
  EXPECT_EQ(get("/api/quickbooks/runs/" + run.id + "/books-check").json(), (Json{{"reports", {{run.statement.ref, stored}}}}));
  expect_all_closed();
}

}  // namespace
}  // namespace cw::qb_api_test
