// The per-launch secret in front of a real service: the launch request, the
// cookie, the bearer token and the browser's fetch-site mark, every refusal the
// same 27 bytes with none of the service's own headers.
#include "desktop/session_guard.h"

#include <atomic>

#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

const std::string SECRET = "Zm8pAwQjHsI9xVG9GTUaB4UchD4il3FmvNqnZRFca8F";

// Runs a real service with the guard as its outer layer. The guard is made anew in SetUp, so each
// test starts with a launch that has not been used.
class SessionGuardTest : public ServiceFixture {
 protected:
  void SetUp() override {
    auto guard = std::make_shared<SessionGuard>(SECRET);
    // The closure shares one guard through the pointer. Copies of the closure therefore see the
    // same used-up launch; a guard held by value would give each copy its own.
    outer_ = [guard](const OuterRequest& request) { return (*guard)(request); };
    start();
  }
  // Writes the request as raw text, so repeated headers, their order, double spaces and bytes
  // outside ASCII reach the service just as the case spells them. The last empty line ends the
  // headers.
  Reply send(const std::string& request_line, const std::vector<std::string>& lines) const {
    std::string text = request_line + "\r\nHost: " + host() + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return raw_request(port_, text + "\r\n");
  }
};

// The two headers that must be absent are how a refusal by the guard is told from an answer that
// went through the service.
void expect_denied(const Reply& reply) {
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(reply.body, DENIED);
  EXPECT_EQ(reply.body.size(), 27u);
  EXPECT_EQ(reply.header("content-type"), "application/json");
  EXPECT_EQ(reply.header("cache-control"), "no-store");
  EXPECT_EQ(reply.header("content-length"), "27");
  EXPECT_FALSE(reply.has("x-frame-options"));
  EXPECT_FALSE(reply.has("content-security-policy"));
}

// The cases run in order against one guard, and the order matters. The refused launches and both
// POSTs come before "the launch", which shows that none of them uses it up; the case right after
// it shows that it works only once. The POST with the cookie also shows that the cookie is
// accepted before a launch has taken place.
TEST_F(SessionGuardTest, EveryEdgeOfTheLaunchAndTheSecret) {
  const std::string cookie = "Cookie: kvq_session=" + SECRET;
  const std::string post = "Origin: " + origin();
  struct Case {
    const char* why;
    std::string request_line;
    std::vector<std::string> lines;
    // 0: passed on to the service, whatever it answers.
    int status;
  };
  // The non-ASCII cases drop the secret's first character and add one, so the value keeps its
  // length once decoded and is not refused for its length alone. In the escaped cookie, %5A would
  // decode to the Z that the secret starts with, so a guard that decoded cookies would wrongly let
  // it in.
  const std::vector<Case> cases = {
      {"launch without k", "GET /__desktop/launch HTTP/1.1", {}, 403},
      {"launch with an empty k", "GET /__desktop/launch?k= HTTP/1.1", {}, 403},
      {"launch with a wrong k", "GET /__desktop/launch?k=wrong HTTP/1.1", {}, 403},
      {"the first of two k counts", "GET /__desktop/launch?k=wrong&k=" + SECRET + " HTTP/1.1", {}, 403},
      {"a Latin-1 byte in k", "GET /__desktop/launch?k=" + SECRET.substr(1) + "\xE9 HTTP/1.1", {}, 403},
      {"an escaped non-ASCII letter in k", "GET /__desktop/launch?k=" + SECRET.substr(1) + "%C3%A9 HTTP/1.1", {},
       403},
      {"a trailing slash is not the launch path", "GET /__desktop/launch/?k=" + SECRET + " HTTP/1.1", {}, 403},
      {"POST to the launch path without the cookie", "POST /__desktop/launch?k=" + SECRET + " HTTP/1.1",
       {post, "Content-Length: 0"}, 403},
      {"POST to the launch path with the cookie is an ordinary request", "POST /__desktop/launch HTTP/1.1",
       {post, "Content-Length: 0", cookie}, 0},
      {"the launch", "GET /__desktop/launch?a=1&k=" + SECRET + " HTTP/1.1", {}, 303},
      {"a second launch, even with the cookie", "GET /__desktop/launch?k=" + SECRET + " HTTP/1.1", {cookie}, 403},
      {"no secret", "GET /api/health HTTP/1.1", {}, 403},
      {"the cookie", "GET /api/health HTTP/1.1", {cookie}, 200},
      {"the cookie after another", "GET /api/health HTTP/1.1", {"Cookie: theme=dark;  kvq_session=" + SECRET}, 200},
      {"the first session cookie counts", "GET /api/health HTTP/1.1",
       {"Cookie: kvq_session=wrong; kvq_session=" + SECRET}, 403},
      {"the first of two cookie headers counts", "GET /api/health HTTP/1.1", {"Cookie: kvq_session=wrong", cookie},
       403},
      {"the cookie name in other letters", "GET /api/health HTTP/1.1", {"Cookie: KVQ_SESSION=" + SECRET}, 403},
      {"an escaped cookie is not decoded", "GET /api/health HTTP/1.1",
       {"Cookie: kvq_session=%" + std::string("5A") + SECRET.substr(1)}, 403},
      {"a Latin-1 byte in the cookie", "GET /api/health HTTP/1.1", {cookie + "\xE9"}, 403},
      {"same-site", "GET /api/health HTTP/1.1", {cookie, "Sec-Fetch-Site: same-site"}, 403},
      {"cross-site", "GET /api/health HTTP/1.1", {cookie, "Sec-Fetch-Site: cross-site"}, 403},
      {"none", "GET /api/health HTTP/1.1", {cookie, "Sec-Fetch-Site: none"}, 200},
      {"same-origin", "GET /api/health HTTP/1.1", {cookie, "Sec-Fetch-Site: same-origin"}, 200},
      {"a wrong cookie and the bearer token", "GET /api/health HTTP/1.1",
       {"Cookie: kvq_session=wrong", "Authorization: Bearer " + SECRET}, 200},
      {"another scheme, then the bearer token", "GET /api/health HTTP/1.1",
       {"Authorization: Basic dXNlcjpwdw==", "Authorization: Bearer " + SECRET}, 200},
      {"bearer in lower case", "GET /api/health HTTP/1.1", {"Authorization: bearer " + SECRET}, 403},
      {"two spaces after Bearer", "GET /api/health HTTP/1.1", {"Authorization: Bearer  " + SECRET}, 403},
      {"the interface files need the secret too", "GET /index.html HTTP/1.1", {}, 403},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = send(test.request_line, test.lines);
    if (test.status == 403) {
      expect_denied(reply);
    } else if (test.status == 303) {
      EXPECT_EQ(reply.status, 303);
      EXPECT_EQ(reply.header("location"), "/");
      EXPECT_EQ(reply.header("cache-control"), "no-store");
      // The cookie is compared whole, so losing HttpOnly or SameSite=Strict, or gaining another
      // attribute, fails here.
      EXPECT_EQ(reply.header("set-cookie"), "kvq_session=" + SECRET + "; HttpOnly; Path=/; SameSite=Strict");
      EXPECT_EQ(reply.body, "");
    } else if (test.status == 0) {
      EXPECT_NE(reply.status, 0);
      // The service may give whatever answer it likes, even a refusal of its own; only the guard's
      // body would show that the request was stopped.
      EXPECT_NE(reply.body, DENIED);
    } else {
      EXPECT_EQ(reply.status, test.status);
      // Passed on: the service's own layers put their headers on.
      EXPECT_EQ(reply.header("x-frame-options"), "DENY");
    }
  }
}

// The check for the secret and the using up of the launch must be one step. If two threads could
// both find the launch unused, more than one would get a 303.
TEST_F(SessionGuardTest, OfTwentyConcurrentLaunchesExactlyOneIsHonoured) {
  std::atomic<int> honoured = 0;
  std::atomic<int> denied = 0;
  std::vector<std::thread> launches;
  for (int index = 0; index < 20; ++index) {
    launches.emplace_back([&] {
      // A status that is neither 303 nor 403 adds 0, so the two totals would fall short of 20
      // instead of hiding a failed request among the refusals.
      const int status = send("GET /__desktop/launch?k=" + SECRET + " HTTP/1.1", {}).status;
      (status == 303 ? honoured : denied) += status == 303 || status == 403 ? 1 : 0;
    });
  }
  // All threads are joined before the totals are read; they also hold references to these locals.
  for (std::thread& launch : launches) launch.join();
  EXPECT_EQ(honoured, 1);
  EXPECT_EQ(denied, 19);
}

// Bytes are unescaped, read as UTF-8 and then mapped to Latin-1. %C3%A9 is U+00E9 and becomes the
// single byte E9. %E2%82%AC is U+20AC, which Latin-1 lacks, so its three bytes become one "?", and
// %FF, which is not UTF-8, becomes "?" as well. An escape that is not hexadecimal stays as
// written.
TEST(SessionGuardQuery, KeyValuesAsLatin1) {
  EXPECT_EQ(SessionGuard::query_value("k=a+b", "k"), "a b");
  // A key without a value, or with an empty one, is passed over, so the third k is the first that
  // counts.
  EXPECT_EQ(SessionGuard::query_value("k&k=&k=x", "k"), "x");
  // Names are unescaped before they are compared: %6B is k.
  EXPECT_EQ(SessionGuard::query_value("%6B=y", "k"), "y");
  EXPECT_EQ(SessionGuard::query_value("k=%C3%A9", "k"), "\xE9");
  EXPECT_EQ(SessionGuard::query_value("k=%E2%82%AC", "k"), "?");
  EXPECT_EQ(SessionGuard::query_value("k=%FF", "k"), "?");
  EXPECT_EQ(SessionGuard::query_value("k=%zz", "k"), "%zz");
  EXPECT_EQ(SessionGuard::query_value("j=1", "k"), std::nullopt);
  // The first value counts; a raw byte is the Latin-1 character it names.
  EXPECT_EQ(SessionGuard::query_value("k=%C3%A9&k=x", "k"), "\xE9");
  EXPECT_EQ(SessionGuard::query_value("k=\xE9", "k"), "\xE9");
  // A plus sign becomes a space before escapes are decoded, so an escaped plus survives as a plus.
  EXPECT_EQ(SessionGuard::query_value("k=a%2Bb", "k"), "a+b");
}

}  // namespace
}  // namespace cw::service_test

namespace cw::service_test {
namespace {

// The routes that post into the company file come with the guard and stand behind it.
class GuardedQuickBooksTest : public ServiceFixture {
 protected:
  // guard_service fills in both the outer layer and the QuickBooks routes, and both are handed to
  // the fixture before the service starts. The environment variable is cleared first so that the
  // test does not depend on what the surrounding shell has set.
  void SetUp() override {
    ::unsetenv("COBBLEWHISTLE_QB_SIM");
    ServiceOptions options;
    guard_service(options, std::make_shared<SessionGuard>(SECRET));
    outer_ = options.outer;
    quickbooks_routes_ = options.quickbooks_routes;
    start();
  }
};

TEST_F(GuardedQuickBooksTest, TheQuickBooksRoutesAnswerOnlyThroughTheGuard) {
  // Left without its closing empty line, so that the second request can add the token. The two
  // requests differ in nothing else, so the token alone decides between 403 and 200.
  const std::string request = "GET /api/quickbooks/status HTTP/1.1\r\nHost: " + host() + "\r\n";
  expect_denied(raw_request(port_, request + "\r\n"));
  const Reply admitted = raw_request(port_, request + "Authorization: Bearer " + SECRET + "\r\n\r\n");
  EXPECT_EQ(admitted.status, 200);
  EXPECT_EQ(admitted.json()["available"], false);
}

}  // namespace
}  // namespace cw::service_test
