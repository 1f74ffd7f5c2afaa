// The layers in front of every route, against a real server: the Host and Origin
// guard, the body limit at its exact boundaries, the error shape with the
// security headers, 405 without a list of methods, and no Server header.
#include <array>

#include "app/service/http_error.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

class HttpLayers : public ServiceFixture {
 protected:
  void SetUp() override { start(); }

  // One request with exactly these head lines and body.
  Reply send(const std::string& request_line, const std::vector<std::string>& lines, const std::string& body = {}) {
    std::string text = request_line + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return raw_request(port_, text + "Connection: close\r\n\r\n" + body);
  }
  std::string host_line() const { return "Host: " + host(); }
  std::string origin_line() const { return "Origin: " + origin(); }
};

void expect_security_headers(const Reply& reply) {
  for (const auto& [name, value] : SECURITY_HEADERS) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(reply.header(lower), value) << name;
  }
}

TEST_F(HttpLayers, HostAndOriginMatrix) {
  const std::string port = std::to_string(port_);
  struct Case {
    const char* why;
    std::string method;
    std::vector<std::string> lines;
    int status;
  };
  const std::vector<Case> cases = {
      {"own host, no origin, safe", "GET", {host_line()}, 200},
      {"localhost name", "GET", {"Host: localhost:" + port}, 200},
      {"no Host header", "GET", {}, 403},
      {"host without the port", "GET", {"Host: 127.0.0.1"}, 403},
      {"host name in another case", "GET", {"Host: LOCALHOST:" + port}, 403},
      {"a rebinding name", "GET", {"Host: evil.example:" + port}, 403},
      {"foreign origin on a safe request", "GET", {host_line(), "Origin: http://evil.example"}, 403},
      {"own origin on a safe request", "GET", {host_line(), origin_line()}, 200},
      {"unsafe request without an origin", "DELETE", {host_line()}, 403},
      {"unsafe request with the localhost origin", "DELETE", {host_line(), "Origin: http://localhost:" + port}, 404},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const std::string path = test.method == "GET" ? "/api/health" : "/api/runs/20240101000000-0000abcd";
    const Reply reply = send(test.method + " " + path + " HTTP/1.1", test.lines);
    EXPECT_EQ(reply.status, test.status);
    if (test.status == 403) {
      EXPECT_EQ(reply.json()["detail"], "Not available.");
    }
    expect_security_headers(reply);
    EXPECT_FALSE(reply.has("server"));
  }
}

TEST_F(HttpLayers, GuardComesBeforeTheBodyLimit) {
  const Reply reply = send("POST /api/runs HTTP/1.1", {"Host: evil.example", "Content-Length: 999999999999"});
  EXPECT_EQ(reply.status, 403);
}

TEST_F(HttpLayers, StatedLengthAgainstThePathLimit) {
  struct Case {
    const char* why;
    std::string path;
    std::string length_line;
    int status;
  };
  const std::vector<Case> cases = {
      {"no Content-Length", "/api/settings", "", 411},
      {"a sign", "/api/settings", "Content-Length: +5", 411},
      {"a space inside", "/api/settings", "Content-Length: 1 0", 411},
      {"chunked framing", "/api/settings", "Transfer-Encoding: chunked", 411},
      {"small body limit exceeded by one", "/api/settings", "Content-Length: 65537", 413},
      {"trailing slash takes the small limit", "/api/runs/", "Content-Length: 65537", 413},
      {"the default upload limit exceeded by one", "/api/runs", "Content-Length: 525336577", 413},
      {"far past every limit", "/api/runs", "Content-Length: 99999999999999999999999", 413},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    std::vector<std::string> lines = {host_line(), origin_line()};
    if (!test.length_line.empty()) lines.push_back(test.length_line);
    // No body follows: a refusal must come before any byte of it is awaited.
    const Reply reply = send("PUT " + test.path + " HTTP/1.1", lines);
    const Reply post = send("POST " + test.path + " HTTP/1.1", lines);
    for (const Reply& answer : {reply, post}) {
      if (test.path == "/api/runs" && &answer == &reply) continue;
      EXPECT_EQ(answer.status, test.status);
      EXPECT_EQ(answer.json()["detail"], test.status == 411
                                             ? "The request must state its length."
                                             : "These files are larger than one run allows. Split them into two runs.");
      expect_security_headers(answer);
    }
  }
}

TEST_F(HttpLayers, SmallBodyBoundaryPassesExactly) {
  // 65,536 bytes pass the limit and reach the settings route, which then refuses
  // the shape; 65,537 never reach it.
  const std::string body = R"({"retention":"7_days"})" + std::string(65536 - 22, ' ');
  ASSERT_EQ(body.size(), 65536u);
  const Reply at_limit = put_json("/api/settings", body);
  EXPECT_EQ(at_limit.status, 200) << at_limit.body;
  const Reply over = put_json("/api/settings", body + " ");
  EXPECT_EQ(over.status, 413);
  const Reply empty = send("PUT /api/settings HTTP/1.1", {host_line(), origin_line(), "Content-Length: 0"});
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(empty.json()["detail"], "The request could not be read. Check it and try again.");
}

TEST_F(HttpLayers, NoOtherSocketCanShareThePort) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_NE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(sock);
}

TEST_F(HttpLayers, AClientWaitingToContinueGetsTheRefusalInstead) {
  const Reply reply = send("POST /api/runs HTTP/1.1",
                           {"Host: evil.example", "Expect: 100-continue", "Content-Length: 10"});
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(reply.json()["detail"], "Not available.");
}

TEST_F(HttpLayers, HeadIsAnsweredAsGetWithoutTheBody) {
  const Reply reply = send("HEAD /api/health HTTP/1.1", {host_line()});
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "");
}

TEST_F(HttpLayers, BytesPastTheStatedLengthAreNeverTakenForARequest) {
  // The stated 22 bytes are the body; what follows is neither read as body nor
  // as a second request, since the connection closes after the reply.
  const Reply reply = send("PUT /api/settings HTTP/1.1", {host_line(), origin_line(), "Content-Length: 22"},
                           std::string(R"({"retention":"30_days"})").substr(0, 22) + "\r\n\r\nDELETE /api/runs HTTP/1.1\r\n\r\n");
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.body.find("HTTP/1.1"), std::string::npos);
}

TEST_F(HttpLayers, MethodNotAllowedCarriesNoAllowList) {
  // OPTIONS is none of the API catch-all's methods.
  const Reply reply = send("OPTIONS /api/runs HTTP/1.1", {host_line(), origin_line()});
  EXPECT_EQ(reply.status, 405);
  EXPECT_EQ(reply.json()["detail"], "Not allowed.");
  EXPECT_FALSE(reply.has("allow"));
  expect_security_headers(reply);
  // PATCH falls to the API catch-all, which takes it: not found rather than not allowed.
  EXPECT_EQ(send("PATCH /api/runs HTTP/1.1", {host_line(), origin_line(), "Content-Length: 0"}).status, 404);
  const Reply interface_post = send("POST /index.html HTTP/1.1", {host_line(), origin_line(), "Content-Length: 0"});
  EXPECT_EQ(interface_post.status, 405);
}

// The transport decodes escapes to raw bytes; bytes that are not UTF-8 are read as
// replacement characters, so they reach the ordinary refusals, never a crash.
TEST_F(HttpLayers, PathsAndQueriesThatAreNotUtf8) {
  struct Case {
    const char* why;
    std::string request_line;
    int status;
    const char* detail;
  };
  const std::vector<Case> cases = {
      {"a run id", "GET /api/runs/%FF HTTP/1.1", 404, "That run no longer exists. It may have been deleted."},
      {"an API path", "GET /api/%FF%FE HTTP/1.1", 404, "Not found."},
      {"an unescaped byte in a run id", "GET /api/runs/\xC3 HTTP/1.1", 404,
       "That run no longer exists. It may have been deleted."},
      {"an export format", "GET /api/runs/20240101000000-0000abcd/export?fmt=%FF HTTP/1.1", 400,
       "The request could not be read. Check it and try again."},
      // Measured by the body limit, whose path classes are tested first.
      {"an unsafe request's path", "POST /api/runs%FF HTTP/1.1", 404, "Not found."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = send(test.request_line, {host_line(), origin_line(), "Content-Length: 0"});
    EXPECT_EQ(reply.status, test.status);
    EXPECT_EQ(reply.json()["detail"], test.detail);
  }
}

TEST_F(HttpLayers, ErrorRepliesAreJsonWithTheSecurityHeaders) {
  const Reply reply = get("/api/nothing/here");
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.body, R"({"detail":"Not found."})");
  EXPECT_EQ(reply.header("content-type"), "application/json");
  expect_security_headers(reply);
  EXPECT_EQ(reply.header("connection"), "close");
}

}  // namespace
}  // namespace cw::service_test
