// The command line's parser and exit codes, the verdict lines, and `serve` run
// as a real process that answers its health probe, takes in a photo and stops on
// SIGTERM.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <utility>

#include <httplib.h>

#include "engine/core/json.h"
#include "engine/intake/photo_module.h"
#include "tests/app/cli/cli_fixture.h"

namespace cw::cli_test {
namespace {

// Gives these tests the fixture's own folder and its QZ_DATA_DIR. A started `serve` inherits that
// variable, so the tests find the child's files under root_ / "data".
class Parser : public CliFixture {};

TEST_F(Parser, UsageErrorsExitTwoWithTheUsageOnStandardError) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"no sub-command", {}},
      {"an unknown sub-command", {"reconcile"}},
      {"run without --out", {"run", "a.pdf"}},
      {"run without files", {"run", "--out", "x"}},
      {"an option without its value", {"run", "a.pdf", "--out", "x", "--format"}},
      {"an option run does not declare", {"run", "a.pdf", "--out", "x", "--company-file", "c.qbw"}},
      {"serve declares no argument", {"serve", "anything"}},
      {"qb-proof without --company-file", {"qb-proof", "20240101000000-0000abcd", "--account", "Visa"}},
  };
  // Each case runs in this process through cli_main, so the exit code, standard output and
  // standard error are compared apart. Code 2 marks a command line that was refused; a bad
  // setting, as in the QZ_PORT test at the end, gives 1.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Outcome outcome = cli(test.args);
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("Usage"), std::string::npos) << outcome.err;
  }
  // No settings were read: the data folder was never made.
  EXPECT_FALSE(fs::exists(root_ / "data"));
}

// Runs each command line twice, once as `--format=` and once as `--format` followed by an empty
// argument, and wants the same outcome. A parser that took the next argument as the missing value
// would read "--currency" as the format in the first case.
TEST_F(Parser, AnEmptyValueAfterTheEqualsSignIsTheEmptyValue) {
  struct Case {
    const char* why;
    std::vector<std::string> equals;
    std::vector<std::string> spaced;
  };
  const std::vector<Case> cases = {
      // Not a format named by the next argument.
      {"an empty format before another option", {"run", "a.pdf", "--out", "x", "--format=", "--currency", "CAD"},
       {"run", "a.pdf", "--out", "x", "--format", "", "--currency", "CAD"}},
      {"an empty format before a file", {"run", "--out", "x", "--format=", "a.pdf"},
       {"run", "--out", "x", "--format", "", "a.pdf"}},
      {"an empty format last", {"run", "a.pdf", "--out", "x", "--format="}, {"run", "a.pdf", "--out", "x", "--format", ""}},
      {"an empty currency", {"run", "a.pdf", "--currency=", "--out", "x"}, {"run", "a.pdf", "--currency", "", "--out", "x"}},
      {"an empty account",
       {"qb-proof", "20240101000000-0000abcd", "--company-file", "c.qbw", "--account=", "--books-to", "2024-01-31"},
       {"qb-proof", "20240101000000-0000abcd", "--company-file", "c.qbw", "--account", "", "--books-to", "2024-01-31"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Outcome equals = cli(test.equals);
    const Outcome spaced = cli(test.spaced);
    EXPECT_EQ(equals.code, spaced.code);
    EXPECT_EQ(equals.out, spaced.out);
    EXPECT_EQ(equals.err, spaced.err);
    // The option after the empty value is read as itself.
    EXPECT_EQ(equals.err.find("unknown format"), std::string::npos) << equals.err;
    // Equal outcomes alone would also hold if both spellings were refused as usage errors. No
    // usage text means that both got past the parser.
    EXPECT_EQ(equals.err.find("Usage"), std::string::npos) << equals.err;
  }
}

TEST_F(Parser, AValueOnAFlagAndAnUndeclaredOptionAreRefusedByName) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    const char* line;
  };
  // Covers a value joined by an equals sign, an empty one after it, and one stuck to a short flag,
  // as in `-h1`. The help flags must refuse a value too, instead of showing the help and exiting
  // 0.
  const std::vector<Case> cases = {
      {"a flag given a number", {"run", "a.pdf", "--out", "x", "--override=1"}, "--override: takes no value"},
      {"a flag given true", {"run", "a.pdf", "--out", "x", "--override=true"}, "--override: takes no value"},
      {"a flag given nothing", {"run", "a.pdf", "--out", "x", "--override="}, "--override: takes no value"},
      {"the help flag given a number", {"run", "-h=1"}, "-h: takes no value"},
      {"the help flag given nothing", {"run", "-h="}, "-h: takes no value"},
      {"the help flag with a value joined to it", {"run", "a.pdf", "--out", "x", "-h1"}, "-h: takes no value"},
      {"the long help flag given a number", {"run", "--help=1"}, "--help: takes no value"},
      {"the long help flag given nothing", {"qb-proof", "--help="}, "--help: takes no value"},
      {"the program's own help flag given a number", {"-h=1"}, "-h: takes no value"},
      {"serve declares no port", {"serve", "--port="}, "unknown option: --port"},
      {"serve declares no port, with a value", {"serve", "--port=8000"}, "unknown option: --port"},
      {"an option of another sub-command", {"run", "a.pdf", "--out", "x", "--company-file=c.qbw"},
       "unknown option: --company-file"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Outcome outcome = cli(test.args);
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("Usage"), std::string::npos) << outcome.err;
    // The newline is part of the search, so the message has to end with the option's name:
    // "unknown option: --port=8000" would not match.
    EXPECT_NE(outcome.err.find(std::string(test.line) + "\n"), std::string::npos) << outcome.err;
    // `--override=` and `--port=` carry an empty value, but the complaint must be about the flag
    // or the unknown option, not about the emptiness.
    EXPECT_EQ(outcome.err.find("empty value"), std::string::npos) << outcome.err;
  }
  // Holds for the `serve` cases as well: they are refused before a data folder is made.
  EXPECT_FALSE(fs::exists(root_ / "data"));
}

TEST_F(Parser, HelpGoesToStandardOutput) {
  const Outcome top = cli({"--help"});
  EXPECT_EQ(top.code, 0);
  EXPECT_NE(top.out.find("`cobblewhistle`: reconcile files from the command line, or start the local service."),
            std::string::npos);
  for (const char* text : {"reconcile files and write exports", "start the local service and UI",
                           "compare a run with the QuickBooks register"})
    EXPECT_NE(top.out.find(text), std::string::npos) << text;
  // Help is answered although `run` has neither files nor `--out` here, which without the help
  // flag is a usage error.
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const Outcome run = cli({"run", help});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("--currency"), std::string::npos);
  }
}

// Builds a result by hand, so no file is read. Twelve positions are used because document_1 is
// also the beginning of document_10, document_11 and document_12: matching by bare prefix would
// put UNSUPPORTED on file 1's line.
TEST(Verdicts, OneLinePerPositionInTheEnginesOrder) {
  RunResult result;
  for (int position = 1; position <= 11; ++position)
    result.inputs.push_back(
        {.document_ref = "document_" + std::to_string(position), .accepted = position != 3, .page_count = 1});
  // Index 2 is position 3, the one input the loop left unaccepted, so its line carries this
  // reason.
  result.inputs[2].reason = "engine_error";
  // Refused without a reason, which the line must say as "no reason" instead of leaving the
  // brackets empty.
  result.inputs.push_back({.document_ref = "document_12", .accepted = false, .page_count = 0});
  // The ".s2" entry is a second statement in the first file. It joins that file's line, giving
  // "file 1: PASS, FAILED", and gets no line of its own.
  result.statements = {{.document_ref = "document_1", .disposition = "PASS"},
                       {.document_ref = "document_1.s2", .disposition = "FAILED"},
                       {.document_ref = "document_2", .disposition = "PASS"},
                       {.document_ref = "document_10", .disposition = "UNSUPPORTED"},
                       {.document_ref = "document_11", .disposition = "PASS"}};
  const Verdicts verdict = verdicts(result, 12);
  const std::vector<std::string> expected = {
      "file 1: PASS, FAILED",     "file 2: PASS",          "file 3: NOT READ (engine_error)",
      "file 4: NO STATEMENT",     "file 5: NO STATEMENT",  "file 6: NO STATEMENT",
      "file 7: NO STATEMENT",     "file 8: NO STATEMENT",  "file 9: NO STATEMENT",
      "file 10: UNSUPPORTED",     "file 11: PASS",         "file 12: NOT READ (no reason)"};
  EXPECT_EQ(verdict.lines, expected);
  EXPECT_FALSE(verdict.clean);

  // Several statements in one file do not spoil a clean verdict as long as the file was accepted
  // and they all pass.
  RunResult clean;
  clean.inputs = {{.document_ref = "document_1", .accepted = true, .page_count = 1}};
  clean.statements = {{.document_ref = "document_1", .disposition = "PASS"},
                      {.document_ref = "document_1.s2", .disposition = "PASS"}};
  EXPECT_TRUE(verdicts(clean, 1).clean);
}

// A free port on the loopback address, released for the child to take.
int free_port() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which asks the system to pick a free one when the
  // socket is bound.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Stays -1 if binding or reading the address back fails, which the callers' check for a port
  // above 0 catches.
  int port = -1;
  // getsockname is needed after the bind because only then does the address hold the port that was
  // picked. It comes back in network byte order, hence ntohs.
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(sock);
  return port;
}

// `serve` started as a process on `port`, its standard output and error written to
// files, its environment this process's with QZ_PORT and `extra`.
pid_t start_serve(int port, const fs::path& out_file, const fs::path& err_file, std::vector<std::string> extra) {
  extra.push_back("QZ_PORT=" + std::to_string(port));
  return spawn_program({"serve"}, extra, out_file, err_file);
}

// The health probe's status and body once the service answers; 0 if it never does.
std::pair<int, std::string> health(httplib::Client& client) {
  // Up to 200 tries with 25 ms between them: about 5 seconds of waiting, plus whatever the
  // connections take. Tests call this before anything else, since a freshly started child may not
  // be listening yet.
  for (int attempt = 0; attempt < 200; ++attempt) {
    // Any HTTP answer ends the wait, also an error status, so callers compare the status with 200
    // themselves.
    if (const auto answer = client.Get("/api/health")) return {answer->status, answer->body};
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return {0, ""};
}

// SIGTERM, then the exit code; -1 when it did not exit.
int stop_serve(pid_t child) {
  ::kill(child, SIGTERM);
  int status = 0;
  // waitpid blocks until the child has ended and also reaps it. A child killed by the signal, and
  // not exiting by itself, gives -1, so a result of 0 shows that SIGTERM was handled.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(Parser, ServeAnswersHealthAndStopsOnSigterm) {
  const int port = free_port();
  ASSERT_GT(port, 0);
  const fs::path out_file = root_ / "serve.out";
  const pid_t child = start_serve(port, out_file, root_ / "serve.err", {});
  ASSERT_GT(child, 0);

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  // Returns once the service answers, so the signal further down reaches a process that is already
  // serving.
  const auto [status_code, body] = health(client);
  EXPECT_EQ(status_code, 200);
  EXPECT_EQ(body, R"({"status":"ok","mode":"desktop"})");

  // Stopped before its output is read, so whatever the child flushes on exit is in the file by
  // then.
  EXPECT_EQ(stop_serve(child), 0);
  std::ifstream printed(out_file);
  std::string line;
  std::getline(printed, line);
  EXPECT_EQ(line, "Cobblewhistle on http://127.0.0.1:" + std::to_string(port));
}

// The program loads the photo road's pixel code on first use: a photo taken in through
// it is refused the way the linked code refuses it, the refusal raised across the module.
TEST_F(Parser, ServeTakesInAPhotoThroughTheLoadedPhotoReader) {
  const int port = free_port();
  ASSERT_GT(port, 0);
  const fs::path err_file = root_ / "serve.err";
  // LD_DEBUG=files makes the dynamic loader write the shared objects it handles to standard error.
  // The last check looks for the photo module's name there.
  const pid_t child = start_serve(port, root_ / "serve.out", err_file, {"LD_DEBUG=files"});
  ASSERT_GT(child, 0);

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  // Names the service's own address as the origin, as a browser sends it for a page that the
  // service itself serves.
  client.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(port)}});
  EXPECT_EQ(health(client).first, 200);
  // The content is a few leading bytes and 200 filler characters, so there is no picture to decode
  // and the photo reader has to refuse it.
  const httplib::MultipartFormDataItems form = {
      {.name = "files", .content = "\xFF\xD8\xFF" + std::string(200, 'x'), .filename = "broken.jpg",
       .content_type = "application/octet-stream"}};
  const auto created = client.Post("/api/intake", form);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 201) << created->body;
  Json item;
  // The upload is answered before the photo has been read, so the list is polled until the single
  // item leaves "reading": 400 tries 25 ms apart, about 10 seconds. If it never does, item stays
  // unset and the checks on it fail.
  for (int attempt = 0; attempt < 400; ++attempt) {
    const auto listed = client.Get("/api/intake");
    if (listed && listed->status == 200) {
      const Json items = parse_json(listed->body)["items"];
      if (items.size() == 1 && items[0]["status"] != "reading") {
        item = items[0];
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  // The child is ended before err_file is searched, so the loader's messages are complete.
  EXPECT_EQ(stop_serve(child), 0);
  EXPECT_EQ(item["status"], "needs_you") << item.dump();
  EXPECT_EQ(item["reason"]["detail"], "image_unreadable") << item.dump();
  EXPECT_NE(text_of(err_file).find(PHOTO_MODULE_FILE), std::string::npos);
}

// A second `serve` on a data folder another process serves would take that one's runs
// for interrupted ones and write the same files: it refuses, naming the folder.
TEST_F(Parser, ServeRefusesADataFolderAnotherProcessServes) {
  const int port = free_port();
  ASSERT_GT(port, 0);
  const pid_t first = start_serve(port, root_ / "first.out", root_ / "first.err", {});
  ASSERT_GT(first, 0);
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  // The first service must be answering before the second starts; otherwise either of them could
  // be the one to get the folder.
  EXPECT_EQ(health(client).first, 200);

  // A port of its own for the second process, so that its refusal can only come from the shared
  // data folder and not from a port in use.
  const int other_port = free_port();
  const pid_t second = start_serve(other_port, root_ / "second.out", root_ / "second.err", {});
  ASSERT_GT(second, 0);
  int status = 0;
  // No signal is sent: the second process has to end by itself, and this waits until it does.
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // Compared whole, so the refusal must be the only thing on standard error.
  EXPECT_EQ(text_of(root_ / "second.err"),
            "another Cobblewhistle is using the data folder " + (root_ / "data").string() + "; stop it first\n");
  EXPECT_EQ(text_of(root_ / "second.out"), "");
  // The first goes on serving.
  EXPECT_EQ(health(client).first, 200);
  EXPECT_EQ(stop_serve(first), 0);
}

// A data folder the disk will not let the service use ended `serve` with
// "error: cannot create a folder", naming neither the folder nor a way on.
TEST_F(Parser, ServeThatCannotUseItsDataFolderNamesItAndWhatToDo) {
  // A regular file stands where a parent folder is needed, so creating "data" below it fails with
  // "Not a directory". Unlike taking away permissions, this also fails for a privileged user.
  const fs::path blocking = root_ / "a-file";
  std::ofstream(blocking) << "not a folder";
  const fs::path data = blocking / "data";
  // spawn_program places this QZ_DATA_DIR ahead of the one inherited from the fixture, so a lookup
  // from the front of the environment finds the blocked path.
  const pid_t child =
      start_serve(free_port(), root_ / "serve.out", root_ / "serve.err", {"QZ_DATA_DIR=" + data.string()});
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = text_of(root_ / "serve.err");
  // The folder appears twice: once as the data folder that could not be used and once as the
  // folder the disk refused. Here they are the same path, because "data" is the one that cannot be
  // made.
  EXPECT_NE(said.find("The data folder " + data.string() + " could not be used: the disk refused to create the folder " +
                      data.string() + " (Not a directory). Check that the disk is connected and can be written to, "
                      "or set QZ_DATA_DIR to a folder on another disk, then start again.\n"),
            std::string::npos)
      << said;
}

// SIGTERM during a long run left the process reading for minutes with nothing
// listening. The run is recorded as interrupted, as the desktop's next start records
// it, and the process ends within seconds.
TEST_F(Parser, ServeStopsWithinSecondsOfSigtermDuringARun) {
  const int port = free_port();
  ASSERT_GT(port, 0);
  // Read afresh: pages kept from an earlier reading would end the run at once.
  const pid_t child = start_serve(port, root_ / "serve.out", root_ / "serve.err", {"COBBLEWHISTLE_OCR_CACHE=off"});
  ASSERT_GT(child, 0);
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  client.set_read_timeout(30);
  client.set_default_headers({{"Origin", "http://127.0.0.1:" + std::to_string(port)}});
  ASSERT_EQ(health(client).first, 200);
  // Sixteen scanned pages: read by OCR for far longer than a stop may take.
  const fixture::Document statement = fixture::td_visa_statement(fixture::default_td_visa_ledger());
  // Eight copies of the statement are bound into one file and turned into page images, which
  // leaves no text layer to read quickly.
  const std::string scan = fixture::to_scan_pdf(fixture::bound(std::vector<fixture::Document>(8, statement)));
  const httplib::MultipartFormDataItems form = {
      {.name = "files", .content = scan, .filename = "scan.pdf", .content_type = "application/pdf"}};
  const auto created = client.Post("/api/runs", form);
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 201) << created->body;
  const std::string run_id = parse_json(created->body)["run_id"];
  // Waits until the run is reported as processing, so that SIGTERM arrives while pages are being
  // read and not while the run is still queued.
  for (int attempt = 0; attempt < 400; ++attempt) {
    const auto progress = client.Get(("/api/runs/" + run_id + "/progress").c_str());
    if (progress && parse_json(progress->body)["status"] == "processing") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  // Taken just before the signal, and from the steady clock, so a change of the system time cannot
  // distort the measured stop.
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(stop_serve(child), 0);
  // stop_serve waits without a limit of its own, so this is where a slow stop is noticed.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(20));
  // Read from disk after the process has ended: the interruption has to be recorded by the
  // stopping service itself, since no later start happens here to do it.
  const Json meta = parse_json(text_of(root_ / "data" / "runs" / run_id / "meta.json"));
  EXPECT_EQ(meta["status"], "failed") << meta.dump();
  EXPECT_EQ(meta["error"], "The service stopped before this finished. Upload the files again.") << meta.dump();
}

TEST_F(Parser, ServeWithABadPortPrintsNothingAndExitsOne) {
  ::setenv("QZ_PORT", "abc", 1);
  // `serve` can run inside the test process here because the bad port makes it return instead of
  // listening. The fixture's TearDown removes QZ_PORT again, so the value does not reach later
  // tests.
  const Outcome outcome = cli({"serve"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "error: QZ_PORT must be a whole number\n");
}

}  // namespace
}  // namespace cw::cli_test
