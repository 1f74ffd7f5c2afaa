// A client's expected-account list over a real service: suggestions from its
// chart and statements, and confirmations checked against both.
#include <gtest/gtest.h>

#include "engine/categorise/chart.h"
#include "tests/app/workspace/routes_fixture.h"
#include "tests/engine/run/log_capture.h"

namespace cw::service_test {
namespace {

// The refusal details are compared word for word, so a new wording in the service has to be made
// here too.
const std::string NOT_A_CHART_BANK = "That account is not a bank or card account of the chart.";
const std::string KEY_NOT_SEEN = "That statement account has not been seen for this client.";
const std::string KEY_TWICE = "A statement account is on the list twice.";

// Every test starts with one client that has a harvested run and a chart, so its read offers
// candidates from both sources.
class AccountsTest : public RoutesFixture {
 protected:
  void SetUp() override {
    start();
    acme_ = new_client("Acme");
    run_ = harvested_run(acme_);
    // The chart goes in through the client store, not a route. Sales is there to be refused, being
    // an income account. Visa has no number, so its head is the bare name, while the head of
    // Chequing is "1000 · Chequing".
    service_->clients().save_chart(
        "local", acme_,
        categorise::Chart{.accounts = {{.name = "Chequing", .qb_type = "Bank", .number = "1000"},
                                       {.name = "Sales", .qb_type = "Income", .number = "4000"},
                                       {.name = "Visa", .qb_type = "Credit Card"}},
                          .source = "test"});
  }
  // Sends the whole list and hands the reply back unchecked, so a test can expect a refusal as
  // well as a success.
  Reply confirm(const std::string& client_id, const Json& accounts) {
    return put_json(client_path(client_id, "/accounts"), dumps(Json{{"accounts", accounts}}));
  }
  Json accounts(const std::string& client_id) { return get(client_path(client_id, "/accounts")).json(); }
  // Needs a client with at least one statement account. It is a read through the route, which also
  // harvests, so the moment it is called can change what a later confirmation finds stored.
  std::string seen_key() { return accounts(acme_)["statement_accounts"][0]["account_key"]; }

  std::string acme_;
  RunMeta run_;
};

// The list has two empty states that must stay apart: null means nobody has confirmed one, []
// means a confirmed list without accounts.
TEST_F(AccountsTest, TheListIsNullUntilConfirmedAndGetsNewIdsEachTime) {
  const Json before = accounts(acme_);
  EXPECT_EQ(before["confirmed"], nullptr);
  ASSERT_FALSE(before["statement_accounts"].empty());
  std::vector<std::string> sources;
  for (const Json& candidate : before["candidates"]) sources.push_back(candidate["source"]);
  // Stops the test here if the two candidates indexed next are not there.
  ASSERT_GE(sources.size(), 2u);
  EXPECT_EQ(before["candidates"][0]["chart_head"], "1000 \u00b7 Chequing");
  // Visa follows Chequing directly although Sales stands between them in the chart: income
  // accounts are not suggested.
  EXPECT_EQ(before["candidates"][1]["chart_head"], "Visa");
  EXPECT_EQ(sources.back(), "statements");

  // Confirming no accounts counts as a confirmation, and the next read gives [] instead of null.
  ASSERT_EQ(confirm(acme_, Json::array()).body, "{\"confirmed\":[]}");
  EXPECT_EQ(accounts(acme_)["confirmed"], Json::array());

  // The same chart head may stand on two accounts; only a repeated statement account is refused.
  // The first label is padded and the last is all spaces, to show the trimming.
  const Json list = {{{"label", "  Chequing  "}, {"chart_head", "1000 \u00b7 Chequing"}, {"account_key", seen_key()}},
                     {{"label", "Chequing too"}, {"chart_head", "1000 \u00b7 Chequing"}},
                     {{"label", "   "}}};
  // Opened after the empty confirmation, so the lines compared at the end are those of the two
  // confirmations of three accounts.
  testing::LogCapture log("cobblewhistle.workspace");
  const Reply first = confirm(acme_, list);
  ASSERT_EQ(first.status, 200) << first.body;
  const Reply second = confirm(acme_, list);
  ASSERT_EQ(second.status, 200) << second.body;
  const Json one = first.json()["confirmed"];
  const Json two = second.json()["confirmed"];
  ASSERT_EQ(one.size(), 3u);
  for (std::size_t at = 0; at < 3; ++at) {
    EXPECT_TRUE(Regex("ea_[0-9a-f]{12}").fullmatch(one[at]["id"].get<std::string>()));
    // An identical list sent again still gets new ids, so an id does not outlive the confirmation
    // that made it.
    EXPECT_NE(one[at]["id"], two[at]["id"]);
  }
  EXPECT_EQ(one[0]["label"], "Chequing");
  EXPECT_EQ(one[2]["label"], "");
  // Compared as text, which also fixes the order of the fields and shows that fields left out come
  // back as null.
  EXPECT_EQ(dumps(one[1]), "{\"id\": " + dumps(one[1]["id"]) +
                               ", \"label\": \"Chequing too\", \"chart_head\": \"1000 \\u00b7 Chequing\", "
                               "\"account_key\": null, \"closed_from\": null}");
  // The second confirmation replaced the first as a whole; nothing of the two lists is merged.
  EXPECT_EQ(accounts(acme_)["confirmed"], two);
  // Read from the disk, where the name of whoever confirmed is kept with the client's workspace
  // state.
  const Json state = parse_json(read_text(client_file(acme_, "workspace.json")));
  EXPECT_EQ(state["expected_by"], "local");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"expected_confirmed accounts=3", "expected_confirmed accounts=3"}));
}

// The order of the checks decides which message a list with two faults gets, and a refusal at any
// account must leave the stored list as it was.
TEST_F(AccountsTest, EachAccountIsCheckedInOrderAndARefusalStoresNothing) {
  ASSERT_EQ(confirm(acme_, Json::array()).status, 200);
  // The empty confirmation made the file exist, so there is a text to compare with after the
  // refusals.
  const std::string before = read_text(client_file(acme_, "workspace.json"));
  const std::string key = seen_key();
  const std::string bare = new_client("Bare");
  struct Case {
    std::string why;
    std::string client_id;
    Json accounts;
    std::string detail;
  };
  // The last two cases have two faults each. "Nope" is no head and "nope" no seen key, and the
  // head is the one reported, so the head is checked before the key and before the repeat.
  const std::vector<Case> cases = {
      {"an income head", acme_, {{{"label", "Sales"}, {"chart_head", "4000 \u00b7 Sales"}}}, NOT_A_CHART_BANK},
      {"a head without a chart", bare, {{{"label", "Visa"}, {"chart_head", "Visa"}}}, NOT_A_CHART_BANK},
      {"a key never seen", acme_, {{{"label", "x"}, {"account_key", key + "0"}}}, KEY_NOT_SEEN},
      {"a key named twice", acme_,
       {{{"label", "a"}, {"account_key", key}}, {{"label", "b"}, {"chart_head", "Visa"}, {"account_key", key}}},
       KEY_TWICE},
      {"the head before the repeat", acme_,
       {{{"label", "a"}, {"account_key", key}}, {{"label", "b"}, {"chart_head", "Sales"}, {"account_key", key}}},
       NOT_A_CHART_BANK},
      {"the head before the key", acme_, {{{"label", "a"}, {"chart_head", "Nope"}, {"account_key", "nope"}}},
       NOT_A_CHART_BANK},
  };
  for (const Case& c : cases) {
    const Reply reply = confirm(c.client_id, c.accounts);
    EXPECT_EQ(reply.status, 400) << c.why;
    EXPECT_EQ(reply.json()["detail"], c.detail) << c.why;
  }
  // The whole text is compared, so even a rewrite with new ids would show. For the client without
  // a chart the refusal must not create the file at all.
  EXPECT_EQ(read_text(client_file(acme_, "workspace.json")), before);
  EXPECT_FALSE(fs::exists(client_file(bare, "workspace.json")));
  // Without a head, a client without a chart confirms its list.
  EXPECT_EQ(confirm(bare, {{{"label", "Visa"}}}).status, 200);
  // The id has the right form but belongs to no client, so the answer is 404.
  EXPECT_EQ(put_json("/api/workspace/clients/cl_0123456789abcdef/accounts", "{\"accounts\": []}").status, 404);
  // An id in the request fails the body's shape, so the general message comes back before any
  // account is checked: ids are given by the service alone.
  EXPECT_EQ(confirm(acme_, {{{"label", "a"}, {"id", "ea_1"}}}).json()["detail"],
            "The request could not be read. Check it and try again.");
}

// A confirmation does not harvest, so a run stored just before it is unknown to it until something
// reads the client.
TEST_F(AccountsTest, AConfirmationChecksTheRecordsAsStoredWhileAReadHarvestsFirst) {
  // Any read harvests the whole firm: the key is read before Birch's run is stored.
  const Json account = {{{"label", "Chequing"}, {"account_key", seen_key()}}};
  const std::string birch = new_client("Birch");
  (void)stored_run(birch);
  // Birch's run is stored but not harvested, so the key is still unknown under Birch.
  EXPECT_EQ(confirm(birch, account).json()["detail"], KEY_NOT_SEEN);
  // This read harvests the run, and the same confirmation then passes on the next line. The key
  // equals Acme's because both runs show the same statement account.
  EXPECT_EQ(accounts(birch)["statement_accounts"][0]["account_key"], account[0]["account_key"]);
  EXPECT_EQ(confirm(birch, account).status, 200);
}

// An account is expected in a month when it was still open after the month's first day began.
TEST_F(AccountsTest, AnAccountClosedMidMarchIsExpectedInMarchOnly) {
  const Reply confirmed = confirm(acme_, {{{"label", "Old card"}, {"closed_from", "2024-03-15"}},
                                          {{"label", "Closed at March"}, {"closed_from", "2024-03-01"}}});
  ASSERT_EQ(confirmed.status, 200) << confirmed.body;
  EXPECT_EQ(confirmed.json()["confirmed"][0]["closed_from"], "2024-03-15");
  const Reply grid = get("/api/workspace?from=2024-02&to=2024-04");
  ASSERT_EQ(grid.status, 200) << grid.body;
  std::vector<std::int64_t> expected;
  const Json cells = grid.json()["clients"][0]["cells"];
  for (const Json& cell : cells) expected.push_back(cell["statements"]["expected"]);
  // February expects both accounts. In March the one closed on the 15th still counts, while the
  // one closed on the 1st does not, which leaves 1. April expects neither.
  EXPECT_EQ(expected, (std::vector<std::int64_t>{2, 1, 0}));
}

}  // namespace
}  // namespace cw::service_test
