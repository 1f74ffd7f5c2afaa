// The practice grid over a real service, with today pinned in May 2024.
#include <gtest/gtest.h>

#include "engine/readiness/readiness/months.h"
#include "tests/app/workspace/routes_fixture.h"

namespace cw::service_test {
namespace {

using namespace std::chrono_literals;

// Requests the grid from a running service and checks which months it picks, how it orders and
// shapes client rows, and what it counts as undated. The pinned day lets default ranges be written
// as fixed strings. Tests call start() first, then create clients and records, then read the
// reply, with months() turning its month list into plain strings. The range test relies on order:
// its refused requests come first, because an accepted one files the stored run's records and
// would hide a harvest made too early.
class GridTest : public RoutesFixture {
 protected:
  void SetUp() override { pin_today(Date{2024y, std::chrono::May, 15d}); }
  static std::vector<std::string> months(const Reply& reply) {
    std::vector<std::string> shown;
    // The named copy keeps the array alive through the loop; a reference into a temporary reply
    // would not outlast the range expression.
    const Json listed = reply.json()["months"];
    for (const Json& month : listed) shown.push_back(month.get<std::string>());
    return shown;
  }
};

TEST_F(GridTest, TheRangeIsCheckedBeforeAnythingIsHarvested) {
  start();
  const std::string acme = new_client("Acme");
  (void)stored_run(acme);
  struct Case {
    std::string query;
    int status;
    std::string detail;  // the refusal's sentence, or the first and last month shown
    std::string last = "";
  };
  const std::string unreadable = "The request could not be read. Check it and try again.";
  const std::string range = "Choose from 1 to 12 months.";
  // December to December counts both ends, so it is 13 months, one too many. Shape is judged
  // before value: 2024-13 has the right shape and gets the month sentence, while 2024-1 is
  // unreadable, and it wins even when the other bound is 2024-13. The last query begins with a
  // non-ASCII digit.
  const std::vector<Case> refused = {
      {"?from=2023-12&to=2024-12", 400, range},
      {"?from=2024-05&to=2024-03", 400, range},
      {"?to=2024-13", 400, "A month is written YYYY-MM."},
      {"?from=2024-00&to=2024-13", 400, "A month is written YYYY-MM."},
      {"?to=0000-01", 400, "A month is written YYYY-MM."},
      {"?to=2024-1", 400, unreadable},
      {"?from=2024-1&to=2024-13", 400, unreadable},
      {"?to=%D9%A2024-01", 400, unreadable},
  };
  for (const Case& c : refused) {
    const Reply reply = get("/api/workspace" + c.query);
    EXPECT_EQ(reply.status, c.status) << c.query;
    EXPECT_EQ(reply.json()["detail"], c.detail) << c.query;
  }
  // No refused range harvested the new run.
  EXPECT_TRUE(ws().statements("local", acme).empty());

  // Without "from" the range is the three months ending at "to", and without "to" it ends in the
  // pinned month: 2024-05 gives 2024-03 to 2024-05. January to December is the widest range
  // accepted.
  const std::vector<Case> shown = {
      {"", 200, "2024-03", "2024-05"},
      {"?to=2024-02", 200, "2023-12", "2024-02"},
      {"?from=2024-01&to=2024-12", 200, "2024-01", "2024-12"},
      {"?from=2024-04&to=2024-04", 200, "2024-04", "2024-04"},
  };
  for (const Case& c : shown) {
    const Reply reply = get("/api/workspace" + c.query);
    ASSERT_EQ(reply.status, 200) << c.query << reply.body;
    const std::vector<std::string> listed = months(reply);
    EXPECT_EQ(listed.front(), c.detail) << c.query;
    EXPECT_EQ(listed.back(), c.last) << c.query;
    // Comparing the whole list also catches a gap or a repeat between the two ends.
    EXPECT_EQ(listed, readiness::months_between(c.detail, c.last)) << c.query;
    EXPECT_EQ(reply.json()["clients"][0]["cells"].size(), listed.size());
  }
  EXPECT_FALSE(ws().statements("local", acme).empty());
}

TEST_F(GridTest, RowsComeMostBlockedFirstThenByFoldedName) {
  start();
  const std::string beta = new_client("beta");
  const std::string alpha = new_client("Alpha");
  const std::string gamma = new_client("gamma");
  // After "beta" once folded, though before it byte by byte.
  const std::string zulu = new_client("Zulu");
  // A confirmed empty list expects nothing: a month without records blocks nothing.
  for (const std::string& id : {beta, alpha, zulu})
    ASSERT_EQ(put_json(client_path(id, "/accounts"), "{\"accounts\": []}").status, 200);
  const Reply grid = get("/api/workspace");
  ASSERT_EQ(grid.status, 200) << grid.body;
  const Json clients = grid.json()["clients"];
  ASSERT_EQ(clients.size(), 4u);
  std::vector<std::pair<std::string, std::int64_t>> order;
  for (const Json& row : clients) order.emplace_back(row["name"], row["blocking"]);
  using Order = std::vector<std::pair<std::string, std::int64_t>>;
  // Only gamma has no confirmed account list, and it blocks 3 over the three default months. The
  // others tie at 0, so the name decides; plain byte order would put Zulu before beta.
  EXPECT_EQ(order, (Order{{"gamma", 3}, {"Alpha", 0}, {"beta", 0}, {"Zulu", 0}}));
  EXPECT_EQ(clients[0]["client_id"], gamma);
  EXPECT_EQ(clients[0]["expected_confirmed"], false);
  EXPECT_EQ(clients[1]["expected_confirmed"], true);
  std::vector<std::string> keys;
  for (const auto& [key, value] : clients[0].items()) keys.push_back(key);
  // The expected keys are not alphabetical, so this fixes the order they are written in as well as
  // their presence.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"client_id", "name", "expected_confirmed", "undated", "blocking", "cells"}));
  keys.clear();
  for (const auto& [key, value] : clients[0]["cells"][0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"month", "ready_to_close", "blocking", "sentence", "expects_anything",
                                            "locked", "assignee", "due", "statements", "uncoded"}));
  EXPECT_EQ(grid.json()["members"], nullptr);
}

TEST_F(GridTest, UndatedCountsEveryRecordWithoutAMonthSetAsideOrNot) {
  start();
  const std::string acme = new_client("Acme");
  const RunMeta run = harvested_run(acme);
  const RunMeta batch = harvested_batch(acme, {"2024-03-15", ""});
  std::int64_t expected = 0;
  for (const auto& record : ws().statements("local", acme)) expected += record.month() ? 0 : 1;
  for (const auto& record : ws().document_list("local", acme)) expected += record.month() ? 0 : 1;
  // The total is counted from the stored records, and this check stops the test if the fixtures no
  // longer supply two undated ones.
  ASSERT_EQ(expected, 2);
  // Set aside, the undated document still counts; so it does in every range.
  ASSERT_EQ(post_json(client_path(acme, "/records/set-aside"),
                      "{\"record_id\": \"" + batch.run_id + "/document_2\", \"reason\": \"not ours\"}")
                .status,
            200);
  // A single month in 2020 shows that the count ignores the range asked for.
  for (const std::string query : {"", "?from=2020-01&to=2020-01"}) {
    const Reply grid = get("/api/workspace" + query);
    ASSERT_EQ(grid.status, 200) << grid.body;
    EXPECT_EQ(grid.json()["clients"][0]["undated"], 2) << query;
  }
  (void)run;
}

TEST_F(GridTest, AFirmWithoutClientsStillListsItsMonths) {
  start();
  const Reply grid = get("/api/workspace?to=2024-01");
  ASSERT_EQ(grid.status, 200);
  // Comparing the raw body fixes the compact spacing, the key order and an empty array, not null,
  // for no clients.
  EXPECT_EQ(grid.body, "{\"months\":[\"2023-11\",\"2023-12\",\"2024-01\"],\"clients\":[],\"members\":null}");
}

}  // namespace
}  // namespace cw::service_test
