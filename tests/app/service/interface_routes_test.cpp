// Health, the retention setting, the API catch-all and the interface files with
// their single-page fallback, against a real server.
#include "app/store/run_ids.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

// Lays out a tiny built interface in the test's folder, starts the server and checks over HTTP
// what each path and each settings change gives back. The text "outside" lies in a file next to
// dist, not in it, so a reply holding it would mean that a path had left the interface folder. The
// retention tests use the same server, writing to its data folder directly where they need a state
// that no request would produce.
class InterfaceRoutes : public ServiceFixture {
 protected:
  void SetUp() override {
    const fs::path dist = folder_.path() / "dist";
    fs::create_directories(dist / "assets");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the server starts.
    std::ofstream(dist / "index.html") << "<html>entry</html>";
    std::ofstream(dist / "assets" / "app.js") << "console.log(1)";
    std::ofstream(folder_.path() / "secret.txt") << "outside";
    // The link's own path has no "..", so looking at the text of the request path alone would not
    // catch it.
    fs::create_symlink(folder_.path() / "secret.txt", dist / "link.txt");
    start();
  }
};

TEST_F(InterfaceRoutes, HealthAnswersTheMode) {
  const Reply reply = get("/api/health");
  EXPECT_EQ(reply.status, 200);
  // Compared as text, so the order of the keys and the spacing count too.
  EXPECT_EQ(reply.body, R"({"status":"ok","mode":"desktop"})");
}

TEST_F(InterfaceRoutes, ApiPathsNobodyServesAreJsonNotFound) {
  httplib::Client made = client();
  // "/api/" with its slash belongs to the API and gets the JSON 404, while "/api" without it gets
  // the interface page in the table below.
  for (const Reply& reply : {get("/api/unknown"), get("/api/"), del("/api/unknown/deeper"),
                             from_result(made.Post("/api/unknown", "{}", "application/json")),
                             from_result(made.Patch("/api/unknown", "{}", "application/json"))}) {
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, R"({"detail":"Not found."})");
  }
}

TEST_F(InterfaceRoutes, InterfaceFilesAndTheFallback) {
  struct Case {
    const char* path;
    const char* body;
    const char* type;
  };
  // %2e is an encoded dot, so the longer escape decodes to /assets/../../secret.txt: up from
  // assets, up from dist, to the file beside it.
  constexpr std::array<Case, 8> kCases = {{
      {"/", "<html>entry</html>", "text/html"},
      {"/assets/app.js", "console.log(1)", "text/javascript"},
      {"/runs/20240101000000-0000abcd", "<html>entry</html>", "text/html"},  // a page of the interface
      {"/assets", "<html>entry</html>", "text/html"},                        // a folder
      {"/api", "<html>entry</html>", "text/html"},                           // not under /api/
      {"/../secret.txt", "<html>entry</html>", "text/html"},                 // climbs out
      {"/assets/%2e%2e/%2e%2e/secret.txt", "<html>entry</html>", "text/html"},
      {"/link.txt", "<html>entry</html>", "text/html"},                      // a link that points outside
  }};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.path);
    const Reply reply = get(test.path);
    // The fallback answers 200, not 404, so only the body tells a served file from the entry page.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, test.body);
    EXPECT_EQ(reply.header("content-type"), test.type);
    EXPECT_EQ(reply.header("cache-control"), "no-store");
  }
  // The same escape sent byte for byte, as a client that does not tidy paths would.
  const Reply raw = raw_request(port_, "GET /../secret.txt HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
  EXPECT_EQ(raw.status, 200);
  EXPECT_EQ(raw.body, "<html>entry</html>");
  // A path holding a NUL names no file.
  const Reply nul = raw_request(port_, "GET /assets/app.js%00.png HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
  // %00 decodes to a NUL, at which a C string would end. Cut there, the path would name the real
  // app.js and the body would be its script.
  EXPECT_EQ(nul.status, 200);
  EXPECT_EQ(nul.body, "<html>entry</html>");
}

TEST_F(InterfaceRoutes, WithoutABuiltInterface) {
  // Removed while the server runs, so the answers below show that the entry page is looked for at
  // request time.
  fs::remove(folder_.path() / "dist" / "index.html");
  const Reply reply = get("/");
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(reply.json()["detail"], "The interface has not been built. Run: cd frontend && npm run build");
  // The script is still on disk, yet it is refused as well: without index.html no interface file
  // is served, while the API goes on answering.
  EXPECT_EQ(get("/assets/app.js").status, 503);
  EXPECT_EQ(get("/api/health").status, 200);
}

TEST_F(InterfaceRoutes, RetentionReadAndChanged) {
  EXPECT_EQ(get("/api/settings").body, R"({"retention":"7_days"})");
  // An unknown value in the stored file reads as the default and not as an error.
  std::ofstream(settings_.data_dir / "settings.json") << R"({"retention": "forever"})";
  EXPECT_EQ(get("/api/settings").body, R"({"retention":"7_days"})");

  const Reply changed = put_json("/api/settings", R"({"retention":"on_close"})");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, R"({"retention":"on_close"})");
  EXPECT_EQ(get("/api/settings").body, R"({"retention":"on_close"})");

  // In turn: an extra key, a space for the underscore, a missing key, an array for an object, and
  // text that is not JSON.
  for (const char* body : {R"({"retention":"7_days","extra":1})", R"({"retention":"7 days"})", "{}", "[]",
                           "not json"}) {
    SCOPED_TRACE(body);
    const Reply refused = put_json("/api/settings", body);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json()["detail"], "The request could not be read. Check it and try again.");
  }
  // on_close is not the default, so a refused body that reset the setting would show here.
  EXPECT_EQ(get("/api/settings").body, R"({"retention":"on_close"})");
}

TEST_F(InterfaceRoutes, ChangingToSevenDaysSweepsOlderRunsAtOnce) {
  // A second store on the same folder, with its clock set back, makes runs of a chosen age. The
  // extra minute puts the first at 8 days and 1 minute, clearly past the limit of seven, and the
  // other at 6 days and 1 minute, still within it.
  const auto old_run = [this](int days) {
    LocalRunStore store(settings_.runs_dir(),
                        {.clock = [days] { return local_now() - std::chrono::days(days) - std::chrono::minutes(1); }});
    return store.create("local", {}, 1 << 20, 1 << 20).run_id;
  };
  const std::string eight_days = old_run(8);
  const std::string six_days = old_run(6);
  // Nothing was set before, so 7_days is already the value in force: the request itself sets off
  // the sweep, even when the value stays the same.
  EXPECT_EQ(put_json("/api/settings", R"({"retention":"7_days"})").status, 200);
  EXPECT_EQ(get("/api/runs/" + eight_days + "/progress").status, 404);
  EXPECT_EQ(get("/api/runs/" + six_days + "/progress").status, 200);
}

}  // namespace
}  // namespace cw::service_test
