// The road of one coded statement on the real engine: a generated TD Visa
// statement read, tied to a new client with the starter chart and coded; the same
// statement uploaded again is offered that client and comes back with the heads
// confirmed the first time.
#include "app/service/engine_step.h"
#include "tests/app/coding_api/coding_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::coding_test {
namespace {

class CodingRoad : public CodingFixture {
 protected:
  void SetUp() override { start({}, run_engine); }
  std::string uploaded(const std::string& pdf) const {
    const Reply created = upload({{"files", pdf, "Visa.pdf"}, {"currency", "CAD"}});
    EXPECT_EQ(created.status, 201) << created.body;
    const std::string run_id = created.json()["run_id"];
    EXPECT_EQ(wait_for_run(run_id)["status"], "done");
    return run_id;
  }
};

TEST_F(CodingRoad, ConfirmedHeadsComeBackOnTheNextStatement) {
  const std::string pdf = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
  const std::string first_run = uploaded(pdf);
  const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "ON"})");
  const Json chart = post_empty(client_path(client_id, "/chart/starter")).json();
  std::string head;
  for (const Json& account : chart["accounts"])
    if (account["kind"] == "expense") {
      head = account["head"].get<std::string>();
      break;
    }
  ASSERT_FALSE(head.empty());
  ASSERT_EQ(tie(first_run, client_id).status, 200);

  const Json offered = get("/api/runs/" + first_run + "/suggestions?statement=document_1").json();
  ASSERT_FALSE(offered["rows"].empty());
  Json codes = Json::object();
  for (const auto& [key, suggestion] : offered["rows"].items()) codes[key] = Json{{"account", head}};
  const Reply saved = put_codes(first_run, dumps(Json{{"statement", "document_1"}, {"codes", codes}}));
  ASSERT_EQ(saved.status, 200) << saved.body;

  const std::string second_run = uploaded(pdf);
  const Json second_client = get("/api/runs/" + second_run + "/client").json();
  EXPECT_TRUE(second_client["client_id"].is_null());
  EXPECT_EQ(second_client["remembered_client_id"], client_id);
  ASSERT_EQ(tie(second_run, client_id).status, 200);
  const Json again = get("/api/runs/" + second_run + "/suggestions?statement=document_1").json();
  ASSERT_EQ(again["rows"].size(), offered["rows"].size());
  for (const auto& [key, suggestion] : again["rows"].items()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(suggestion["source"], "exact");
    EXPECT_EQ(suggestion["account"], head);
  }
}

}  // namespace
}  // namespace cw::coding_test
