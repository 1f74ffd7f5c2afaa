// The BMO Business Banking layout is read from its text layer only: a scan of the
// statement, read by the real recogniser, yields no statement of this reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

TEST(BmoBusinessScan, ScannedStatementIsNotReadAsThisLayout) {
  const fs::path folder = fs::temp_directory_path() / "cw-bmobusiness-scan";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path path = folder / "statement.pdf";
  const fixture::Document document = fixture::bmo_business_statement(fixture::bmo_business_ledger());
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 300}));
  run::RunServices services = run::engine_services();
  services.extract_pdf = text_layer_extractor();
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  fs::remove_all(folder);
  // The run accounts for the input, as an unsupported document.
  ASSERT_EQ(result.statements.size(), 1u);
  for (const StatementResult& statement : result.statements) {
    EXPECT_NE(statement.profile_id, std::optional<std::string>("bmo-business-banking-statement-text-g1"));
    EXPECT_NE(statement.disposition, DISPOSITION_PASS);
    // Recognised, then refused by detection: no reader of the OCR route takes it.
    const std::vector<std::string> findings = statement.finding_texts();
    EXPECT_NE(std::find(findings.begin(), findings.end(), "detect:reader_not_available"), findings.end());
  }
}

}  // namespace
}  // namespace cw::testing
