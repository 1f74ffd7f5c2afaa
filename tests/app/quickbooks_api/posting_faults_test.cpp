// A post into the company file reached through this build's own connection, with a
// fault proxy between it and the simulator's daemon: a call that hangs ends at its
// time limit, one statement's hung post holds no other's, and whatever the file
// saved is in the posting log and the answer's count however the connection ended.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <thread>

#include "app/quickbooks_api/quickbooks_api.h"
#include "engine/core/atomic_file.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"
#include "tests/app/quickbooks_api/sim_daemon.h"
#include "tests/support/fault_proxy.h"
#include "tests/support/socket_folder.h"

namespace cw::qb_api_test {
namespace {

namespace qb = quickbooks;
namespace fs = std::filesystem;

class PostingFaultsTest : public QuickBooksApiTest {
 protected:
  void TearDown() override {
    proxy_.reset();
    daemon_.reset();
    QuickBooksApiTest::TearDown();
    ::unsetenv(qb::PROCESSOR_SOCKET_SETTING);
    ::unsetenv(qb::CALL_TIME_LIMIT_SETTING);
  }

  // The service over this build's connection, and the 43-row card run coded.
  StoredRun coded_card() {
    quickbooks_routes_ = true;
    start({}, text_layer_engine);
    const StoredRun run = stored_run(td_visa_43_pdf());
    EXPECT_EQ(run.statement.rows.size(), 43u);
    state_.accounts[1].opening = -*run.statement.opening;
    code_every_row(run);
    return run;
  }
  // The company file as coded so far, served by the daemon behind the proxy, every
  // call bounded by `time_limit` seconds.
  void open_company(const char* time_limit) {
    fs::create_directories(folder_.path() / "company");
    write_json_state(folder_.path() / "company" / "company.json", qbsim::to_json(state_));
    daemon_ = std::make_unique<Daemon>(folder_.path() / "company", socket("qb"));
    proxy_ = std::make_unique<fixture::FaultProxy>(socket("qb"), socket("proxy"));
    ::setenv(qb::PROCESSOR_SOCKET_SETTING, proxy_->socket().c_str(), 1);
    ::setenv(qb::CALL_TIME_LIMIT_SETTING, time_limit, 1);
  }
  // A socket path short enough for its address, of this test alone.
  fs::path socket(const std::string& name) const { return sockets_.socket(name + ".sock"); }
  fixture::SocketFolder sockets_;
  std::vector<qbsim::SimTxn> held() const {
    return qbsim::company_from_json(parse_json(read_file(folder_.path() / "company" / "company.json"))).transactions;
  }

  Json card_posting(const StoredRun& run) const {
    Json body = posting(run);
    body["posting_account"] = "Visa";
    return body;
  }
  // The dry run, then the post it confirms.
  Reply post_confirmed(const Json& body) const {
    const Json dry = post_json("/api/quickbooks/dryrun", body).json();
    EXPECT_TRUE(dry["ok"].get<bool>()) << dry["problems"].dump();
    Json confirmed = body;
    confirmed["token"] = dry["token"];
    return post_json("/api/quickbooks/post", confirmed);
  }
  std::string source(const StoredRun& run, std::size_t i) const {
    return run.statement.ref + "#" + std::to_string(run.statement.rows.at(i).index);
  }
  // The one posting log of the run, as it is on disk now.
  Json log_of(const StoredRun& run) const {
    std::vector<fs::path> found;
    for (const fs::path& path : posting_logs())
      if (path.filename().string().starts_with(run.id + "_")) found.push_back(path);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? Json() : parse_json(read_file(found[0]));
  }
  // Every transaction the file holds, each under the row it came from, the last
  // one's reply lost.
  Json all_logged(const StoredRun& run, std::size_t count) const {
    const std::vector<qbsim::SimTxn> txns = held();
    EXPECT_EQ(txns.size(), count);
    Json expected = Json::array();
    for (std::size_t i = 0; i < count && i < txns.size(); ++i) {
      expected.push_back(Json{{"source", source(run, i)}, {"txn_id", txns[i].id}});
      if (i + 1 == count) expected.back()["saved_reply_lost"] = true;
    }
    return expected;
  }

  std::unique_ptr<Daemon> daemon_;
  std::unique_ptr<fixture::FaultProxy> proxy_;
};

TEST_F(PostingFaultsTest, WhatTheFileSavedIsLoggedAndCountedHoweverTheConnectionEnds) {
  const StoredRun run = coded_card();
  open_company("2");
  struct Case {
    const char* why;
    fixture::ProxyFault fault;
    const char* status;
  };
  const Case cases[] = {
      {"the reply held past the time limit", fixture::ProxyFault::hold_answer, "exception:CallTimedOut"},
      {"the connection closed right after the save", fixture::ProxyFault::close_after_save,
       "exception:RequestProcessorError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh company file and no earlier log for each.
    proxy_.reset();
    daemon_.reset();
    fs::remove_all(folder_.path() / "company");
    fs::remove_all(settings_.data_dir / "qb_logs");
    open_company("2");
    proxy_->add_rule({.fault = c.fault, .nth_add = 20});
    const Reply stopped = post_confirmed(card_posting(run));
    ASSERT_EQ(stopped.status, 200) << stopped.body;
    EXPECT_EQ(stopped.json(), (Json{{"posted", 20}, {"stopped_at", {{"source", source(run, 19)}, {"status", c.status}}}}));
    const Json log = log_of(run);
    EXPECT_EQ(log["posted"], all_logged(run, 20));
    EXPECT_EQ(log["stopped_at"], (Json::array({source(run, 19), c.status})));
  }
}

TEST_F(PostingFaultsTest, AHungPostHoldsNoOtherStatementsPostAndItsLogIsOnDiskAsItGoes) {
  const StoredRun card = coded_card();
  const StoredRun business = stored_run(td_business_pdf());
  books_open_at(*business.statement.opening);
  code_every_row(business);
  open_company("30");
  proxy_->add_rule({.fault = fixture::ProxyFault::hold_answer, .nth_add = 20});

  Reply card_posted;
  std::thread poster([&] { card_posted = post_confirmed(card_posting(card)); });
  const bool hung = proxy_->wait_holding();
  // Killed now, the program would leave this log: the 19 answered, and the 20th
  // named as sent without an answer.
  const Json while_hung = hung ? log_of(card) : Json();
  const Reply business_posted = hung ? post_confirmed(posting(business)) : Reply{};
  const bool still_hung = proxy_->holding();
  proxy_->release();
  poster.join();

  ASSERT_TRUE(hung);
  ASSERT_EQ(while_hung["posted"].size(), 19u) << while_hung.dump();
  EXPECT_EQ(while_hung["stopped_at"], (Json::array({source(card, 19), "sending"})));
  ASSERT_EQ(business_posted.status, 200) << business_posted.body;
  EXPECT_EQ(business_posted.json()["posted"], business.statement.rows.size());
  EXPECT_TRUE(still_hung);

  // The held reply dropped: the card's post counts and logs the 20th all the same.
  ASSERT_EQ(card_posted.status, 200) << card_posted.body;
  EXPECT_EQ(card_posted.json(),
            (Json{{"posted", 20},
                  {"stopped_at", {{"source", source(card, 19)}, {"status", "exception:RequestProcessorError"}}}}));
  const Json log = log_of(card);
  ASSERT_EQ(log["posted"].size(), 20u);
  EXPECT_EQ(log["posted"][19]["source"], source(card, 19));
  EXPECT_EQ(log["posted"][19]["saved_reply_lost"], true);
}

TEST_F(PostingFaultsTest, TwoPostsOfOneStatementAtOnceLeaveEachRowOnce) {
  // The same statement read twice, as two windows with their own data folders
  // would each hold it: no lock of one program stands between the two posts.
  const StoredRun first = coded_card();
  const StoredRun second = stored_run(td_visa_43_pdf());
  code_every_row(second);
  open_company("30");
  // Both posts' first adds reach the file together, after both dry runs read it.
  proxy_->add_rule({.fault = fixture::ProxyFault::gather, .together = 2});
  Reply answers[2];
  std::thread posters[2];
  for (int i = 0; i < 2; ++i)
    posters[i] = std::thread([&, i] { answers[i] = post_confirmed(card_posting(i == 0 ? first : second)); });
  for (std::thread& poster : posters) poster.join();

  EXPECT_EQ(held().size(), 43u);
  ASSERT_EQ(answers[0].status, 200) << answers[0].body;
  ASSERT_EQ(answers[1].status, 200) << answers[1].body;
  const int winner = answers[0].json()["posted"] == 43 ? 0 : 1;
  EXPECT_EQ(answers[winner].json(), (Json{{"posted", 43}, {"stopped_at", nullptr}}));
  EXPECT_EQ(answers[1 - winner].json(),
            (Json{{"posted", 0}, {"stopped_at", {{"source", source(first, 0)}, {"status", "posted_elsewhere"}}}}));
  EXPECT_EQ(log_of(winner == 0 ? second : first)["posted"], Json::array());
}

TEST_F(PostingFaultsTest, APostingLogThatCannotBeWrittenRefusesThePostBeforeItsFirstAdd) {
  const StoredRun run = coded_card();
  open_company("30");
  const Json dry = post_json("/api/quickbooks/dryrun", card_posting(run)).json();
  ASSERT_TRUE(dry["ok"].get<bool>()) << dry["problems"].dump();
  Json body = card_posting(run);
  body["token"] = dry["token"];

  // No file of this process may grow past 4 KB: the log of 43 transactions needs more.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto signal_before = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Reply refused = post_json("/api/quickbooks/post", body);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, signal_before);

  EXPECT_EQ(refused.status, 507) << refused.body;
  EXPECT_EQ(refused.json()["detail"], "The posting log could not be written in " +
                                          (settings_.data_dir / "qb_logs").string() +
                                          " (the disk may be full), so nothing was posted. Make room there and post "
                                          "again.");
  EXPECT_EQ(proxy_->adds(), 0);
  EXPECT_TRUE(held().empty());
  EXPECT_TRUE(posting_logs().empty());
  // With room again the same confirmation posts.
  const Reply posted = post_json("/api/quickbooks/post", body);
  ASSERT_EQ(posted.status, 200) << posted.body;
  EXPECT_EQ(posted.json()["posted"], 43);
}

}  // namespace
}  // namespace cw::qb_api_test
