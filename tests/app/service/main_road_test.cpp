// The main road with the real engine: a generated TD Visa statement uploaded,
// read to PASS, and exported as one workbook.
#include "app/service/engine_step.h"

#include <fstream>

#include "engine/wire/view_file.h"
#include "engine/wire/wire_reader.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::service_test {
namespace {

// Drives uploads through the service with run_engine as its run step, then checks what the API and
// the run store give back. Both tests upload generated PDFs and wait for the run to end before
// they ask for its result or an export. The second also goes below the API, to the stored view and
// the stored result, then damages the view to see the export fall back.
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
  // The client's name came in with the uploaded file's name and must not go out in the download's.
  EXPECT_EQ(workbook.header("content-disposition").find("Jane"), std::string::npos);
}

TEST_F(MainRoad, ExportsReadTheViewStoredWithTheResult) {
  // A second month gives the run two statements, so the equality below covers more than one and
  // statement=document_1 has to choose between them.
  const fixture::CardLedger second = fixture::month_after(fixture::default_td_visa_ledger());
  const Reply created =
      upload({{"files", fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger())), "march.pdf"},
              {"files", fixture::to_pdf(fixture::td_visa_statement(second)), "april.pdf"},
              {"currency", "CAD"},
              {"currency", "CAD"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string run_id = created.json()["run_id"];
  ASSERT_EQ(wait_for_run(run_id)["status"], "done");

  RunStore& runs = service_->runs();
  const RunMeta meta = runs.all_runs().at(0);
  const std::optional<std::string> view = runs.view_text(meta);
  // An ASSERT, because the view is dereferenced below.
  ASSERT_TRUE(view);
  // What every export reads: the view of the whole stored result, as an export from the
  // result itself would read it.
  const cw::Run stored = read_view(*view);
  // Two routes to one value: the stored view read back, and the stored result converted afresh. A
  // field the view dropped or altered shows here.
  EXPECT_EQ(stored, from_wire(*runs.result(meta)));
  ASSERT_EQ(stored.statements.size(), 2u);
  EXPECT_TRUE(reconciled(stored.statements[0])) << result_text(stored.statements[0]);
  EXPECT_FALSE(stored.statements[1].rows.empty());

  // Taken while the view is still whole, as the baseline for the export after the damage.
  const std::string csv = get("/api/runs/" + run_id + "/export?fmt=csv&statement=document_1").body;
  EXPECT_NE(csv.find(stored.statements[0].rows.front().description), std::string::npos);
  // A view damaged on disk is passed over for the result it was made from.
  std::ofstream(settings_.runs_dir() / run_id / "view.jsonl", std::ios::trunc) << "damaged";
  // The same query as before, so equal bodies show that the fallback changes nothing in the
  // download.
  const Reply again = get("/api/runs/" + run_id + "/export?fmt=csv&statement=document_1");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, csv);
}

}  // namespace
}  // namespace cw::service_test
