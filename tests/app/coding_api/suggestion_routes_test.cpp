// Suggestions over a real service, and the client's suggester kept per revision.
#include <gtest/gtest.h>

#include "app/coding_api/frame.h"
#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

class SuggestionsTest : public CodingFixture {
 protected:
  // The query is appended as it stands, so callers include the "?"; an empty string sends no
  // statement at all.
  Reply suggestions(const std::string& run_id, const std::string& query) const {
    return get("/api/runs/" + run_id + "/suggestions" + query);
  }
};

TEST_F(SuggestionsTest, RefusalsInTheirOrder) {
  const std::string run_id = done_run();
  // Three unreadable requests: no statement, a number with too many digits, and a character that
  // does not belong in the id.
  EXPECT_TRUE(is_not_read(suggestions(run_id, "")));
  EXPECT_TRUE(is_not_read(suggestions(run_id, "?statement=document_12345")));
  EXPECT_TRUE(is_not_read(suggestions(run_id, "?statement=document_1.s")));
  EXPECT_EQ(detail(suggestions("20240101000000-0000abcd", "?statement=document_1")),
            "That run no longer exists. It may have been deleted.");
  // Two things are wrong here: the run has no client and document_9 is not in it. The 409 shows
  // that the client is checked first; the same request gives 404 once a client is tied.
  const Reply no_client = suggestions(run_id, "?statement=document_9");
  EXPECT_EQ(no_client.status, 409);
  EXPECT_EQ(detail(no_client), "Choose the client this run belongs to first.");
  ASSERT_EQ(tie(run_id, new_client()).status, 200);
  const Reply missing = suggestions(run_id, "?statement=document_9");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(detail(missing), "That statement is not part of this run.");
}

TEST_F(SuggestionsTest, EveryRowGetsOneAndConfirmedHeadsComeBack) {
  const std::string run_id = done_run();
  const std::string client_id = new_client();
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  const Json empty = suggestions(run_id, "?statement=document_3").json();
  // A statement without rows answers with an empty object instead of an error, and still names the
  // client.
  EXPECT_EQ(empty, Json({{"client_id", client_id}, {"history_size", 0}, {"rows", Json::object()}}));

  const Json before = suggestions(run_id, "?statement=document_1").json();
  ASSERT_EQ(before["rows"].size(), 3u);
  // A reference into before, which therefore has to stay alive and unchanged while it is used.
  const Json& first = before["rows"]["0"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : first.items()) keys.push_back(key);
  // The order is not alphabetical, so this also checks that the answer keeps the fields in the
  // order they were written.
  EXPECT_EQ(keys, (std::vector<std::string>{"account", "tax_code", "source", "why", "confidence", "uses",
                                            "alternatives", "bulk", "vendor"}));
  // With nothing learned yet, the row still gets a full entry, marked "none", so a reader of the
  // answer need not handle absent rows.
  EXPECT_EQ(first["source"], "none");
  EXPECT_FALSE(first["bulk"].get<bool>());

  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {"1": {"account": "Bank Charges"}}})").status,
            200);
  const Json after = suggestions(run_id, "?statement=document_1").json();
  // Coding a row also teaches the tied client, and the next request already uses it: one
  // confirmation gives a history of 1 and an exact match for the same row.
  EXPECT_EQ(after["history_size"], 1);
  EXPECT_EQ(after["rows"]["1"]["account"], "Bank Charges");
  EXPECT_EQ(after["rows"]["1"]["source"], "exact");

  // A chart without that head: it is offered only as an alternative.
  ASSERT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [{"name": "Meals"}]})").status, 200);
  // The history still holds Bank Charges, but the new chart lists only Meals, so the head may not
  // be filled in as the account.
  const Json outside = suggestions(run_id, "?statement=document_1").json()["rows"]["1"];
  EXPECT_TRUE(outside["account"].is_null());
  EXPECT_EQ(outside["source"], "none");
  EXPECT_EQ(outside["alternatives"], Json::array({"Bank Charges"}));
}

TEST(Suggester, KeptUntilTheClientChanges) {
  service_test::TempFolder folder;
  LocalRunStore runs(folder.path() / "runs");
  clients::ClientStore clients(folder.path());
  const LocalNoAuth auth;
  coding_api::CodingApi api(runs, clients, auth);
  const std::string client_id = clients.create("local", "Harbour Bakery").id;
  const auto first = coding_api::suggester(api, "local", client_id);
  // Compares the pointers, not the contents: an unchanged client must get the very same object
  // back.
  EXPECT_EQ(coding_api::suggester(api, "local", client_id), first);
  // Recording a confirmation changes the client, which makes the kept suggester out of date. The
  // next call has to build another one, whose history holds this single entry.
  clients.record("local", client_id, "legacy",
                 {{"legacy|0", categorise::Confirmation{.description = "SHELL", .account = "Fuel"}}});
  const auto rebuilt = coding_api::suggester(api, "local", client_id);
  EXPECT_NE(rebuilt, first);
  EXPECT_EQ(rebuilt->history_size(), 1u);
  // The rebuilt suggester is kept in its turn, so one change costs one rebuild and not one per
  // call.
  EXPECT_EQ(coding_api::suggester(api, "local", client_id), rebuilt);
}

// Both clients get an entry first, so the test can tell dropping one entry from emptying the whole
// cache.
TEST(Suggester, DeletingTheClientDropsItsEntry) {
  service_test::TempFolder folder;
  LocalRunStore runs(folder.path() / "runs");
  clients::ClientStore clients(folder.path());
  const LocalNoAuth auth;
  auto api = std::make_shared<coding_api::CodingApi>(runs, clients, auth);
  const std::string kept = clients.create("local", "Alder Books").id;
  const std::string deleted = clients.create("local", "Harbour Bakery").id;
  (void)coding_api::suggester(*api, "local", kept);
  (void)coding_api::suggester(*api, "local", deleted);
  // The request goes straight through the router without a server, so the test keeps hold of api
  // and can look into its cache afterwards.
  Router router;
  coding_api::add_client_routes(router, api);
  httplib::Request request;
  request.method = "DELETE";
  request.path = "/api/clients/" + deleted;
  httplib::Response response;
  RequestContext context{.request = request, .response = response, .body = nullptr, .body_limit = 0};
  router.dispatch(context);
  EXPECT_EQ(response.status, 204);
  ASSERT_EQ(api->cache.size(), 1u);
  // The second part of a cache key is the client id; the entry left must be the client that was
  // not deleted.
  EXPECT_EQ(api->cache.begin()->first.second, kept);
}

}  // namespace
}  // namespace cw::coding_test
