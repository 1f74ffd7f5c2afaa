#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

// The statement at its printed size and spacing.
fixture::Document printed_statement() { return fixture::td_visa_statement(fixture::default_td_visa_ledger()); }

// A run's one statement; PASS, or FAILED naming what stopped it, never an engine error.
void expect_read_or_named(const RunResult& result, std::string_view profile, std::string_view acquisition) {
  std::string findings;
  for (const Finding& finding : result.findings) findings += finding.as_text() + "\n";
  ASSERT_EQ(result.statements.size(), 1u) << findings;
  const StatementResult& statement = result.statements.front();
  for (const Finding& finding : statement.findings) findings += finding.as_text() + "\n";
  EXPECT_EQ(statement.profile_id, profile) << findings;
  EXPECT_EQ(statement.acquisition_mode, acquisition);
  EXPECT_EQ(statement.support_status, "EXPERIMENTAL");
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition << "\n" << findings;
  if (statement.disposition != "PASS") {
    EXPECT_FALSE(statement.findings.empty());
  }
  ::testing::Test::RecordProperty("disposition", statement.disposition);
}

fs::path temporary_pdf(std::string_view name) {
  return fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".pdf");
}

TEST(TdVisaScanTest, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const fs::path path = temporary_pdf("td_visa_conflicting");
  fixture::write_bytes(path, fixture::to_pdf(printed_statement(), fixture::FontMode::kEmbeddedConflicting));
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, text_layer_services());
  fs::remove(path);
  expect_read_or_named(result, "td-visa-statement-refused-text-ocr-g1", "ocr_text_layer_refused");
}

// At 300 dpi, an office scanner's usual setting. At 200 dpi the first engine reads the
// masked account "4520 12XX XXXX 3456" with lower-case x's, which no repair mends, so
// that scan is refused as unidentified (the scan accuracy bench counts how often).
TEST(TdVisaScanTest, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = printed_statement();
  const fs::path path = temporary_pdf("td_visa_scan");
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 300}));
  const RunResult result = run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                               scan_road_services(static_cast<int>(document.pages.size())));
  fs::remove(path);
  expect_read_or_named(result, "td-visa-statement-ocr-g1", "ocr");
}

}  // namespace
}  // namespace cw::testing
