// Scotiabank Visa statements through the real recognisers: a text layer refused at
// input read on the declared OCR route, and a scan, which no instance reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

using testing::detailed_findings;

namespace fs = std::filesystem;

// Runs Visa statements through the engine's own recognisers, which run() leaves in place while
// replacing the PDF extractor. Each test renders the same generated document differently, as a PDF
// with conflicting embedded fonts or as a scan, and passes the bytes to run(). SetUp has to create
// folder_ before those bytes are written. The first rendering must reach the OCR instance, the
// second must reach no Visa instance.
class ScotiaVisaScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-scotia-visa-scan-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Takes finished PDF bytes rather than a document, because the tests differ in how they render
  // one.
  RunResult run(const std::string& pdf) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    run::RunServices services = run::engine_services();
    services.extract_pdf = text_layer_extractor();
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

TEST_F(ScotiaVisaScan, RefusedTextLayerReadOnTheDeclaredOcrRoute) {
  const fixture::Document document = fixture::scotia_visa_statement(fixture::scotia_visa_ledger());
  // The conflicting font mode is what gets the text layer refused; the printed content is the
  // ordinary generated statement.
  const RunResult result = run(fixture::to_pdf(document, fixture::FontMode::kEmbeddedConflicting));
  ASSERT_EQ(result.inputs.size(), 1u);
  EXPECT_TRUE(result.inputs[0].accepted) << result.inputs[0].reason.value_or("");
  // If no statement came out, the input's reason is printed, since there are then no findings to
  // show.
  ASSERT_EQ(result.statements.size(), 1u) << result.inputs[0].reason.value_or("");
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.profile_id, "scotia-visa-statement-refused-text-ocr-g1") << detailed_findings(statement);
  // Real recognition may misread a figure, so either verdict is accepted; other dispositions fail
  // the test.
  EXPECT_TRUE(statement.disposition == DISPOSITION_PASS || statement.disposition == DISPOSITION_FAILED)
      << statement.disposition << "\n"
      << detailed_findings(statement);
  // A failed verdict has to say why, so an empty findings list is an error here.
  if (statement.disposition == DISPOSITION_FAILED) {
    EXPECT_FALSE(statement.findings.empty());
  }
  // Stores the verdict in the test report, where a change from pass to failed stays visible
  // although both are accepted.
  RecordProperty("disposition", statement.disposition);
  RecordProperty("findings", detailed_findings(statement));
}

TEST_F(ScotiaVisaScan, AScanYieldsNoStatementOfThisReader) {
  const fixture::Document document = fixture::scotia_visa_statement(fixture::scotia_visa_ledger());
  const RunResult result = run(fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 200}));
  // An empty list passes too: the test rules out this reader's statements, not statements as such.
  for (const StatementResult& statement : result.statements) {
    // The dereference in the message is evaluated only on failure, and failure requires profile_id
    // to be set.
    EXPECT_FALSE(statement.profile_id && statement.profile_id->starts_with("scotia-visa")) << *statement.profile_id;
  }
}

}  // namespace
}  // namespace cw::testing
