// Generated text-layer PDFs whose fonts the acquisition gate cannot verify, through
// the whole run: OCR confirms an agreeing map, and a map that swaps digits is
// refused and read on the declared OCR route, never passing on the text layer's digits.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "tests/engine/ocr/env_guard.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_td_business.h"

namespace fs = std::filesystem;

namespace cw {
namespace {

// The fonts' named encoding blanked out in place (offsets kept): the ToUnicode map is
// then the only account of the codes, which only OCR can confirm.
std::string without_named_encoding(std::string pdf) {
  const std::string named = "/Encoding /WinAnsiEncoding";
  for (std::size_t at = pdf.find(named); at != std::string::npos; at = pdf.find(named, at)) {
    pdf.replace(at, named.size(), std::string(named.size(), ' '));
  }
  return pdf;
}

class TextLayerRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-confirm-e2e-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    cache_.set((folder_ / "cache").string());
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(fixture::FontMode mode, bool named_encoding = true) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
    ledger.logo_text = true;
    std::string pdf = fixture::to_pdf(fixture::td_business_statement(ledger), mode);
    if (!named_encoding) pdf = without_named_encoding(pdf);
    fixture::write_bytes(path, pdf);
    run::RunServices services = run::engine_services();
    services.extract_pdf = [](const fs::path& file, std::string_view document_ref) {
      ExtractedInput extracted = extract_input(file.string(), std::string(document_ref));
      return std::optional<run::ExtractedPdf>(
          run::ExtractedPdf{.document = std::move(extracted.document), .assessment = std::move(extracted.assessment)});
    };
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
  // Nothing is written to the per-user cache from a test.
  testing::EnvGuard cache_{"COBBLEWHISTLE_OCR_CACHE", std::string("off")};
};

std::string describe(const RunResult& result) {
  std::string text;
  for (const InputResult& input : result.inputs) {
    text += "input accepted=" + std::to_string(input.accepted) + " reason=" + input.reason.value_or("-");
    if (input.route_confirmation) text += " confirmation=" + input.route_confirmation->status;
    if (input.extraction) {
      for (const ExtractionFinding& finding : input.extraction->findings) {
        text += " [" + finding.as_text() + " " + finding.detail.value_or("") + " " + finding.resource_ref.value_or("") + "]";
      }
    }
    if (input.reading_route) {
      text += " route=" + input.reading_route->route;
      for (const std::string& reason : input.reading_route->reasons) text += " " + reason;
    }
    text += "\n";
  }
  for (const StatementResult& statement : result.statements) {
    text += "statement " + statement.disposition + " " + statement.acquisition_mode.value_or("-") + " " +
            statement.profile_id.value_or("-") + "\n";
    for (const std::string& finding : statement.finding_texts()) text += "  " + finding + "\n";
  }
  for (const Finding& finding : result.findings) text += "run finding " + finding.check_id + ":" + finding.reason + "\n";
  return text;
}

// No named encoding beside the map: only OCR can vouch for it, and it does.
TEST_F(TextLayerRuns, AnAgreeingMapIsConfirmedByOcrAndPasses) {
  const RunResult result = run(fixture::FontMode::kEmbeddedAgreeing, false);
  ASSERT_EQ(result.inputs.size(), 1u);
  const InputResult& input = result.inputs[0];
  EXPECT_TRUE(input.accepted) << describe(result);
  ASSERT_TRUE(input.route_confirmation.has_value()) << describe(result);
  EXPECT_EQ(input.route_confirmation->status, "route_confirmed_by_ocr");
  EXPECT_FALSE(input.reading_route.has_value());
  ASSERT_EQ(result.statements.size(), 1u) << describe(result);
  EXPECT_EQ(result.statements[0].acquisition_mode, "text_layer_ocr_confirmed");
  EXPECT_EQ(result.statements[0].profile_id, "td-business-chequing-statement-g1");
  EXPECT_EQ(result.statements[0].disposition, "PASS") << describe(result);
}

// The glyphs print 1 and 3 where the map says 7 and 8: OCR refuses the text layer,
// which is then read from the glyphs on the declared route, never passing on the map's digits.
TEST_F(TextLayerRuns, ADigitSwappingMapIsRefusedAndNeverPasses) {
  const RunResult result = run(fixture::FontMode::kEmbeddedConflicting, false);
  ASSERT_EQ(result.inputs.size(), 1u);
  const InputResult& input = result.inputs[0];
  ASSERT_TRUE(input.route_confirmation.has_value()) << describe(result);
  EXPECT_EQ(input.route_confirmation->status, "route_disagreement");
  EXPECT_GT(input.route_confirmation->conflicting_codes, 0);
  ASSERT_TRUE(input.reading_route.has_value()) << describe(result);
  EXPECT_EQ(input.reading_route->route, "ocr_text_layer_refused");
  EXPECT_EQ(input.reading_route->reasons,
            (std::vector<std::string>{"mapping_semantics_indeterminate", "route_disagreement"}));
  for (const StatementResult& statement : result.statements) {
    EXPECT_NE(statement.disposition, "PASS") << describe(result);
    EXPECT_EQ(statement.acquisition_mode, "ocr_text_layer_refused");
  }
}

// A map that contradicts the font's named encoding is refused by the gate itself
// and read by the reader that declares the refused-text-layer route.
TEST_F(TextLayerRuns, AContradictingMapGoesDownTheDeclaredOcrRoute) {
  const RunResult result = run(fixture::FontMode::kEmbeddedConflicting, true);
  ASSERT_EQ(result.inputs.size(), 1u);
  const InputResult& input = result.inputs[0];
  EXPECT_TRUE(input.accepted) << describe(result);
  EXPECT_FALSE(input.route_confirmation.has_value());
  ASSERT_TRUE(input.reading_route.has_value()) << describe(result);
  EXPECT_EQ(input.reading_route->route, "ocr_text_layer_refused");
  EXPECT_EQ(input.reading_route->reasons, std::vector<std::string>{"mapping_evidence_conflict"});
  ASSERT_EQ(result.statements.size(), 1u) << describe(result);
  const StatementResult& statement = result.statements[0];
  EXPECT_EQ(statement.profile_id, "td-business-chequing-statement-refused-text-ocr-g1");
  EXPECT_EQ(statement.acquisition_mode, "ocr_text_layer_refused");
  EXPECT_NE(statement.disposition, "PASS");
  const std::vector<std::string> findings = statement.finding_texts();
  EXPECT_NE(std::find(findings.begin(), findings.end(), "acquisition:read_by_ocr_text_layer_refused"), findings.end())
      << describe(result);
}

}  // namespace
}  // namespace cw
