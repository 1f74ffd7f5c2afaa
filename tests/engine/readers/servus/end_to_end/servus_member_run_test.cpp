// Servus member statements through the whole run: a generated PDF's text layer, the
// masthead band read by a scripted recogniser (the logo is the only place the
// institution is printed), detection among every registered reader, the checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/checks/vocabulary.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_servus.h"
#include "tests/support/run_roads.h"

namespace cw::servus_member {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder and a run in which only the recogniser's answer is scripted by
// hand.
class ServusRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests running at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("cw-servus-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the run sees only the PDF
    // written by this test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // GoogleTest calls this after a failed fatal assertion too, so the folder does not outlive a
  // failing test.
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const fixture::Document& document) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    run::RunServices services = testing::text_layer_services();
    // The masthead band of page 1 reads as the logo's name.
    services.recognise_pages = [](const fs::path&, const run::PageRequest& request) {
      // The scripted answer is the same whatever was asked, so this check is what shows that the
      // run requested a band and not whole pages. The box it returns lies at 748 to 768 on a page
      // 792 high, close to the top edge.
      EXPECT_TRUE(request.top_band.has_value());
      return std::vector<OcrPage>{OcrPage{
          .number = 1,
          .width = 612,
          .height = 792,
          .boxes = {OcrBox{
              .x0 = 40, .y0 = 748, .x1 = 110, .y1 = 768, .text = "SERVUS", .raw_text = "SERVUS", .confidence = 0.99}}}};
    };
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

// Streamed into assertions, so it is built only when one fails. It lists each statement with its
// findings, then the findings of the run as a whole.
std::string describe(const RunResult& result) {
  std::string text;
  for (const StatementResult& statement : result.statements) {
    text += statement.document_ref + " " + statement.disposition + " " + statement.profile_id.value_or("-") + "\n";
    for (const Finding& finding : statement.findings) {
      text += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
    }
  }
  for (const Finding& finding : result.findings) text += "run " + finding.as_text() + "\n";
  return text;
}

// Matches on the reason alone; the finding's detail plays no part.
bool carries(const StatementResult& statement, std::string_view reason) {
  return std::any_of(statement.findings.begin(), statement.findings.end(),
                     [&](const Finding& finding) { return finding.reason == reason; });
}

TEST_F(ServusRun, OneStatementPerSectionFromTheTextLayer) {
  const RunResult result = run(fixture::servus_statement(fixture::servus_ledger()));
  // Fatal, because the checks below index the statements up to 2.
  ASSERT_EQ(result.statements.size(), 3u) << describe(result);
  for (const StatementResult& statement : result.statements) {
    EXPECT_EQ(statement.profile_id, "servus-member-statement-g1");
    EXPECT_FALSE(carries(statement, "page_claimed_twice")) << describe(result);
  }
  EXPECT_EQ(result.statements[0].disposition, DISPOSITION_PASS) << describe(result);
  EXPECT_EQ(result.statements[1].disposition, DISPOSITION_PASS) << describe(result);
  // The loan prints no Opening Balance line the reader reads: refused and unidentified.
  EXPECT_NE(result.statements[2].disposition, DISPOSITION_PASS);
  EXPECT_TRUE(carries(result.statements[2], "loan_section_not_read")) << describe(result);
}

TEST_F(ServusRun, OneCentInOneRowFailsThatSectionAlone) {
  const fixture::Document whole = fixture::servus_statement(fixture::servus_ledger());
  // `with_text` returns a changed document and `whole` stays as built. The word is looked up by
  // its printed text, so the ledger must go on printing "(228.60)" for this test to work. The new
  // figure differs by 0.01, the smallest step a cent amount can take.
  const fixture::Document document = fixture::with_text(whole, 1, fixture::word_index(whole, 1, "(228.60)"), "(228.61)");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 3u);
  EXPECT_EQ(result.statements[0].disposition, DISPOSITION_FAILED);
  const CheckResult* value = result.statements[0].check(VALUE_CHECK);
  // `check` returns a pointer, so a missing check has to stop the test before the status is read.
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << describe(result);
  // The neighbouring section must still pass, which shows that the sections are judged separately.
  EXPECT_EQ(result.statements[1].disposition, DISPOSITION_PASS) << describe(result);
}

// A Total line that also prints the closing balance: the figure is named, not left over.
TEST_F(ServusRun, ATotalLinePrintingTheBalanceStillPasses) {
  fixture::ServusLedger ledger = fixture::servus_ledger();
  // Has to be set before `servus_statement` builds the document from the ledger.
  ledger.total_balance = true;
  const RunResult result = run(fixture::servus_statement(ledger));
  ASSERT_EQ(result.statements.size(), 3u);
  EXPECT_EQ(result.statements[0].disposition, DISPOSITION_PASS) << describe(result);
}

}  // namespace
}  // namespace cw::servus_member
