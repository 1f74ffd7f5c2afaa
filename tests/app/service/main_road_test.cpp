// The main road with the real engine: a generated TD Visa statement uploaded,
// read to PASS, and exported as one workbook.
#include "app/service/engine_step.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::service_test {
namespace {

class MainRoad : public ServiceFixture {
 protected:
  void SetUp() override { start({}, run_engine); }
};

TEST_F(MainRoad, AGeneratedStatementReadsToPassAndExportsOneWorkbook) {
  const std::string pdf = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
  const Reply created = upload({{"files", pdf, "Jane Client Visa.pdf"}, {"currency", "CAD"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string run_id = created.json()["run_id"];
  const Json progress = wait_for_run(run_id);
  ASSERT_EQ(progress["status"], "done") << progress.dump();

  const Json result = get("/api/runs/" + run_id).json();
  ASSERT_EQ(result["statements"].size(), 1u);
  ASSERT_EQ(result["statements"][0]["disposition"], "PASS");
  EXPECT_EQ(result["inputs"][0]["display_name"], "Jane Client Visa.pdf");

  const Json summary = get("/api/runs").json()["runs"][0];
  EXPECT_EQ(summary["pass"], 1);
  EXPECT_EQ(summary["accounts"].size(), 1u);

  const Reply workbook = get("/api/runs/" + run_id + "/export?fmt=xlsx");
  EXPECT_EQ(workbook.status, 200);
  EXPECT_EQ(workbook.header("content-type"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(workbook.header("content-disposition").find("Jane"), std::string::npos);
}

}  // namespace
}  // namespace cw::service_test
