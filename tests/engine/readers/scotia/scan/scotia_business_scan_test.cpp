// Scotiabank business account statements through the real recognisers: the logo band
// of a text-layer statement, a scan on the OCR route, and a text layer refused at
// input, which no instance of this layout reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_scotia_business.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

using testing::detailed_findings;

namespace fs = std::filesystem;

class ScotiaBusinessScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-scotia-business-scan-" + std::string(info->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const std::string& pdf) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    run::RunServices services = run::engine_services();
    services.extract_pdf = text_layer_extractor();
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

fixture::Document logo_statement() {
  fixture::ScotiaBusinessLedger ledger = fixture::scotia_business_ledger();
  ledger.logo_text = true;
  return fixture::scotia_business_statement(ledger);
}

// The bank's name is printed only as a logo: the recogniser reads the band.
TEST_F(ScotiaBusinessScan, LogoBandReadByTheRecogniser) {
  const RunResult result = run(fixture::to_pdf(logo_statement()));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.profile_id, "scotia-business-account-statement-text-g1");
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << detailed_findings(statement);
}

// A 200 dpi scan, slightly degraded, read on the OCR route: a verdict naming its
// findings, never an engine error.
TEST_F(ScotiaBusinessScan, ScanReadByTheOcrInstance) {
  const RunResult result = run(fixture::to_scan_pdf(
      fixture::to_pdf(logo_statement()), fixture::ScanOptions{.dpi = 200, .skew_degrees = 0.2, .noise_sigma = 4}));
  ASSERT_EQ(result.inputs.size(), 1u);
  EXPECT_TRUE(result.inputs[0].accepted) << result.inputs[0].reason.value_or("");
  ASSERT_EQ(result.statements.size(), 1u) << result.inputs[0].reason.value_or("");
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.profile_id, "scotia-business-account-statement-ocr-g1");
  EXPECT_TRUE(statement.disposition == DISPOSITION_PASS || statement.disposition == DISPOSITION_FAILED)
      << statement.disposition << "\n"
      << detailed_findings(statement);
  if (statement.disposition == DISPOSITION_FAILED) {
    EXPECT_FALSE(statement.findings.empty());
  }
  RecordProperty("disposition", statement.disposition);
  RecordProperty("findings", detailed_findings(statement));
}

TEST_F(ScotiaBusinessScan, RefusedTextLayerYieldsNoStatementOfThisReader) {
  const RunResult result = run(fixture::to_pdf(logo_statement(), fixture::FontMode::kEmbeddedConflicting));
  for (const StatementResult& statement : result.statements) {
    EXPECT_FALSE(statement.profile_id && statement.profile_id->starts_with("scotia-business"))
        << *statement.profile_id;
  }
}

}  // namespace
}  // namespace cw::testing
