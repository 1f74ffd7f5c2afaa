// The developer's test sender: which addresses the variable may name, and the
// three ways a post to a local listener ends.
#include "desktop/test_sender.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <thread>

#include "desktop/diagnostics_report.h"

namespace cw {
namespace {

// A real HTTP server on its own thread that gives one fixed status to posts on a single path. The
// handler stores body and type before the response goes out, so a test reads them after its post
// has returned.
class Receiver {
 public:
  explicit Receiver(int status) {
    server_.Post("/support/reports", [this, status](const httplib::Request& request, httplib::Response& response) {
      body_ = request.body;
      type_ = request.get_header_value("Content-Type");
      response.status = status;
    });
    // Binding happens before the thread starts, so the port the system picked is known once the
    // constructor is done.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the accept loop runs would be lost.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Receiver() {
    // The stop makes listen_after_bind return; a join without it would wait forever, and
    // destroying a thread not yet joined would terminate the program.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  const std::string& body() const { return body_; }
  const std::string& type() const { return type_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string body_;
  std::string type_;
};

// Sets the variable for one scope. The destructor removes it and restores no earlier value.
class Variable {
 public:
  explicit Variable(const std::string& value) { ::setenv(std::string(TEST_SENDER_VARIABLE).c_str(), value.c_str(), 1); }
  ~Variable() { ::unsetenv(std::string(TEST_SENDER_VARIABLE).c_str()); }
};

TEST(TestSender, OnlyALoopbackAddressNamesOne) {
  // Has to come before the first Variable, and expects the test run itself to start without one.
  EXPECT_FALSE(test_sender_from_environment()) << "unset";
  const struct {
    std::string value;
    bool sender;
  } cases[] = {
      {"http://127.0.0.1:8080/support/reports", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost:8080/", false},
      {"https://127.0.0.1:8080/", false},
      {"http://127.0.0.1.example.com:80/", false},
      {"http://127.0.0.1@example.com:80/", false},
      {"http://127.0.0.1:0/", false},
      {"http://127.0.0.1:65536/", false},
      {"http://127.0.0.1:/", false},
      {"http://127.0.0.1:80x/", false},
      {"http://127.0.0.1:80/a b", false},
      {"http://127.0.0.1:80/a\r\nX: y", false},
      {"", false},
  };
  // The refused values include a host that merely begins with the loopback address, one where that
  // address is only the user part before an @, ports 0 and 65536 just outside the range, and paths
  // with a space or line break.
  for (const auto& example : cases) {
    const Variable variable(example.value);
    EXPECT_EQ(static_cast<bool>(test_sender_from_environment()), example.sender) << example.value;
  }
}

TEST(TestSender, PostsTheReportAsJsonAndMapsTheFailures) {
  const Json report = Json{{"app_version", "1.0"}, {"windows", "Linux"}, {"log_tail", Json::array({"report_id=AB"})}};
  {
    const Receiver taking(200);
    const Variable variable("http://127.0.0.1:" + std::to_string(taking.port()) + "/support/reports");
    const DiagnosticsSender send = test_sender_from_environment();
    ASSERT_TRUE(send);
    send(report);
    EXPECT_EQ(taking.body(), dumps(report));
    EXPECT_EQ(taking.type(), "application/json");
  }
  {
    const Receiver refusing(500);
    EXPECT_THROW(loopback_sender(refusing.port(), "/support/reports")(report), ServerRefused);
    // The receiver has no such path and the library answers 404, so a refusal is not tied to
    // status 500.
    EXPECT_THROW(loopback_sender(refusing.port(), "/elsewhere")(report), ServerRefused);
  }
  int closed = 0;
  {
    // Borrows a port and gives it back at the end of the block, leaving a number on which nothing
    // listens any more.
    const Receiver gone(200);
    closed = gone.port();
  }
  EXPECT_THROW(loopback_sender(closed, "/support/reports")(report), ServerUnreachable);
}

}  // namespace
}  // namespace cw
