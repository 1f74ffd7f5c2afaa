/*
 * Drives a statement through the whole posting path against a simulated company: plan_statement
 * turns rows and codes into a plan, dry_run resolves and checks it against the file, and post adds
 * its transactions in order. The dry run's report carries the resolved plan, the problems and a
 * token, and post takes that report together with the token. The tests fix the order of requests
 * and problems, the grounds for refusing a post, what is reported when a post stops part way, and
 * the rule that a row already in the books is not added again.
 */
#include "engine/quickbooks/session.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/engine/export/statement_fixture.h"
#include "tests/support/sim_transport.h"

namespace cw::quickbooks {
namespace {

using fixture::SimCompany;
using testing::row;

constexpr const char* kFile = "C:\\Books\\Maple.QBW";

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// The rows take the balance from 5000.00 to 4960.00, 5210.00 and 5185.00. No figure repeats, so
// the books' balance after some of the rows were posted points to one place in the statement.
Statement january() {
  Statement statement = testing::bank_statement("document_1");
  statement.opening = dec("5000.00");
  statement.rows = {row(1, "2025-01-03", "STAPLES #123", "40.00", DEBIT),
                    row(2, "2025-01-04", "E-TRANSFER ACME", "250.00", CREDIT),
                    row(3, "2025-01-05", "RENT JAN", "25.00", DEBIT)};
  return statement;
}

// Keyed by row number. The first code is an account number and the second is in lower case, so the
// plan depends on the account rules to reach the file's own names.
const Codes kCodes = {{1, Coding{.account = "5100"}}, {2, Coding{.account = "sales"}}, {3, Coding{.account = "Rent"}}};

// Needs no transport: planning works from the statement and the codes alone, and the company file
// is first consulted in the dry run.
Plan january_plan(const Codes& codes = kCodes) { return plan_statement(january(), codes, "chequing", false, "E"); }

// The January statement is fixed here, so the plan passed in must be made from it for the overlap
// checks to fit.
DryRun check(fixture::SimTransport& transport, const Plan& plan, bool allow_existing = false,
             std::string expected = kFile) {
  return dry_run(transport, plan, expected,
                 DryRunOptions{.statement = january(), .posting_account = "chequing", .allow_existing = allow_existing});
}

// Joins source and reason so that a failed comparison shows both, and keeps the order of the
// report, which the tests compare.
std::vector<std::string> reasons(const DryRun& report) {
  std::vector<std::string> out;
  for (const Problem& p : report.problems) out.push_back(p.source + " " + p.reason);
  return out;
}

// The kinds of request each ProcessRequest of the transcript carried, from `from` on.
std::vector<std::string> requests_sent(const qbsim::Simulator& simulator, std::size_t from = 0) {
  std::vector<std::string> out;
  const std::vector<Json> lines = simulator.transcript();
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i]["call"] != "ProcessRequest") continue;
    const std::string request = lines[i]["request"].get<std::string>();
    // The marker is 23 characters long, so start lands on the first letter of the request's
    // element name.
    const std::size_t start = request.find("onError=\"stopOnError\"><") + 23;
    // The name ends at a slash or at a bracket, because an element without content is closed in
    // its own tag.
    out.push_back(request.substr(start, request.find_first_of("/>", start) - start));
  }
  return out;
}

TEST(SessionTest, TokenBindsFileNameAndRequests) {
  // This plan does not come from a dry run, so its requests are built by hand from the same
  // transaction.
  const Txn cheque{.verb = "CheckAdd", .when = *make_date(2025, 3, 4), .account = "Chequing",
                   .lines = {Line{"Office Supplies", dec("40.00"), "STAPLES #123", "E"}}, .memo = "STAPLES #123"};
  const Plan plan{.txns = {cheque}, .journals = {}, .problems = {}, .override = false, .requests = {build_txn(cheque)}};
  // The fixed values hold the token's computation in place. The two differ only by the company
  // name, the second of which has an accented letter.
  EXPECT_EQ(token(plan, Company{"Maple Plumbing", kFile}), "683a800d3da9ef26");
  EXPECT_EQ(token(plan, Company{"Caf\xC3\xA9 Nord", kFile}), "88c5e6d0f45cd646");
  // Blanks around the path, the direction of the slashes and the case are ignored; a different
  // file name is not.
  EXPECT_TRUE(same_file(" c:/books/MAPLE.qbw ", kFile));
  EXPECT_FALSE(same_file("C:\\Books\\Maple2.QBW", kFile));
}

TEST(SessionTest, ADryRunAsksOnlyWhatItNeeds) {
  SimCompany company;
  auto transport = company.session();
  // Marks the transcript so that only what is sent from here on is compared.
  const std::size_t start = company.simulator().transcript().size();
  const DryRun clean = check(*transport, january_plan());
  EXPECT_EQ(reasons(clean), std::vector<std::string>{});
  EXPECT_TRUE(clean.ok());
  EXPECT_EQ(clean.plan.txns[0].lines[0].account, "Office Supplies");  // 5100 under the file's own name
  EXPECT_EQ(clean.plan.txns[0].account, "Chequing");
  EXPECT_EQ(clean.overlap, (Overlap{OverlapStatus::no_overlap}));
  // No payee is coded, so no name list is asked for. The register is read last.
  EXPECT_EQ(requests_sent(company.simulator(), start),
            (std::vector<std::string>{"CompanyQueryRq", "AccountQueryRq", "SalesTaxCodeQueryRq", "TransactionQueryRq"}));

  // A payee brings the four name lists; a chart without a balance, no register.
  qbsim::CompanyState state = fixture::maple_plumbing();
  // Without a stated balance there is no figure to set against the statement's opening, so the
  // register counts as unreadable and no transaction query is sent.
  state.accounts[0].states_balance = false;
  SimCompany silent(state);
  auto other = silent.session();
  Codes with_payee = kCodes;
  with_payee[1].payee = "Staples";
  const std::size_t from = silent.simulator().transcript().size();
  const DryRun report = check(*other, january_plan(with_payee));
  EXPECT_EQ(reasons(report), std::vector<std::string>{"document_1 register_unreadable"});
  // Left empty and not no_overlap: the question could not be answered, and that must not look like
  // a pass.
  EXPECT_EQ(report.overlap, std::nullopt);
  EXPECT_EQ(requests_sent(silent.simulator(), from),
            (std::vector<std::string>{"CompanyQueryRq", "AccountQueryRq", "SalesTaxCodeQueryRq", "VendorQueryRq",
                                      "CustomerQueryRq", "EmployeeQueryRq", "OtherNameQueryRq"}));
}

TEST(SessionTest, EveryProblemOnceInItsPlace) {
  SimCompany company;
  auto transport = company.session();
  Codes codes = kCodes;
  codes[1] = Coding{.account = "Repairs"};
  const Plan plan = plan_statement(january(), codes, "chequing", false, "E");
  // Two lines on the same missing account would give the same source and reason twice; the report
  // must show them once.
  Txn two_lines = plan.txns[0];
  two_lines.lines.push_back(two_lines.lines[0]);
  Plan doubled = plan;
  doubled.txns[0] = two_lines;
  // The wrong file is reported first, yet the account checks still run, so one dry run shows both
  // problems.
  const DryRun report = check(*transport, doubled, false, "C:\\Books\\Other.QBW");
  EXPECT_EQ(reasons(report), (std::vector<std::string>{"company company_file_mismatch",
                                                      "document_1#1 account_not_in_company_file"}));
  EXPECT_FALSE(report.ok());

  // allow_existing lifts only transactions dated in the period.
  company.simulator().control(Json{{"command", "add"},
                                   {"transaction",
                                    {{"id", "OLD"}, {"type", "Deposit"}, {"date", "2025-01-15"}, {"account", "Chequing"},
                                     {"amount", "0.00"}}}});
  // The deposit of 0.00 leaves the balance as it was, so only its date in the period raises the
  // problem.
  EXPECT_EQ(reasons(check(*transport, january_plan())),
            std::vector<std::string>{"document_1 overlaps_books:books_hold_transactions_in_period"});
  EXPECT_EQ(reasons(check(*transport, january_plan(), true)), std::vector<std::string>{});
  // Books that never meet the opening refuse whatever the person allows.
  qbsim::CompanyState state = fixture::maple_plumbing();
  // The statement opens at 5000.00, and books that start at 4000.00 and hold no transactions do
  // not reach it.
  state.accounts[0].opening = dec("4000.00");
  SimCompany apart(state);
  auto other = apart.session();
  EXPECT_EQ(reasons(check(*other, january_plan(), true)),
            std::vector<std::string>{"document_1 overlaps_books:books_balance_differs_from_opening"});
}

TEST(SessionTest, PostThenTheBooksHoldEveryRow) {
  SimCompany company;
  auto& simulator = company.simulator();
  auto transport = company.session();
  const DryRun clean = check(*transport, january_plan());
  ASSERT_TRUE(clean.ok());
  // A wrong token must add nothing; the count of three held rows below would be higher if it did.
  EXPECT_THROW(post(*transport, clean, "0000000000000000"), PostRefused);
  const PostResult result = post(*transport, clean, clean.token);
  ASSERT_EQ(result.stopped_at, std::nullopt);
  const std::vector<qbsim::SimTxn> held = simulator.state().transactions;
  ASSERT_EQ(result.posted.size(), 3u);
  ASSERT_EQ(held.size(), 3u);
  // The file keeps the rows in the order they were posted, so the same index must give the same
  // TxnID on both sides.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(result.posted[i].source, "document_1#" + std::to_string(i + 1));
    EXPECT_EQ(result.posted[i].txn_id, held[i].id);
  }
  // The walk meets the books here, and the rows stand directly behind the overlap with the
  // statement's own problem last. In the next test, where it does not meet them, the rows come
  // last.
  EXPECT_EQ(reasons(check(*transport, january_plan())),
            (std::vector<std::string>{"document_1 overlaps_books:overlap_through_row",
                                      "document_1#1 row_already_in_books", "document_1#2 row_already_in_books",
                                      "document_1#3 row_already_in_books", "document_1 rows_already_in_company_file"}));
}

// After a post, nothing the books do to the account (a charge entered by hand, a
// void of another row) and no leave the person gives lets a row go in a second time.
TEST(SessionTest, LeaveToPostOverTheBooksNeverPostsARowTwice) {
  // Lowers the books from 5185.00 to 5175.00, a figure that none of the statement's rows leads to.
  const auto hand_charge = [](qbsim::Simulator& simulator, const PostResult&) {
    simulator.control(Json{{"command", "add"},
                           {"transaction",
                            {{"type", "Check"}, {"date", "2025-01-10"}, {"account", "Chequing"}, {"amount", "-10.00"},
                             {"memo", "BANK FEE"}}}});
  };
  // Index 1 is the second row, the 250.00 coming in, so the first and third rows stay in the
  // books.
  const auto void_second = [](qbsim::Simulator& simulator, const PostResult& posted) {
    simulator.control(Json{{"command", "void"}, {"id", posted.posted[1].txn_id}});
  };
  Statement netting = january();
  // 40.00 out and 40.00 back in return the balance to 5000.00. By balance alone the statement
  // looks as if it was not posted yet, so the rows have to be recognised in another way.
  netting.rows = {row(1, "2025-01-03", "STAPLES #123", "40.00", DEBIT),
                  row(2, "2025-01-09", "RETURN STAPLES #123", "40.00", CREDIT)};
  struct Case {
    const char* why;
    Statement statement;
    // Changes the books between the first post and the second attempt.
    std::function<void(qbsim::Simulator&, const PostResult&)> then;
    // Whether the second attempt is told the TxnIDs that the first post returned.
    bool with_earlier_posts;
    std::vector<std::string> problems;
  };
  // The two void cases expect the same list, so the refusal does not depend on the caller having
  // kept its record. The last case has no overlap entry because its balances agree.
  const std::vector<Case> cases = {
      {"a charge entered by hand in the period: the walk never meets the books", january(), hand_charge, false,
       {"document_1 overlaps_books:books_hold_transactions_in_period", "document_1 rows_already_in_company_file",
        "document_1#1 row_already_in_books", "document_1#2 row_already_in_books",
        "document_1#3 row_already_in_books"}},
      {"a voided row, known by the TxnID its post recorded, is no longer in the books", january(), void_second, true,
       {"document_1 overlaps_books:books_hold_transactions_in_period", "document_1 rows_already_in_company_file",
        "document_1#1 row_already_in_books", "document_1#3 row_already_in_books"}},
      {"without the record, the rows left whole still refuse the statement", january(), void_second, false,
       {"document_1 overlaps_books:books_hold_transactions_in_period", "document_1 rows_already_in_company_file",
        "document_1#1 row_already_in_books", "document_1#3 row_already_in_books"}},
      {"rows that net to nothing meet the books at the opening again", netting,
       [](qbsim::Simulator&, const PostResult&) {}, false,
       {"document_1 rows_already_in_company_file", "document_1#1 row_already_in_books",
        "document_1#2 row_already_in_books"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SimCompany company;
    auto transport = company.session();
    const Plan plan = plan_statement(c.statement, kCodes, "chequing", false, "E");
    const DryRunOptions first{.statement = c.statement, .posting_account = "chequing"};
    const DryRun clean = dry_run(*transport, plan, kFile, first);
    ASSERT_TRUE(clean.ok());
    const PostResult posted = post(*transport, clean, clean.token);
    ASSERT_EQ(posted.stopped_at, std::nullopt);
    c.then(company.simulator(), posted);
    // Counted after the change to the books, so a charge entered by hand is part of the figure and
    // only a row added by the second attempt would raise it.
    const std::size_t held = company.simulator().state().transactions.size();

    // allow_existing is set, yet the overlap stays in the expected lists when rows of this very
    // statement are found. For an unrelated deposit the same leave lifts it.
    const DryRunOptions again{.statement = c.statement,
                              .posting_account = "chequing",
                              .allow_existing = true,
                              .earlier_posts = c.with_earlier_posts ? posted.posted : std::vector<Posted>{}};
    const DryRun report = dry_run(*transport, plan, kFile, again);
    EXPECT_EQ(reasons(report), c.problems);
    // The token is the report's own, so the refusal comes from the problems and not from a token
    // that does not fit.
    EXPECT_THROW(post(*transport, report, report.token), PostRefused);
    EXPECT_EQ(company.simulator().state().transactions.size(), held);
  }
}

// A transport whose first Add waits, bounded, until every poster sharing the gate
// reached its own: their dry runs have then all read the file before any row is in it.
class GatedTransport : public Transport {
 public:
  // Shared by the posters; waiting is read and changed only while lock is held.
  struct Gate {
    std::mutex lock;
    std::condition_variable arrived;
    int waiting = 0;
    int posters = 2;
  };
  // Owns the inner transport but only refers to the gate, which must therefore outlive it.
  GatedTransport(std::unique_ptr<Transport> inner, Gate& gate) : inner_(std::move(inner)), gate_(gate) {}
  void begin(const std::string& company_file) override { inner_->begin(company_file); }
  std::string current_file() override { return inner_->current_file(); }
  std::string process(const std::string& request) override {
    // Recognises an add by the end of its element name. Names ending in QueryRq do not match, so
    // the dry run's queries pass straight through.
    if (!passed_ && request.find("AddRq>") != std::string::npos) {
      // Set before the wait, so later adds of this transport do not stop at the gate again.
      passed_ = true;
      std::unique_lock hold(gate_.lock);
      ++gate_.waiting;
      gate_.arrived.notify_all();
      // Waiting gives up the lock, which lets the other poster in to raise the count. After 30
      // seconds the add goes ahead regardless, so a poster that never gets this far cannot hang
      // the test.
      gate_.arrived.wait_for(hold, std::chrono::seconds(30), [this] { return gate_.waiting >= gate_.posters; });
    }
    // The lock ends with the block above, so the gate lines up the start of the adds but does not
    // make them take turns.
    return inner_->process(request);
  }
  void close() override { inner_->close(); }

 private:
  std::unique_ptr<Transport> inner_;
  Gate& gate_;
  // Belongs to one transport, and each thread builds its own, so it needs no lock.
  bool passed_ = false;
};

// Two posters of one statement (two programs, each with its own posting log and
// lock), both dry runs done before either's first add: one posts every row, the
// other takes its first row back out and stops, and the file holds each row once.
TEST(SessionTest, TwoPostersOfOneStatementAtOnceLeaveEachRowOnce) {
  SimCompany company;
  GatedTransport::Gate gate;
  const Plan plan = january_plan();
  // Each thread writes its own element and the test reads them only after the join, so no lock is
  // needed.
  PostResult results[2];
  std::thread posters[2];
  for (int i = 0; i < 2; ++i) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    posters[i] = std::thread([&, i] {
      GatedTransport transport(company.session(), gate);
      const DryRun report = dry_run(transport, plan, kFile,
                                    DryRunOptions{.statement = january(), .posting_account = "chequing"});
      // A dry run with problems leaves the result at its default, and the checks on posted rows or
      // on the loser's stop then fail.
      if (report.ok()) results[i] = post(transport, report, report.token);
    });
  }
  for (std::thread& poster : posters) poster.join();

  const std::vector<qbsim::SimTxn> held = company.simulator().state().transactions;
  // Three and not four: the loser's first row went in and must be gone again.
  EXPECT_EQ(held.size(), plan.txns.size());
  // The winner is the poster that did not stop. If neither stopped, poster 0 is taken and the
  // check of the loser's stopped_at fails.
  const int winner = results[0].stopped_at ? 1 : 0;
  const PostResult& won = results[winner];
  const PostResult& lost = results[1 - winner];
  EXPECT_EQ(won.stopped_at, std::nullopt);
  ASSERT_EQ(won.posted.size(), plan.txns.size());
  for (std::size_t i = 0; i < held.size() && i < won.posted.size(); ++i) EXPECT_EQ(won.posted[i].txn_id, held[i].id);
  // A row that was taken back out must not be reported as posted.
  EXPECT_TRUE(lost.posted.empty());
  EXPECT_EQ(lost.stopped_at, (std::pair<std::string, std::string>{plan.txns.front().source, "posted_elsewhere"}));
}

TEST(SessionTest, APostStopsAtTheFirstRequestNotTakenWhole) {
  struct Case {
    const char* why;
    Json spec;
    // Adds confirmed in full before the stop.
    std::size_t posted;
    const char* status;
    std::size_t saved;  // rows the company file holds after the stop
  };
  // Where saved is one more than posted, the file took the transaction but post got no reply it
  // could accept: when the processor fails after saving the second add, posted is 1 and saved is
  // 2. Where the two are equal, the failing add saved nothing.
  const Case cases[] = {
      {"an error on the third Add", {{"fault", "error_status"}, {"on", "add"}, {"nth", 3}}, 2, "3180", 2},
      {"a warning stops; its transaction was saved", {{"fault", "warning_status"}, {"on", "add"}, {"nth", 1}}, 0, "530",
       1},
      {"status 0 without TxnID", {{"fault", "no_txn_id"}, {"on", "add"}, {"nth", 2}}, 1, "0", 2},
      {"text that is not XML", {{"fault", "not_xml"}, {"on", "add"}, {"nth", 1}}, 0, "exception:XmlParseError", 1},
      {"no response element", {{"fault", "no_response"}, {"on", "add"}, {"nth", 1}}, 0, "no_response", 1},
      {"the processor fails before saving", {{"fault", "fail_before_save"}, {"on", "add"}, {"nth", 2}}, 1,
       "exception:RequestProcessorError", 1},
      {"the processor fails after saving", {{"fault", "fail_after_save"}, {"on", "add"}, {"nth", 2}}, 1,
       "exception:RequestProcessorError", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SimCompany company;
    auto transport = company.session();
    const DryRun clean = check(*transport, january_plan());
    company.simulator().control(Json{{"command", "fault"}, {"spec", c.spec}});
    const PostResult result = post(*transport, clean, clean.token);
    EXPECT_EQ(result.posted.size(), c.posted);
    ASSERT_TRUE(result.stopped_at.has_value());
    // The stop names the row after the last confirmed one: with an error on the third add, posted
    // is 2 and the source is document_1#3.
    EXPECT_EQ(*result.stopped_at, std::make_pair("document_1#" + std::to_string(c.posted + 1), std::string(c.status)));
    // Every transaction the file holds is named with its TxnID, its reply lost or not.
    const std::vector<qbsim::SimTxn> held = company.simulator().state().transactions;
    ASSERT_EQ(held.size(), c.saved);
    // Confirmed rows first, then the one whose reply was lost. Together they must follow the
    // file's own order, which the loop below compares by index.
    std::vector<Posted> named = result.posted;
    named.insert(named.end(), result.saved_reply_lost.begin(), result.saved_reply_lost.end());
    ASSERT_EQ(named.size(), c.saved);
    for (std::size_t i = 0; i < c.saved; ++i) {
      EXPECT_EQ(named[i], (Posted{"document_1#" + std::to_string(i + 1), held[i].id}));
    }
    // The next dry run's walk meets whatever was saved: no row goes in twice.
    company.simulator().control(Json{{"command", "clear_faults"}});
    // Every case leaves at least one row saved, so the walk has something to meet. With two saved,
    // the books stand at 5210.00, the balance after the second row.
    std::vector<std::string> expected = {"document_1 overlaps_books:overlap_through_row"};
    for (std::size_t row = 1; row <= c.saved; ++row) {
      expected.push_back("document_1#" + std::to_string(row) + " row_already_in_books");
    }
    expected.push_back("document_1 rows_already_in_company_file");
    EXPECT_EQ(reasons(check(*transport, january_plan())), expected);
  }

  // A register that cannot be read back adds nothing; the stop still names the
  // transaction in doubt.
  SimCompany company;
  auto transport = company.session();
  const DryRun clean = check(*transport, january_plan());
  company.simulator().control(
      Json{{"command", "fault"}, {"spec", {{"fault", "warning_status"}, {"on", "add"}, {"nth", 1}}}});
  // The dry run already made the first transaction query, so the second is the one made by post.
  company.simulator().control(
      Json{{"command", "fault"}, {"spec", {{"fault", "error_status"}, {"on", "TransactionQueryRq"}, {"nth", 2}}}});
  const PostResult result = post(*transport, clean, clean.token);
  // saved_reply_lost stays empty although a warning leaves the row in the file, as the table above
  // shows: what could not be read back is not claimed.
  EXPECT_EQ(result, (PostResult{.posted = {},
                                .stopped_at = std::make_pair(std::string("document_1#1"), std::string("530"))}));
}

TEST(SessionTest, APostRefusesBeforeAnyAdd) {
  SimCompany company;
  auto& simulator = company.simulator();
  auto transport = company.session();
  const DryRun clean = check(*transport, january_plan());
  // Renamed between dry run and post, so the token still fits the report while the open company no
  // longer does.
  simulator.control(Json{{"command", "rename"}, {"company", "Birch Electric"}});
  try {
    post(*transport, clean, clean.token);
    ADD_FAILURE();
  } catch (const PostRefused& error) {
    EXPECT_STREQ(error.what(), "company_file_mismatch");
  }
  // The company must be compared before the first add; a refusal after it would leave a row
  // behind.
  EXPECT_TRUE(simulator.state().transactions.empty());
  // A plan made without any codes is refused even with the token of its own report.
  const DryRun empty = check(*transport, plan_statement(january(), {}, "chequing", false, "E"));
  EXPECT_THROW(post(*transport, empty, empty.token), PostRefused);
}

// QuickBooks takes a card's charges only into a credit card account and a bank's
// cheques only into a bank account: the other kind is refused by name before any add.
TEST(SessionTest, APostingAccountOfTheOtherKindIsRefusedByName) {
  Statement card = january();
  // Rows and dates stay the same, so the kind of statement alone decides which account fits.
  card.document_kind = std::string(CARD_STATEMENT);
  const Codes codes = {{1, Coding{.account = "Office Supplies"}}, {2, Coding{.account = "Sales"}}, {3, Coding{.account = "Rent"}}};
  struct Case {
    const char* why;
    Statement statement;
    const char* account;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a card statement into the chequing account", card, "Chequing", {"posting_account posting_account_wrong_kind"}},
      {"a bank statement into the card account", january(), "Visa", {"posting_account posting_account_wrong_kind"}},
      {"a bank statement into its bank account", january(), "Chequing", {}},
      {"a card statement into its card account", card, "Visa", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SimCompany company;
    auto transport = company.session();
    const DryRun report = dry_run(*transport, plan_statement(c.statement, codes, c.account, false, "E"), kFile,
                                  DryRunOptions{.statement = c.statement, .posting_account = c.account});
    // Other problems may stand beside the wrong kind and are not the subject here, so only entries
    // whose source is posting_account are kept. The prefix includes the blank that reasons puts
    // after the source.
    std::vector<std::string> kinds;
    for (const std::string& reason : reasons(report))
      if (reason.rfind("posting_account ", 0) == 0) kinds.push_back(reason);
    EXPECT_EQ(kinds, c.problems);
  }
}

}  // namespace
}  // namespace cw::quickbooks

namespace cw::quickbooks {
namespace {

// A card company whose QuickBooks signs card charges the other way: the walk from
// the next statement's printed opening never meets the books, so it refuses.
TEST(SessionTest, CardsSignedTheOtherWayRefuseTheNextStatement) {
  // The opening is the amount owed, as a positive figure. On these statements a CREDIT row is a
  // charge and raises it, and a DEBIT row is a payment and lowers it.
  const auto card = [](const char* ref, const char* start, const char* end, const char* opening, std::vector<Row> rows) {
    Statement statement = testing::bank_statement(ref);
    statement.document_kind = std::string(CARD_STATEMENT);
    statement.period_start = parse_iso_date(start);
    statement.period_end = parse_iso_date(end);
    statement.opening = Decimal::from_text(opening);
    statement.rows = std::move(rows);
    return statement;
  };
  // 100.00 owed plus 60.00 less 100.00 leaves 60.00, which is the opening of the February
  // statement. The two must agree, or February would refuse under either sign.
  const Statement january = card("document_1", "2025-01-01", "2025-01-31", "100.00",
                                 {row(1, "2025-01-05", "HOME DEPOT", "60.00", CREDIT),
                                  row(2, "2025-01-20", "PAYMENT", "100.00", DEBIT)});
  const Statement february = card("document_2", "2025-02-01", "2025-02-28", "60.00",
                                  {row(1, "2025-02-03", "STAPLES", "15.00", CREDIT)});
  // Serves both statements because the keys are row numbers; February has only a first row.
  const Codes codes = {{1, Coding{.account = "Office Supplies"}}, {2, Coding{.account = "Chequing"}}};
  struct Case {
    bool charges_negative;
    std::vector<std::string> february_problems;
  };
  const Case cases[] = {
      {true, {}},
      {false, {"document_2 overlaps_books:books_balance_differs_from_opening"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charges_negative);
    qbsim::CompanyState state = fixture::maple_plumbing();
    // The books hold a debt as a negative balance, so -100.00 here matches the printed 100.00.
    state.accounts[1].opening = dec("-100.00");  // 100.00 owed
    // When true, the charge takes the balance from -100.00 to -160.00 and the payment brings it to
    // -60.00, where February's walk meets it.
    state.card_charges_negative = c.charges_negative;
    SimCompany company(state);
    auto transport = company.session();
    const DryRun first = dry_run(*transport, plan_statement(january, codes, "Visa", false, "E"), kFile,
                                 DryRunOptions{.statement = january, .posting_account = "Visa"});
    // January passes under both signs, since the file holds no transactions yet and its opening
    // agrees. The difference shows only once these rows are posted.
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(post(*transport, first, first.token).stopped_at, std::nullopt);
    const DryRun next = dry_run(*transport, plan_statement(february, codes, "Visa", false, "E"), kFile,
                                DryRunOptions{.statement = february, .posting_account = "Visa"});
    EXPECT_EQ(reasons(next), c.february_problems);
  }
}

}  // namespace
}  // namespace cw::quickbooks
