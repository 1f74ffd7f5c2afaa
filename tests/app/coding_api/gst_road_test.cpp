// The GST/HST working paper on the real engine: a generated TD Visa and a generated
// TD Business statement read in one run, tied to an Alberta client with the starter
// chart and coded, answer the quarters a computation from the two ledgers gives.
#include <algorithm>
#include <map>

#include "app/service/engine_step.h"
#include "engine/documents/gst_paper.h"
#include "engine/wire/wire_reader.h"
#include "tests/app/coding_api/coding_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"

namespace cw::coding_test {
namespace {

using documents::quarter_of;
using documents::tax_in;

const Decimal kGst = Decimal::from_text("0.05");

// What one quarter adds up: sales net of tax, tax collected and input tax credits.
struct Expected {
  Decimal sales_net = Decimal::from_int(0, 2);
  Decimal collected = Decimal::from_int(0, 2);
  Decimal itc = Decimal::from_int(0, 2);
};

class GstRoad : public CodingFixture {
 protected:
  void SetUp() override { start({}, run_engine); }
};

TEST_F(GstRoad, CodedGeneratedStatementsGiveTheLedgersQuarters) {
  const fixture::CardLedger visa = fixture::default_td_visa_ledger();
  fixture::TdBusinessLedger business = fixture::td_business_ledger();
  // The bank's name stands in the masthead band, where the run looks for it.
  business.logo_text = true;
  const Reply created = upload({{"files", fixture::to_pdf(fixture::td_visa_statement(visa)), "visa.pdf"},
                                {"files", fixture::to_pdf(fixture::td_business_statement(business)), "chequing.pdf"},
                                {"currency", "CAD"},
                                {"currency", "CAD"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string run_id = created.json()["run_id"];
  ASSERT_EQ(wait_for_run(run_id)["status"], "done");

  const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "AB"})");
  const Json chart = post_empty(client_path(client_id, "/chart/starter")).json();
  std::string income;
  std::string expense;
  for (const Json& account : chart["accounts"]) {
    if (income.empty() && account["kind"] == "income") income = account["head"].get<std::string>();
    if (expense.empty() && account["kind"] == "expense") expense = account["head"].get<std::string>();
  }
  ASSERT_FALSE(income.empty());
  ASSERT_FALSE(expense.empty());
  ASSERT_EQ(tie(run_id, client_id).status, 200);

  // Money in on the account is a sale; money out, and every card charge, a purchase;
  // card payments and returns are left uncoded. All at the province's code G.
  const auto meta = service_->runs().meta("local", run_id);
  ASSERT_TRUE(meta.has_value());
  const cw::Run run = from_wire(*service_->runs().result(*meta));
  ASSERT_EQ(run.statements.size(), 2u);
  for (const Statement& statement : run.statements) {
    ASSERT_EQ(statement.disposition, "PASS") << statement.ref;
    const bool card = statement.document_kind == CARD_STATEMENT;
    Json codes = Json::object();
    for (const Row& row : statement.rows) {
      const bool money_in = row.direction == CREDIT;
      if (card && !money_in) continue;
      codes[std::to_string(row.index)] = Json{{"account", !card && money_in ? income : expense}, {"tax_code", "G"}};
    }
    const Reply saved = put_codes(run_id, dumps(Json{{"statement", statement.ref}, {"codes", codes}}));
    ASSERT_EQ(saved.status, 200) << saved.body;
  }

  // The same figures from the ledgers: each row's tax taken out of its amount at 5 %.
  std::map<std::string, Expected> quarters;
  for (const fixture::CardTransaction& charge : visa.transactions) {
    if (charge.payment) continue;
    quarters[quarter_of(charge.posted)].itc += tax_in(charge.amount, kGst);
  }
  for (const auto& page : business.pages) {
    for (const fixture::AccountEntry& entry : page) {
      // The layout prints "JUL02" in a period of 2024.
      ASSERT_TRUE(entry.date.starts_with("JUL")) << entry.date;
      std::string digits;
      for (const char c : entry.amount) {
        if (c != ',') digits += c;
      }
      const Decimal amount = Decimal::from_text(digits);
      Expected& quarter = quarters["2024 Q3"];
      if (entry.credit) {
        quarter.collected += tax_in(amount, kGst);
        quarter.sales_net += amount - tax_in(amount, kGst);
      } else {
        quarter.itc += tax_in(amount, kGst);
      }
    }
  }

  const Reply reply = get("/api/runs/" + run_id + "/gst");
  ASSERT_EQ(reply.status, 200) << reply.body;
  const Json answer = reply.json();
  EXPECT_EQ(answer["excluded_not_passed"], Json::array());
  // Every income account of the starter chart is revenue, the head coded here among them.
  const Json& revenue = answer["revenue_accounts"];
  EXPECT_NE(std::find(revenue.begin(), revenue.end(), Json(income)), revenue.end()) << revenue.dump();
  ASSERT_EQ(answer["quarters"].size(), quarters.size()) << answer.dump();
  std::size_t at = 0;
  for (const auto& [label, expected] : quarters) {
    SCOPED_TRACE(label);
    const Json& quarter = answer["quarters"][at++];
    EXPECT_EQ(quarter["label"], label);
    EXPECT_EQ(quarter["line_101"], expected.sales_net.plain());
    EXPECT_EQ(quarter["line_103"], expected.collected.plain());
    EXPECT_EQ(quarter["line_106"], expected.itc.plain());
    EXPECT_EQ(quarter["line_109"], (expected.collected - expected.itc).plain());
    EXPECT_EQ(quarter["revenue_uncoded"], "0.00");
    EXPECT_EQ(quarter["purchases_uncoded"], "0.00");
  }
}

}  // namespace
}  // namespace cw::coding_test
