// Each user's saved grid filters over a real service.
#include <gtest/gtest.h>

#include "app/workspace/files.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

// Requests go through the running service, while the filters file is also read straight from the
// data folder to see what they left on disk.
class FiltersTest : public ServiceFixture {
 protected:
  // There is one file for the whole firm, and inside it each user's list stands under the user's
  // id.
  fs::path file() const { return settings_.data_dir / "clients" / "local" / "workspace_filters.json"; }
  // Joins ready-made JSON texts without checking them, so a case can send an item the service must
  // refuse. No items give an empty list.
  static std::string filters(const std::vector<std::string>& items) {
    std::string body = "{\"filters\": [";
    for (std::size_t at = 0; at < items.size(); ++at) body += (at ? ", " : "") + items[at];
    return body + "]}";
  }
};

TEST_F(FiltersTest, BodiesAreCheckedWholeBeforeAnythingIsStored) {
  start();
  const std::string ok = "{\"name\": \"Blocked\", \"query\": {}}";
  struct Case {
    std::string body;
    int status;
  };
  // The limits are tried from both sides: 20 filters pass and 21 do not, and a name of 60
  // characters passes where 61 does not. A name of one space is accepted but an empty one is not.
  // An unknown member, a missing query or an unlisted status refuses the whole body.
  const std::vector<Case> cases = {
      {filters({}), 200},
      {filters(std::vector<std::string>(20, ok)), 200},
      {filters(std::vector<std::string>(21, ok)), 400},
      {filters({"{\"name\": \"" + std::string(60, 'n') + "\", \"query\": {}}"}), 200},
      {filters({"{\"name\": \"" + std::string(61, 'n') + "\", \"query\": {}}"}), 400},
      {filters({"{\"name\": \" \", \"query\": {}}"}), 200},
      {filters({"{\"name\": \"\", \"query\": {}}"}), 400},
      {filters({"{\"name\": \"x\"}"}), 400},
      {filters({"{\"name\": \"x\", \"query\": {\"status\": \"Ready\"}}"}), 400},
      {filters({"{\"name\": \"x\", \"query\": {\"extra\": 1}}"}), 400},
      {filters({"{\"name\": \"x\", \"query\": {\"assignee\": \"" + std::string(65, 'a') + "\"}}"}), 400},
      {filters({"{\"name\": \"x\", \"query\": {\"text\": \"" + std::string(81, 't') + "\"}}"}), 400},
      {"{\"filters\": [], \"more\": 1}", 400},
      {"[]", 400},
  };
  // Saved first so that a refused body has a stored file to leave unchanged.
  const Reply twenty = put_json("/api/workspace/filters", filters(std::vector<std::string>(20, ok)));
  ASSERT_EQ(twenty.status, 200);
  for (const Case& c : cases) {
    // Read again for each case, because an accepted body replaces the list.
    const std::string before = read_text(file());
    const Reply reply = put_json("/api/workspace/filters", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 120);
    if (c.status == 400) {
      EXPECT_EQ(reply.json()["detail"], "The request could not be read. Check it and try again.");
      EXPECT_EQ(read_text(file()), before);
    }
  }
}

TEST_F(FiltersTest, ASaveReplacesOnlyTheCallersListAndIsWhatTheNextReadGives) {
  start();
  EXPECT_EQ(get("/api/workspace/filters").body, "{\"filters\":[]}");
  fs::create_directories(file().parent_path());
  // This entry has no query and would be refused in a request, yet a save by another user must
  // keep it. The temporary stream closes at the end of the statement, so the text is on disk
  // before the request is sent.
  std::ofstream(file()) << "{\"bob\": [{\"name\": \"Mine\"}]}";

  const Reply saved = put_json("/api/workspace/filters",
                               "{\"filters\": [{\"name\": \"Blocked\", \"query\": {}}, "
                               "{\"name\": \"Blocked\", \"query\": {\"status\": \"locked\", \"assignee\": \"x\"}}]}");
  ASSERT_EQ(saved.status, 200);
  // Members left out of a query are filled in: status all, no assignee and an empty text. Two
  // filters may share a name.
  EXPECT_EQ(saved.json()["filters"][0],
            parse_json("{\"name\": \"Blocked\", \"query\": {\"status\": \"all\", \"assignee\": null, \"text\": \"\"}}"));
  EXPECT_EQ(dumps(saved.json()["filters"][1]["query"]), "{\"status\": \"locked\", \"assignee\": \"x\", \"text\": \"\"}");
  EXPECT_EQ(get("/api/workspace/filters").body, saved.body);
  const Json stored = parse_json(read_text(file()));
  EXPECT_EQ(stored["bob"], parse_json("[{\"name\": \"Mine\"}]"));

  // A file of another shape reads as no filters and is never replaced.
  std::ofstream(file()) << "[]";
  EXPECT_EQ(get("/api/workspace/filters").body, "{\"filters\":[]}");
  const Reply refused = put_json("/api/workspace/filters", "{\"filters\": []}");
  // The body itself is valid; the refusal comes from the state of the stored file, hence 409 and
  // not 400.
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], std::string(workspace::DAMAGED_FILE));
  EXPECT_EQ(read_text(file()), "[]");
}

// Two users of one firm, told apart by a header.
class HeaderUsers final : public AuthProvider {
 public:
  // The user comes from the header and the firm is the same for all, so the lists share one file
  // under different ids.
  Principal principal(const httplib::Request& request) const override {
    return Principal{.id = request.get_header_value("X-User"), .org = "firm"};
  }
};

TEST_F(FiltersTest, UsersOfOneFirmKeepTheirOwnLists) {
  settings_ = test_settings(folder_.path());
  // This service has its own provider and is not the one start() runs, so the test binds, serves
  // and stops it itself.
  Service own(settings_, ServiceOptions{.auth = std::make_shared<HeaderUsers>(), .engine = golden_engine});
  port_ = own.bind("127.0.0.1", 0);
  std::thread serving([&own] { own.serve(); });
  // Waits up to 500 times 10 ms, five seconds in all, for the serving thread to be ready.
  for (int wait = 0; wait < 500 && !own.is_serving(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto as = [this](const std::string& user) {
    httplib::Client made = client();
    // Setting default headers replaces the earlier set, so the origin is given together with the
    // user.
    made.set_default_headers({{"Origin", origin()}, {"X-User", user}});
    return made;
  };
  const std::string mine = filters({"{\"name\": \"Mine\", \"query\": {\"text\": \"acme\"}}"});
  const Reply b_saved = from_result(as("bea").Put("/api/workspace/filters", mine, "application/json"));
  // The empty list is saved second, so it would show if one user's save cleared the other's.
  const Reply a_saved = from_result(as("ann").Put("/api/workspace/filters", filters({}), "application/json"));
  const Reply a_read = from_result(as("ann").Get("/api/workspace/filters"));
  const Reply b_read = from_result(as("bea").Get("/api/workspace/filters"));
  // The service is stopped and its thread joined before the first ASSERT: a failed ASSERT returns
  // from the test, and destroying a thread that is still joinable ends the program.
  own.stop();
  serving.join();
  ASSERT_EQ(b_saved.status, 200) << b_saved.body;
  ASSERT_EQ(a_saved.status, 200) << a_saved.body;
  EXPECT_EQ(a_read.body, "{\"filters\":[]}");
  EXPECT_EQ(b_read.body, b_saved.body);
  const Json stored = parse_json(read_text(settings_.data_dir / "clients" / "firm" / "workspace_filters.json"));
  // Saving no filters stores an empty array under the user's id, beside the other user's list.
  EXPECT_EQ(stored["ann"], Json::array());
  EXPECT_EQ(stored["bea"][0]["query"]["text"], "acme");
}

}  // namespace
}  // namespace cw::service_test
