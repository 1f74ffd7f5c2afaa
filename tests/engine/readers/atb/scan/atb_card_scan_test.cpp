// The ATB BusinessCard statement through the real recognisers, at its printed size and
// spacing: a degraded 200 dpi scan on the OCR route, a PDF whose text layer the gate
// refuses on the declared route, and an agreeing embedded font without a named
// encoding, which only OCR can vouch for. Never an engine or reader error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

// Read by the route's own instance: PASS, or FAILED naming its findings.
// `may_be_unidentified`: on a 200 dpi scan the first engine drops the blank after
// "Account Number:" and reads "Amount ($)" as "Amount (S)", which no repair mends; the
// statement is then refused as unidentified, never passed.
void expect_read_named(const RunResult& result, const std::string& profile, std::string_view acquisition,
                       bool may_be_unidentified = false) {
  std::string findings;
  for (const Finding& finding : result.findings) {
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_FALSE(is_error(finding)) << findings;
  }
  ASSERT_EQ(result.statements.size(), 1u) << findings;
  const StatementResult& statement = result.statements.front();
  for (const Finding& finding : statement.findings) {
    findings += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_FALSE(is_error(finding)) << findings;
  }
  ::testing::Test::RecordProperty("disposition", statement.disposition);
  EXPECT_EQ(statement.profile_id.value_or(""), profile) << findings;
  EXPECT_EQ(statement.acquisition_mode, acquisition);
  if (may_be_unidentified && statement.disposition == "UNIDENTIFIED") {
    EXPECT_NE(findings.find("identity:identity_not_established"), std::string::npos) << findings;
    return;
  }
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition << "\n"
                                                                                    << findings;
  if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()); }
}

fs::path temporary_pdf(std::string_view name) {
  return fs::temp_directory_path() / ("atb_" + std::string(name) + "_" + std::to_string(::getpid()) + ".pdf");
}

fixture::Document statement() { return fixture::atb_card_statement(fixture::atb_card_ledger()); }

RunResult run_file(const fs::path& path, const run::RunServices& services) {
  return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
}

TEST(AtbCardScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = statement();
  const fs::path path = temporary_pdf("scan");
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 200}));
  const RunResult result = run_file(path, scan_road_services(static_cast<int>(document.pages.size())));
  fs::remove(path);
  expect_read_named(result, "atb-business-card-statement-ocr-g1", "ocr", true);
}

TEST(AtbCardScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const fs::path path = temporary_pdf("conflicting");
  fixture::write_bytes(path, fixture::to_pdf(statement(), fixture::FontMode::kEmbeddedConflicting));
  const RunResult result = run_file(path, text_layer_services());
  fs::remove(path);
  expect_read_named(result, "atb-business-card-statement-refused-text-ocr-g1", "ocr_text_layer_refused");
}

// Without the named encoding beside the agreeing map, only OCR can confirm the text layer.
TEST(AtbCardScan, AgreeingMapIsConfirmedByOcr) {
  std::string pdf = fixture::to_pdf(statement(), fixture::FontMode::kEmbeddedAgreeing);
  const std::string named = "/Encoding /WinAnsiEncoding";
  for (std::size_t at = pdf.find(named); at != std::string::npos; at = pdf.find(named, at)) {
    pdf.replace(at, named.size(), std::string(named.size(), ' '));
  }
  const fs::path path = temporary_pdf("confirmed");
  fixture::write_bytes(path, pdf);
  const RunResult result = run_file(path, text_layer_services());
  fs::remove(path);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& read = result.statements.front();
  EXPECT_EQ(read.profile_id, "atb-business-card-statement-text-g1");
  EXPECT_EQ(read.acquisition_mode, "text_layer_ocr_confirmed");
  std::string findings;
  for (const std::string& finding : read.finding_texts()) findings += finding + "\n";
  EXPECT_TRUE(read.disposition == "PASS" || !read.findings.empty()) << read.disposition;
  std::cout << "[ disposition ] " << read.disposition << "\n" << findings;
}

}  // namespace
}  // namespace cw::testing
