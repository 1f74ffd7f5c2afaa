// The request processor of this build over the simulator's daemon, run as the
// separate program it is.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/atomic_file.h"
#include "engine/core/hashing.h"
#include "engine/quickbooks/transport.h"
#include "qbsim/company.h"
#include "tests/support/sim_transport.h"
#include "tests/support/socket_folder.h"

namespace cw::qbsim {
namespace {

namespace qb = quickbooks;

// Runs the daemon as a child process for as long as the object lives. The folder outlasts the
// process, so a second Daemon on the same folder picks up what the first one saved.
class Daemon {
 public:
  explicit Daemon(std::filesystem::path folder, std::filesystem::path socket)
      : folder_(std::move(folder)), socket_(std::move(socket)) {
    // The work sits in a separate void function because a fatal test assertion returns from where
    // it stands, which a constructor does not allow.
    start();
  }
  ~Daemon() { stop(SIGTERM); }

  void start() {
    // Binding a Unix socket to a path that already exists fails, and a daemon that was killed has
    // no chance to clear its own socket away.
    std::filesystem::remove(socket_);
    pid_ = ::fork();
    // The child becomes the daemon. If that fails it leaves through _exit, which skips the exit
    // handlers and buffered output copied from the test process, and the parent then notices the
    // exit while waiting.
    if (pid_ == 0) {
      ::execl(QBSIMD_PATH, QBSIMD_PATH, folder_.c_str(), socket_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ready once it listens; the wait is for start-up, not a measure of anything.
    while (!listening()) {
      int status = 0;
      // WNOHANG gives 0 while the child is still running. A daemon that ended early would never
      // listen, so without this check the loop would not end.
      ASSERT_EQ(::waitpid(pid_, &status, WNOHANG), 0) << "qbsimd exited";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  bool listening() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socket_.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A connection succeeds only once the daemon is listening; the socket file alone would not
    // prove that. The connection is closed unused, and the tests expect no trace of it in the
    // transcript.
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return accepted;
  }
  void stop(int signal) {
    // This guard matters beyond repeated calls: kill with -1 would signal every process the user
    // may signal, and 0 the whole process group. It also lets the destructor follow a test that
    // has already stopped the daemon.
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    // The child has been waited for by now, so its number may be given to another process and must
    // not be signalled again.
    pid_ = -1;
  }
  // One control command through the qbsim program; its printed answer.
  std::string control(const std::string& command, const std::string& json = "{}") {
    // The shell gets the JSON between single quotes, so the JSON itself must not contain one.
    const std::string line = std::string(QBSIM_PATH) + " '" + socket_.string() + "' " + command + " '" + json + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << line;
    return out;
  }
  std::vector<Json> transcript() const {
    std::vector<Json> lines;
    // The file is read afresh on each call, so a test sees the calls made up to that moment.
    for (const std::string& line : split(read_file(folder_ / "transcript.jsonl"))) lines.push_back(parse_json(line));
    return lines;
  }

 private:
  static std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Lines count once their newline is there: "a\nb" gives just "a", which keeps an unfinished
    // last line away from the JSON parser.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  std::filesystem::path folder_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

class QbsimdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("cw-qbsimd-" + random_hex(6));
    std::filesystem::create_directories(root_ / "company");
    // The company file has to be in place before a test starts a daemon on the folder.
    write_json_state(root_ / "company" / "company.json", to_json(fixture::maple_plumbing()));
    // Not under the folder, which lies under TMPDIR: a socket's path has to fit its address.
    socket_ = sockets_.socket("qb.sock");
    ::setenv(qb::PROCESSOR_SOCKET_SETTING, socket_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv(qb::PROCESSOR_SOCKET_SETTING);
    std::filesystem::remove_all(root_);
  }
  // An empty string means the call went through. Exceptions of other types are not caught and fail
  // the test.
  static std::string unavailable(const std::function<void()>& call) {
    try {
      call();
    } catch (const qb::QuickBooksUnavailable& error) {
      return error.what();
    }
    return "";
  }
  static std::vector<std::string> calls(const std::vector<Json>& lines) {
    std::vector<std::string> out;
    for (const Json& line : lines) out.push_back(line["call"].get<std::string>());
    return out;
  }

  std::filesystem::path root_;
  fixture::SocketFolder sockets_;
  std::filesystem::path socket_;
};

TEST_F(QbsimdTest, TheThreeWaysQuickBooksIsUnavailable) {
  ::unsetenv(qb::PROCESSOR_SOCKET_SETTING);
  // Without the setting, the constructor already throws. With the setting but no daemon behind the
  // socket it throws too, with another message; the third case gets as far as begin.
  EXPECT_EQ(unavailable([] { qb::ComTransport transport; }), "the QuickBooks connection is not installed");
  ::setenv(qb::PROCESSOR_SOCKET_SETTING, socket_.c_str(), 1);
  EXPECT_EQ(unavailable([] { qb::ComTransport transport; }), "QuickBooks Desktop did not accept a connection");

  // Declared before the transport, so the transport is destroyed first, while the daemon is still
  // running.
  Daemon daemon(root_ / "company", socket_);
  daemon.control("close");
  qb::ComTransport transport;
  EXPECT_EQ(unavailable([&] { transport.begin(""); }), "QuickBooks Desktop did not open a session");
  transport.close();
  // The session never opened, so closing sends CloseConnection without an EndSession before it.
  EXPECT_EQ(calls(daemon.transcript()), (std::vector<std::string>{"OpenConnection2", "BeginSession", "CloseConnection"}));
  EXPECT_EQ(daemon.transcript()[0]["args"], Json::array({"", "Cobblewhistle", 1}));
}

TEST_F(QbsimdTest, ASessionEndsThenClosesAndTheFileOutlivesTheDaemon) {
  {
    Daemon daemon(root_ / "company", socket_);
    qb::ComTransport transport;
    transport.begin("");
    // This makes two calls, a request for the name and one for the file path, which are entries 2
    // and 3 of the transcript below.
    EXPECT_EQ(qb::company(transport), (qb::Company{"Maple Plumbing", "C:\\Books\\Maple.QBW"}));
    const std::string answer = transport.process(qb::envelope(qb::build_txn(
        qb::Txn{.verb = std::string(qb::CHECK), .when = *make_date(2025, 3, 4), .account = "Chequing",
                .lines = {{"Rent", Decimal::from_text("900.00"), "", "E"}}, .memo = "March rent"})));
    EXPECT_NE(answer.find("statusCode=\"0\""), std::string::npos);
    transport.close();
    const std::vector<Json> lines = daemon.transcript();
    EXPECT_EQ(calls(lines), (std::vector<std::string>{"OpenConnection2", "BeginSession", "ProcessRequest",
                                                      "GetCurrentCompanyFileName", "ProcessRequest", "EndSession",
                                                      "CloseConnection"}));
    EXPECT_EQ(lines[2]["request"], qb::envelope("<CompanyQueryRq/>"));
    // Entry 4 is the request that added the cheque and entry 5 the end of the session; both have
    // to carry the same ticket.
    EXPECT_EQ(lines[5]["ticket"], lines[4]["ticket"]);
  }
  // The first daemon ended with the block above, so this one can take over the socket and has
  // nothing but the saved file to answer from.
  Daemon again(root_ / "company", socket_);
  const Json state = parse_json(again.control("dump"));
  ASSERT_EQ(state["transactions"].size(), 1u);
  EXPECT_EQ(state["transactions"][0]["memo"], "March rent");
  EXPECT_EQ(state["transactions"][0]["amount"], "-900.00");
}

TEST_F(QbsimdTest, ADaemonKilledMidSessionIsTheProcessorsOwnError) {
  Daemon daemon(root_ / "company", socket_);
  qb::ComTransport transport;
  transport.begin("");
  // Shows the session works before the kill, so the errors that follow come from the daemon's
  // death.
  EXPECT_NO_THROW(qb::accounts(transport));
  // stop waits until the process is gone, so the next call cannot still reach it.
  daemon.stop(SIGKILL);
  EXPECT_THROW(transport.process(qb::envelope("<AccountQueryRq/>")), qb::RequestProcessorError);
  EXPECT_THROW(transport.close(), qb::RequestProcessorError);
}

TEST_F(QbsimdTest, ACallTheDaemonFailsIsTheProcessorsOwnError) {
  Daemon daemon(root_ / "company", socket_);
  // The fault is set before the transport connects and is aimed at the first add.
  daemon.control("fault", R"({"spec": {"fault": "fail_before_save", "on": "add", "nth": 1}})");
  qb::ComTransport transport;
  transport.begin("");
  EXPECT_THROW(transport.process(qb::envelope("<CheckAddRq><CheckAdd/></CheckAddRq>")), qb::RequestProcessorError);
  EXPECT_THROW(transport.process("not a message"), qb::RequestProcessorError);
  EXPECT_NO_THROW(qb::company(transport));  // the connection is still good
  transport.close();
}

}  // namespace
}  // namespace cw::qbsim
