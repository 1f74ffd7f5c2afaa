// The routes and `qb-proof` with this build's own connection: unset, it is not
// installed; set, it reaches the simulator's daemon run as its own program.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "app/cli/cli.h"
#include "app/quickbooks_api/quickbooks_api.h"
#include "engine/core/atomic_file.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"
#include "tests/app/quickbooks_api/sim_daemon.h"
#include "tests/support/socket_folder.h"

namespace cw::qb_api_test {
namespace {

namespace qb = quickbooks;

struct Printed {
  int code;
  std::string out;
  std::string err;
};

// Runs the command inside the test process, so it sees the environment variables the test has set.
// The arguments are a copy, and adding the command's name leaves the caller's list reusable.
Printed qb_proof(std::vector<std::string> args) {
  args.insert(args.begin(), "qb-proof");
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli_main(args, out, err);
  return Printed{code, out.str(), err.str()};
}

class DaemonTest : public QuickBooksApiTest {
 protected:
  void SetUp() override {
    socket_ = sockets_.socket("qb.sock");
    ::unsetenv(qb::PROCESSOR_SOCKET_SETTING);
  }
  // The variables belong to the whole process, so left set they would reach the next test run in
  // it.
  void TearDown() override {
    QuickBooksApiTest::TearDown();
    ::unsetenv(qb::PROCESSOR_SOCKET_SETTING);
    ::unsetenv("QZ_DATA_DIR");
  }
  void start_default() {
    // Has to be set before start, since the routes are absent from a service started without it.
    quickbooks_routes_ = true;
    start({}, text_layer_engine);
  }
  // Not in the test's folder, which lies under TMPDIR: a socket's path has to fit its address.
  fixture::SocketFolder sockets_;
  std::filesystem::path socket_;
};

TEST_F(DaemonTest, WithoutTheConnectionQuickBooksIsUnavailable) {
  start_default();
  EXPECT_EQ(get("/api/quickbooks/status").json(), (Json{{"available", false}, {"reason", quickbooks_api::UNAVAILABLE}}));
  // A real stored run and a full posting body, so the 503 comes from the missing connection and
  // not from the request.
  const StoredRun run = stored_run(td_business_pdf());
  const Reply dry = post_json("/api/quickbooks/dryrun", posting(run));
  EXPECT_EQ(dry.status, 503);
  EXPECT_EQ(dry.json()["detail"], quickbooks_api::UNAVAILABLE);
}

TEST_F(DaemonTest, ThroughTheDaemonAStatementIsPostedProvenAndChecked) {
  start_default();
  const StoredRun run = stored_run(td_business_pdf());
  code_every_row(run);
  qbsim::CompanyState state = fixture::maple_plumbing();
  // The account posted to starts from the statement's own opening balance. The statement must have
  // one, as it is dereferenced unchecked.
  state.accounts[0].opening = *run.statement.opening;
  std::filesystem::create_directories(folder_.path() / "company");
  // Written before the daemon starts, as the daemon is handed this folder.
  write_json_state(folder_.path() / "company" / "company.json", qbsim::to_json(state));
  Daemon daemon(folder_.path() / "company", socket_);
  ::setenv(qb::PROCESSOR_SOCKET_SETTING, socket_.c_str(), 1);
  ::setenv("QZ_DATA_DIR", settings_.data_dir.c_str(), 1);

  // The service was started before the socket was set, so this also shows that the setting is read
  // when needed and not once at start.
  EXPECT_EQ(get("/api/quickbooks/status").json()["available"], true);
  const Json dry = post_json("/api/quickbooks/dryrun", posting(run)).json();
  ASSERT_TRUE(dry["ok"].get<bool>()) << dry.dump();
  Json body = posting(run);
  // The post carries the token of the dry run just made for the same body.
  body["token"] = dry["token"];
  EXPECT_EQ(post_json("/api/quickbooks/post", body).json()["posted"], run.statement.rows.size());
  const Json proof_body{{"run_id", run.id},
                        {"statements", {run.statement.ref}},
                        {"company_file", kFile},
                        {"posting_account", "Chequing"}};
  // Every row is found in the company file, but none is cleared yet, so all of them fall under
  // this one count.
  EXPECT_EQ(post_json("/api/quickbooks/proof", proof_body).json()["counts"],
            (Json{{"matched_not_cleared", run.statement.rows.size()}}));

  // The file's path is at index 2, which the cases below rely on to replace it.
  const std::vector<std::string> args = {run.id, "--company-file", kFile, "--account", "Chequing"};
  const std::string rows = std::to_string(run.statement.rows.size());
  const Printed waiting = qb_proof(args);
  // The statement itself passes, yet uncleared rows leave the proof unmatched, and the exit code
  // is 1.
  EXPECT_EQ(waiting.code, 1) << waiting.err;
  EXPECT_EQ(waiting.out, "statement document_1: PASS\nmatched_not_cleared: " + rows +
                             "\nin_quickbooks_not_on_statement: 0\nproof: NOT MATCHED\n");

  // Once the transactions are cleared, the same request passes and the same command exits with 0.
  daemon.control("clear");
  EXPECT_TRUE(post_json("/api/quickbooks/proof", proof_body).json()["passed"].get<bool>());
  const Printed proven = qb_proof(args);
  EXPECT_EQ(proven.code, 0) << proven.err;
  EXPECT_EQ(proven.out, "statement document_1: PASS\nmatched: " + rows +
                            "\nin_quickbooks_not_on_statement: 0\nproof: all rows matched and cleared\n");
  const Json checked = post_json("/api/quickbooks/books-check", Json{{"run_id", run.id},
                                                                      {"statement", run.statement.ref},
                                                                      {"company_file", kFile},
                                                                      {"posting_account", "Chequing"}})
                           .json();
  // Two matched items for each statement row. The size is asserted first because the loop below
  // would pass on an empty list.
  ASSERT_EQ(checked["items"].size(), 2 * run.statement.rows.size()) << checked.dump();
  for (const Json& item : checked["items"]) EXPECT_EQ(item["bucket"], "matched");

  struct Case {
    const char* why;
    std::vector<std::string> extra;
    int code;
    const char* err;
  };
  // Arguments that cannot be used exit with 2; a proof that could not be run against the open file
  // exits with 1.
  const Case cases[] = {
      {"30 February", {"--books-to", "2025-02-30"}, 2, "--books-to must be a date such as 2025-12-31\n"},
      {"a day first", {"--books-to", "31/12/2025"}, 2, "--books-to must be a date such as 2025-12-31\n"},
      {"an unknown statement", {"--statement", "document_2"}, 2, "a statement named is not part of this run\n"},
      {"another company file open", {}, 1, "proof not run: The company file open in QuickBooks is not the one chosen.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> with = args;
    // Chosen by the case's label, so renaming that label means changing this text too, or the case
    // would run with the right file.
    if (std::string(c.why) == "another company file open") with[2] = "C:\\Books\\Birch.QBW";
    with.insert(with.end(), c.extra.begin(), c.extra.end());
    const Printed printed = qb_proof(with);
    EXPECT_EQ(printed.code, c.code);
    EXPECT_EQ(printed.err, c.err);
    // A refusal goes to the error stream alone, with no partial proof in the output.
    EXPECT_EQ(printed.out, "");
  }
  EXPECT_EQ(qb_proof({"20250101120000-0123abcd", "--company-file", kFile, "--account", "Chequing"}).err,
            "that run is not available on this computer\n");

  // The socket setting stays in place, so this is a configured connection that no longer answers,
  // with an exit code of its own, 3.
  daemon.stop();
  const Printed gone = qb_proof(args);
  EXPECT_EQ(gone.code, 3);
  EXPECT_EQ(gone.err, "QuickBooks Desktop is not reachable from this computer\n");
}

TEST_F(DaemonTest, WithoutTheDesktopGuardTheRoutesAreNotThere) {
  // As `serve` builds the service: nothing stands in front of it, so no route
  // that posts into the company file is mounted.
  start({}, text_layer_engine);
  for (const char* path : {"/api/quickbooks/status", "/api/quickbooks/runs/20250101120000-0123abcd/books-check"}) {
    const Reply reply = get(path);
    EXPECT_EQ(reply.status, 404) << path;
    EXPECT_EQ(reply.json()["detail"], "Not found.");
  }
  // An empty body gets 404 as well: there is no route to read it and find it incomplete.
  EXPECT_EQ(post_json("/api/quickbooks/dryrun", Json::object()).status, 404);
}

}  // namespace
}  // namespace cw::qb_api_test
