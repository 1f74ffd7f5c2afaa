// The Amex statement at its real size and spacing, read by the real OCR engines on the
// two OCR routes: a degraded scan, and a text layer whose font map is refused. Each
// gives PASS, or FAILED naming what stopped it, never an engine error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

// `masked_may_go_unread`: the first engine reads the masked account "XXXX XXXXX1 23456"
// of a 200 dpi scan as one run of characters without its blanks, which no repair mends,
// so the statement may be refused as unidentified for want of its account, never passed.
void expect_read_or_named(const RunResult& result, std::string_view profile, std::string_view acquisition,
                          bool masked_may_go_unread = false) {
  std::string findings;
  for (const Finding& finding : result.findings) findings += finding.as_text() + "\n";
  ASSERT_EQ(result.statements.size(), 1u) << findings;
  const StatementResult& statement = result.statements.front();
  for (const Finding& finding : statement.findings) findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  EXPECT_EQ(statement.profile_id, profile) << findings;
  EXPECT_EQ(statement.acquisition_mode, acquisition);
  EXPECT_EQ(statement.support_status, "EXPERIMENTAL");
  ::testing::Test::RecordProperty("disposition", statement.disposition);
  if (masked_may_go_unread && statement.disposition == "UNIDENTIFIED") {
    EXPECT_NE(findings.find("identity:identity_not_established missing=account\n"), std::string::npos) << findings;
    return;
  }
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition << "\n"
                                                                                     << findings;
  if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()); }
  ::testing::Test::RecordProperty("findings", findings);
}

fs::path temporary_pdf(std::string_view name) {
  return fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".pdf");
}

TEST(AmexCardScanTest, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = fixture::amex_card_statement(fixture::amex_card_ledger());
  const fs::path path = temporary_pdf("amex_card_scan");
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 200}));
  const RunResult result = run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                               scan_road_services(static_cast<int>(document.pages.size())));
  fs::remove(path);
  expect_read_or_named(result, "amex-card-statement-ocr-g1", "ocr", true);
}

TEST(AmexCardScanTest, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const fs::path path = temporary_pdf("amex_card_conflicting");
  fixture::write_bytes(path, fixture::to_pdf(fixture::amex_card_statement(fixture::amex_card_ledger()),
                                             fixture::FontMode::kEmbeddedConflicting));
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, text_layer_services());
  fs::remove(path);
  expect_read_or_named(result, "amex-card-statement-refused-text-ocr-g1", "ocr_text_layer_refused");
}

}  // namespace
}  // namespace cw::testing
