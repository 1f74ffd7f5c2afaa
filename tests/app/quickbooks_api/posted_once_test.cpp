// A statement's rows go into the company file once: a post that stopped names in
// its log every transaction the file holds, and a statement already posted is
// refused whatever the books did since and whatever leave the person gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/quickbooks_api/quickbooks_api.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"

namespace cw::qb_api_test {
namespace {

constexpr const char* kRowsInFile =
    "The company file already holds rows of this statement (the same date, amount and memo, or a transaction posted "
    "from it before), so nothing of it is posted while they are there.";

class PostedOnceTest : public QuickBooksApiTest {
 protected:
  StoredRun coded_card() {
    start_with_routes();
    const StoredRun run = stored_run(td_visa_43_pdf());
    EXPECT_TRUE(reconciled(run.statement)) << result_text(run.statement);
    EXPECT_EQ(run.statement.rows.size(), 43u);
    // The card's books stop where the statement starts: its opening owed.
    state_.accounts[1].opening = -*run.statement.opening;
    code_every_row(run);
    return run;
  }
  Json card_posting(const StoredRun& run, bool allow_existing = false) const {
    Json body = posting(run);
    body["posting_account"] = "Visa";
    body["allow_existing"] = allow_existing;
    return body;
  }
  Reply post_confirmed(Json body, const Json& token) {
    body["token"] = token.is_null() ? Json("0000000000000000") : token;
    return post_json("/api/quickbooks/post", body);
  }
  std::vector<std::string> row_sources(const StoredRun& run, std::size_t count) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
      out.push_back(run.statement.ref + "#" + std::to_string(run.statement.rows[i].index));
    return out;
  }
  std::size_t held() { return company().simulator().state().transactions.size(); }
};

TEST_F(PostedOnceTest, APostedStatementIsNeverPostedAgain) {
  const StoredRun run = coded_card();
  const Json first = post_json("/api/quickbooks/dryrun", card_posting(run)).json();
  ASSERT_TRUE(first["ok"].get<bool>()) << first["problems"].dump();
  const Reply posted = post_confirmed(card_posting(run), first["token"]);
  ASSERT_EQ(posted.status, 200) << posted.body;
  ASSERT_EQ(posted.json()["posted"], 43);
  const std::string voided = company().simulator().state().transactions[4].id;

  const auto void_one = [&] { company().simulator().control(Json{{"command", "void"}, {"id", voided}}); };
  const auto charge_by_hand = [&] {
    company().simulator().control(Json{{"command", "add"},
                                       {"transaction",
                                        {{"type", "CreditCardCharge"}, {"date", "2024-01-30"}, {"account", "Visa"},
                                         {"amount", "-19.99"}, {"memo", "ENTERED BY HAND"}}}});
  };
  struct Case {
    const char* why;
    std::function<void()> then;
    std::size_t held;  // transactions in the company file afterwards
  };
  const Case cases[] = {
      {"one of the 43 voided", void_one, 43},
      {"and a charge in the period entered by hand", charge_by_hand, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    c.then();
    for (const bool allow : {false, true}) {
      SCOPED_TRACE(allow ? "with leave to post over the books" : "without leave");
      const Json dry = post_json("/api/quickbooks/dryrun", card_posting(run, allow)).json();
      EXPECT_FALSE(dry["ok"].get<bool>());
      EXPECT_TRUE(dry["token"].is_null());
      EXPECT_EQ(dry["overlap"]["status"], "books_hold_transactions_in_period");
      std::vector<std::string> problems;
      for (const Json& problem : dry["problems"])
        problems.push_back(problem["source"].get<std::string>() + " " + problem["reason"].get<std::string>());
      std::vector<std::string> expected = {run.statement.ref + " overlaps_books:books_hold_transactions_in_period",
                                           run.statement.ref + " rows_already_in_company_file"};
      // Every row but the voided one, known by the TxnIDs their post logged; a row of
      // 0.00 reads as voided and moves no money.
      for (std::size_t i = 0; i < 43; ++i)
        if (i != 4 && !run.statement.rows[i].amount.is_zero())
          expected.push_back(row_sources(run, 43)[i] + " row_already_in_books");
      EXPECT_EQ(problems, expected);
      const auto named = std::find_if(dry["problems"].begin(), dry["problems"].end(), [](const Json& problem) {
        return problem["reason"] == "rows_already_in_company_file";
      });
      EXPECT_NE(named, dry["problems"].end());
      if (named != dry["problems"].end()) EXPECT_EQ((*named)["sentence"], kRowsInFile);

      const Reply again = post_confirmed(card_posting(run, allow), dry["token"]);
      EXPECT_EQ(again.status, 409) << again.body;
      EXPECT_EQ(held(), c.held);
    }
  }
  EXPECT_EQ(posting_logs().size(), 1u);
  expect_all_closed();
}

TEST_F(PostedOnceTest, OnceEveryTransactionItsLogListsIsVoidedTheStatementPostsAgain) {
  const StoredRun run = coded_card();
  const Json first = post_json("/api/quickbooks/dryrun", card_posting(run)).json();
  ASSERT_TRUE(first["ok"].get<bool>()) << first["problems"].dump();
  ASSERT_EQ(post_confirmed(card_posting(run), first["token"]).json()["posted"], 43);
  const Json log = parse_json(service_test::read_text(posting_logs().at(0)));
  ASSERT_EQ(log["posted"].size(), 43u);
  for (const Json& each : log["posted"]) company().simulator().control(Json{{"command", "void"}, {"id", each["txn_id"]}});

  // The books meet the printed opening again; the leave covers the 43 voided.
  const Json dry = post_json("/api/quickbooks/dryrun", card_posting(run, true)).json();
  ASSERT_TRUE(dry["ok"].get<bool>()) << dry["problems"].dump();
  const Reply again = post_confirmed(card_posting(run, true), dry["token"]);
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.json()["posted"], 43);
  EXPECT_EQ(held(), 86u);
  // And posted, it is refused once more.
  EXPECT_FALSE(post_json("/api/quickbooks/dryrun", card_posting(run, true)).json()["ok"].get<bool>());
}

TEST_F(PostedOnceTest, APostThatStoppedLogsEveryTransactionTheFileHolds) {
  const StoredRun run = coded_card();
  struct Case {
    const char* fault;
    const char* status;
  };
  const Case cases[] = {
      {"warning_status", "530"},
      {"no_txn_id", "0"},
      {"fail_after_save", "exception:RequestProcessorError"},
      {"no_response", "no_response"},
      {"not_xml", "exception:XmlParseError"},
  };
  const std::vector<std::string> sources = row_sources(run, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    {
      // A fresh company file and no earlier log for each stop.
      std::lock_guard hold(company_guard_);
      company_.reset();
    }
    std::filesystem::remove_all(settings_.data_dir / "qb_logs");
    const Json dry = post_json("/api/quickbooks/dryrun", card_posting(run)).json();
    ASSERT_TRUE(dry["ok"].get<bool>()) << dry["problems"].dump();
    company().simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", c.fault}, {"on", "add"}, {"nth", 20}}}});
    const Reply stopped = post_confirmed(card_posting(run), dry["token"]);
    ASSERT_EQ(stopped.status, 200) << stopped.body;
    EXPECT_EQ(stopped.json(), (Json{{"posted", 20}, {"stopped_at", {{"source", sources[19]}, {"status", c.status}}}}));

    const std::vector<qbsim::SimTxn> held = company().simulator().state().transactions;
    ASSERT_EQ(held.size(), 20u);
    const auto logs = posting_logs();
    ASSERT_EQ(logs.size(), 1u);
    const Json log = parse_json(service_test::read_text(logs[0]));
    Json expected = Json::array();
    for (std::size_t i = 0; i < 19; ++i) expected.push_back(Json{{"source", sources[i]}, {"txn_id", held[i].id}});
    expected.push_back(Json{{"source", sources[19]}, {"txn_id", held[19].id}, {"saved_reply_lost", true}});
    EXPECT_EQ(log["posted"], expected);
    EXPECT_EQ(log["stopped_at"], (Json::array({sources[19], c.status})));

    // What the file holds is refused the next time, by the log's TxnIDs as by the register.
    company().simulator().control(Json{{"command", "clear_faults"}});
    const Json next = post_json("/api/quickbooks/dryrun", card_posting(run, true)).json();
    EXPECT_FALSE(next["ok"].get<bool>());
  }
  expect_all_closed();
}

}  // namespace
}  // namespace cw::qb_api_test
