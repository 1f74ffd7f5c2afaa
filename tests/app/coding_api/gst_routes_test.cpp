// The GST/HST working paper of a run over a real service: the refusals in their
// order, the figures from confirmed codes, and the statements and rows that are
// listed apart instead of reaching the paper.
#include <gtest/gtest.h>

#include <functional>

#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

constexpr std::string_view NOTE =
    "Working paper computed from the codes you confirmed. Not a GST/HST return and not filed.";
constexpr std::string_view SALES = "4000 \u00b7 Sales";

EngineOutput failing(const std::vector<InputDocument>&, const Bytes&, const PageListener&) {
  throw std::runtime_error("no result");
}

// An engine answering the golden run changed by `change`, its second statement, in
// US dollars as the golden prints it, first made Canadian unless `keep_currency`.
EngineStep golden_with(std::function<void(Json&)> change, bool keep_currency = false) {
  return [change, keep_currency](const std::vector<InputDocument>&, const Bytes&, const PageListener&) {
    Json result = parse_json(service_test::golden_result());
    if (!keep_currency) result["statements"][1]["identity"]["currency"]["value"] = "CAD";
    change(result);
    return EngineOutput{.result_json = dumps(result), .statement_count = 3};
  };
}

// The golden run with its first statement reconciled too: document_1 holds a
// credit of 1234.50 on 4 March 2024 and debits of 10.00 (15 March) and 5.5
// (20 March); document_2 a credit of 250.00 on 2 April 2024.
void first_passed(Json& result) { result["statements"][0]["disposition"] = "PASS"; }

class GstRouteTest : public CodingFixture {
 protected:
  void SetUp() override {}
  Reply paper(const std::string& run_id) const { return get("/api/runs/" + run_id + "/gst"); }
  // An Alberta client (codes G and M at 5 %, M half claimable, E and Z at none;
  // default G) with a chart of income, expense and bank accounts.
  std::string taxed_client() const {
    const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "AB"})");
    EXPECT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [
        {"name": "Chequing", "qb_type": "Bank", "number": "1000"},
        {"name": "Sales", "qb_type": "Income", "number": "4000"},
        {"name": "Fuel", "qb_type": "Expense", "number": "6060"},
        {"name": "Meals", "qb_type": "Expense", "number": "6100"}]})")
                  .status,
              200);
    return client_id;
  }
  // A done run of the engine's answer, tied to a new taxed client.
  std::pair<std::string, std::string> tied_run() const {
    const std::string run_id = done_run();
    const std::string client_id = taxed_client();
    EXPECT_EQ(tie(run_id, client_id).status, 200);
    return {run_id, client_id};
  }
};

TEST_F(GstRouteTest, AGoneOrUnfinishedRunIsRefusedFirst) {
  start({}, failing);
  const std::string failed = upload({{"files", "%PDF-1.4 statement", "march.pdf"}}).json()["run_id"];
  ASSERT_EQ(wait_for_run(failed)["status"], "failed");
  ASSERT_EQ(tie(failed, taxed_client()).status, 200);

  const Reply gone = paper("20240101000000-0000abcd");
  EXPECT_EQ(gone.status, 404);
  EXPECT_EQ(detail(gone), "That run no longer exists. It may have been deleted.");
  // Tied to a taxed client, yet still refused as unfinished.
  const Reply busy = paper(failed);
  EXPECT_EQ(busy.status, 409);
  EXPECT_EQ(detail(busy), "This run is still being processed.");
}

TEST_F(GstRouteTest, AClientAndItsTaxCodesAreNeededBeforeAnyRowIsRead) {
  start();
  const std::string run_id = done_run();
  const Reply no_client = paper(run_id);
  EXPECT_EQ(no_client.status, 409);
  EXPECT_EQ(detail(no_client), "Choose the client this run belongs to first.");

  // A client without a province has no tax codes; the run has no coded row either.
  ASSERT_EQ(tie(run_id, new_client()).status, 200);
  const Reply no_codes = paper(run_id);
  EXPECT_EQ(no_codes.status, 409);
  EXPECT_EQ(detail(no_codes), "Set this client's tax codes first (the client's settings).");
}

TEST_F(GstRouteTest, ConfirmedCodesGiveTheQuartersFigures) {
  start({}, golden_with(first_passed));
  const auto [run_id, client_id] = tied_run();
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {
      "0": {"account": "Sales", "tax_code": "G"}, "1": {"account": "Meals", "tax_code": "M"}}})")
                .status,
            200);

  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  // 1234.50 holds 58.79 of tax at 5 %; 10.00 holds 0.48, half of it claimable (0.24);
  // the uncoded 5.5 out and 250.00 in are listed, and the 250.00 would carry 11.90.
  const Json expected = Json::parse(R"({
      "note": ")" + std::string(NOTE) + R"(",
      "excluded_not_passed": [],
      "other_currency": [],
      "unresolved": ["document_1#2", "document_2#0"],
      "undated_rows": [],
      "not_in_chart": [],
      "unknown_codes": [],
      "transfers": [],
      "card_credits_uncoded": [],
      "pst_review": [],
      "both_ways": true,
      "revenue_accounts": [")" + std::string(SALES) + R"("],
      "quarters": [
        {"label": "2024 Q1", "line_101": "1175.71", "line_103": "58.79", "line_106": "0.24", "line_109": "58.55",
         "revenue_uncoded": "0.00", "purchases_uncoded": "5.50",
         "line_103_if_uncoded_taxable": "58.79", "line_109_if_uncoded_taxable": "58.55", "rows": 3},
        {"label": "2024 Q2", "line_101": "0.00", "line_103": "0.00", "line_106": "0.00", "line_109": "0.00",
         "revenue_uncoded": "250.00", "purchases_uncoded": "0.00",
         "line_103_if_uncoded_taxable": "11.90", "line_109_if_uncoded_taxable": "11.90", "rows": 1}]})");
  EXPECT_EQ(reply.json(), expected);
  // Keys in the answer's order, not merely the same members.
  EXPECT_EQ(reply.json().dump(), expected.dump());
}

TEST_F(GstRouteTest, NoCreditIsClaimedOnBritishColumbiasSalesTax) {
  start({}, golden_with(first_passed));
  const std::string run_id = done_run();
  const std::string client_id = new_client(R"({"name": "Coast Bakery", "province": "BC"})");
  ASSERT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [
      {"name": "Chequing", "qb_type": "Bank", "number": "1000"},
      {"name": "Fuel", "qb_type": "Expense", "number": "6060"},
      {"name": "Supplies", "qb_type": "Expense", "number": "6200"}]})")
                .status,
            200);
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  // 10.00 holding both taxes; 5.5 under the code that cannot tell.
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {
      "1": {"account": "Supplies", "tax_code": "GP"}, "2": {"account": "Fuel", "tax_code": "G"}}})")
                .status,
            200);

  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  // 10.00 x 5 / 112 is 0.45 and 5.50 x 5 / 112 is 0.25; at 5 / 105 they would be 0.48 and 0.26.
  EXPECT_EQ(answer["pst_review"], Json::array({"document_1#2"}));
  ASSERT_EQ(answer["quarters"].size(), 2u);
  EXPECT_EQ(answer["quarters"][0]["line_106"], "0.70");
}

TEST_F(GstRouteTest, UnreconciledStatementsAreListedAndUnreadOnesLeftOut) {
  start({}, golden_with([](Json&) {}));
  const auto [run_id, client_id] = tied_run();
  // Tax codes but no default: nothing to show the other way.
  ASSERT_EQ(put_json(client_path(client_id),
                     R"({"settings": {"province": "AB", "tax_codes": {"G": {"rate": "0.05"}},
                         "revenue_accounts": ["Zeta", "4000 \u00b7 Sales"]}})")
                .status,
            200);

  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  // document_1 failed its checks; document_3's layout is unsupported and in no list.
  EXPECT_EQ(answer["excluded_not_passed"], Json::array({"document_1"}));
  EXPECT_EQ(answer["unresolved"], Json::array({"document_2#0"}));
  EXPECT_FALSE(answer["both_ways"]);
  // A head both in the chart and the settings is listed once.
  EXPECT_EQ(answer["revenue_accounts"], Json::array({std::string(SALES), "Zeta"}));
  ASSERT_EQ(answer["quarters"].size(), 1u);
  EXPECT_EQ(answer["quarters"][0]["label"], "2024 Q2");
  EXPECT_EQ(answer["quarters"][0]["revenue_uncoded"], "250.00");
  EXPECT_TRUE(answer["quarters"][0]["line_103_if_uncoded_taxable"].is_null());
  EXPECT_TRUE(answer["quarters"][0]["line_109_if_uncoded_taxable"].is_null());
  EXPECT_EQ(reply.body.find("document_3"), std::string::npos);
}

TEST_F(GstRouteTest, AStatementInAnotherCurrencyIsListedNeverAddedIn) {
  // document_2 is reconciled and in US dollars: its 250.00 in is in no quarter.
  start({}, golden_with(first_passed, /*keep_currency=*/true));
  const auto [run_id, client_id] = tied_run();
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_2", "codes": {"0": {"account": "Sales", "tax_code": "G"}}})")
                .status,
            200);
  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  EXPECT_EQ(answer["other_currency"], Json::array({"document_2"}));
  EXPECT_EQ(answer["excluded_not_passed"], Json::array());
  EXPECT_EQ(reply.body.find("document_2#"), std::string::npos);
  ASSERT_EQ(answer["quarters"].size(), 1u);
  EXPECT_EQ(answer["quarters"][0]["label"], "2024 Q1");
}

TEST_F(GstRouteTest, AStatementInAnotherCurrencyCodedOutsideTheChartIsCountedAsTheGridCountsIt) {
  // document_2 is reconciled and in US dollars; its row is coded to a head the chart
  // does not hold, which the coding grid counts as coded outside the chart.
  start({}, golden_with(first_passed, /*keep_currency=*/true));
  const auto [run_id, client_id] = tied_run();
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_2", "codes": {"0": {"account": "Sales", "tax_code": "G"}}})")
                .status,
            200);
  ASSERT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [
      {"name": "Repairs", "qb_type": "Expense", "number": "6100"}]})")
                .status,
            200);
  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  EXPECT_EQ(answer["other_currency"], Json::array({"document_2"}));
  EXPECT_EQ(answer["not_in_chart"], Json::array({"document_2#0"}));
  // Still kept out of the Canadian figures: no quarter places its row.
  EXPECT_EQ(answer["unresolved"].dump().find("document_2#"), std::string::npos);
  ASSERT_EQ(answer["quarters"].size(), 1u);
  EXPECT_EQ(answer["quarters"][0]["label"], "2024 Q1");
}

TEST_F(GstRouteTest, AReconciledStatementOfNoBankOrCardKindIsSetAside) {
  start({}, golden_with([](Json& result) { result["statements"][1]["document_kind"] = "csv_export"; }));
  const auto [run_id, client_id] = tied_run();
  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.json()["excluded_not_passed"], Json::array({"document_1", "document_2"}));
  EXPECT_EQ(reply.json()["quarters"], Json::array());
  EXPECT_EQ(reply.json()["note"], NOTE);
}

TEST_F(GstRouteTest, UndatedRowsAndHeadsTheChartNoLongerHoldsAreListedApart) {
  start({}, golden_with([](Json& result) {
          first_passed(result);
          result["statements"][0]["rows"][2]["txn_date"] = nullptr;
        }));
  const auto [run_id, client_id] = tied_run();
  ASSERT_EQ(put_codes(run_id, R"({"statement": "document_1", "codes": {
      "1": {"account": "Meals", "tax_code": "M"}, "2": {"account": "Fuel", "tax_code": "G"}}})")
                .status,
            200);
  // Both heads leave the chart after they were confirmed.
  ASSERT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": [
      {"name": "Sales", "qb_type": "Income", "number": "4000"}]})")
                .status,
            200);

  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  EXPECT_EQ(answer["undated_rows"], Json::array({"document_1#2"}));
  EXPECT_EQ(answer["not_in_chart"], Json::array({"document_1#1"}));
  ASSERT_EQ(answer["quarters"].size(), 2u);
  EXPECT_EQ(answer["quarters"][0]["rows"], 1);  // the uncoded credit of 4 March alone
  EXPECT_EQ(answer["quarters"][0]["line_106"], "0.00");
}

TEST_F(GstRouteTest, UncodedMoneyInOnACardIsNeverRevenue) {
  start({}, golden_with([](Json& result) {
          first_passed(result);
          result["statements"][0]["document_kind"] = "card_statement";
        }));
  const auto [run_id, client_id] = tied_run();
  const Reply reply = paper(run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  // On a card the debits are payments in and the credit of 1234.50 a charge.
  EXPECT_EQ(answer["card_credits_uncoded"], Json::array({"document_1#1", "document_1#2"}));
  EXPECT_EQ(answer["unresolved"], Json::array({"document_1#0", "document_2#0"}));
  EXPECT_EQ(answer["quarters"][0]["purchases_uncoded"], "1234.50");
  EXPECT_EQ(answer["quarters"][0]["revenue_uncoded"], "0.00");
}

}  // namespace
}  // namespace cw::coding_test
