#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

// The engine's services with the one answer the text layer gives for an image-only
// PDF: every page without a token and nothing blocking, so the run takes the scan
// road to OCR.
run::RunServices scan_services(int page_count) {
  run::RunServices services = run::engine_services();
  services.extract_pdf = [page_count](const fs::path&, std::string_view document_ref) {
    TokenDocument document{.document_ref = std::string(document_ref),
                           .content_digest = std::string(64, '0'),
                           .pages = {},
                           .extraction_path = "text_layer",
                           .extractor = "none"};
    for (int number = 1; number <= page_count; ++number) {
      document.pages.push_back(TokenPage{.number = number, .width = 612, .height = 792, .tokens = {}});
    }
    return std::optional<run::ExtractedPdf>(
        run::ExtractedPdf{.document = document, .assessment = {.document_ref = std::string(document_ref)}});
  };
  return services;
}

TEST(TdVisaScanTest, DegradedScanGoesThroughTheOcrInstance) {
  // The first OCR engine runs words together across a single blank at this size, so
  // the scan prints its words further apart: the reader's captions need their blanks.
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  ledger.word_gap = 12.0;
  const fixture::Document document = fixture::td_visa_statement(ledger);
  const fs::path path = fs::temp_directory_path() / ("td_visa_scan_" + std::to_string(::getpid()) + ".pdf");
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document)));

  const RunResult result = run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                               scan_services(static_cast<int>(document.pages.size())));
  fs::remove(path);
  ASSERT_EQ(result.inputs.size(), 1u);
  std::string findings;
  for (const Finding& finding : result.findings) findings += finding.as_text() + "\n";
  ASSERT_EQ(result.statements.size(), 1u) << findings;
  const StatementResult& statement = result.statements.front();
  for (const Finding& finding : statement.findings) {
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  }
  EXPECT_EQ(statement.profile_id, "td-visa-statement-ocr-g1") << findings;
  EXPECT_EQ(statement.support_status, "EXPERIMENTAL");
  // A scan may be read whole or stopped by named findings; it is never an engine error.
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition;
  if (statement.disposition != "PASS") EXPECT_FALSE(statement.findings.empty());
  RecordProperty("disposition", statement.disposition);
}

}  // namespace
}  // namespace cw::testing
