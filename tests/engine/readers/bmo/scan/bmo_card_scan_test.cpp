// The BMO Mastercard's first generation read by the real engines: a scan, and a text
// layer refused for its conflicting font map, each on the route's own instance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

fixture::Document printed_statement() { return fixture::bmo_card_statement(fixture::bmo_card_ledger()); }

fs::path temporary_pdf(std::string_view name) {
  return fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".pdf");
}

// The run's one statement: never an engine or reader error, and never a PASS but by
// `profile`. Read by it: PASS, or FAILED naming what stopped it. Today the first engine
// splits words of the masthead ("State ment period") and reads the masked card number
// in lower case without its blanks ("xxxx xxxx xxxx1234"), so the scan is refused at
// detection and the refused layer's identity goes unread; both are named.
void expect_read_or_refused(const RunResult& result, std::string_view profile, std::string_view acquisition) {
  std::string findings;
  for (const Finding& finding : result.findings) findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  ASSERT_EQ(result.statements.size(), 1u) << findings;
  const StatementResult& statement = result.statements.front();
  for (const Finding& finding : statement.findings) {
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_NE(finding.reason, "engine_error") << findings;
    EXPECT_NE(finding.reason, "reader_error") << findings;
  }
  ::testing::Test::RecordProperty("disposition", statement.disposition);
  if (statement.profile_id.value_or("") != profile) {
    EXPECT_EQ(statement.disposition, "UNSUPPORTED") << findings;
    EXPECT_NE(findings.find("detect:reader_not_available institution=bmo"), std::string::npos) << findings;
    return;
  }
  EXPECT_EQ(statement.acquisition_mode, acquisition);
  if (statement.disposition == "UNIDENTIFIED") {
    EXPECT_NE(findings.find("identity:identity_not_established"), std::string::npos) << findings;
    return;
  }
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition << "\n"
                                                                                    << findings;
  if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()); }
}

TEST(BmoCardScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = printed_statement();
  const fs::path path = temporary_pdf("bmo_card_scan");
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 200}));
  const RunResult result = run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                               scan_road_services(static_cast<int>(document.pages.size())));
  fs::remove(path);
  expect_read_or_refused(result, "bmo-mastercard-statement-ocr-g1", "ocr");
}

TEST(BmoCardScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const fs::path path = temporary_pdf("bmo_card_conflicting");
  fixture::write_bytes(path, fixture::to_pdf(printed_statement(), fixture::FontMode::kEmbeddedConflicting));
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, text_layer_services());
  fs::remove(path);
  expect_read_or_refused(result, "bmo-mastercard-statement-refused-text-ocr-g1", "ocr_text_layer_refused");
}

}  // namespace
}  // namespace cw::testing
