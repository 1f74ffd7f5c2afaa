// The ATB consolidated statement through the real recognisers, its words at the
// layout's own size and spacing: an agreeing embedded font that OCR confirms, a
// degraded 200 dpi scan on the OCR route, and a degraded scan under a text layer the
// gate refuses. Never an engine or reader error; every statement PASS or naming what
// stopped it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

class AtbConsolidatedScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("cw-atbconsolidated-scan-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const std::string& pdf, const run::RunServices& services) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  fs::path folder_;
};

const fixture::Document& statement_document() {
  static const fixture::Document document = fixture::atb_consolidated_statement(fixture::atb_consolidated_ledger());
  return document;
}

std::string describe(const RunResult& result) {
  std::string text;
  for (const InputResult& input : result.inputs) {
    text += "input accepted=" + std::to_string(input.accepted) + " reason=" + input.reason.value_or("-") + "\n";
    if (input.route_confirmation) text += "confirmation " + input.route_confirmation->status + "\n";
    if (input.reading_route) text += "route " + input.reading_route->route + "\n";
  }
  for (const StatementResult& statement : result.statements) {
    text += statement.document_ref + " " + statement.disposition + " " + statement.acquisition_mode.value_or("-") +
            " " + statement.profile_id.value_or("-") + "\n";
    for (const Finding& finding : statement.findings) {
      text += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
    }
  }
  for (const Finding& finding : result.findings) text += "run " + finding.as_text() + "\n";
  return text;
}

// The fonts' named encoding blanked out in place (offsets kept): the ToUnicode map is
// then the only account of the codes, which only OCR can confirm.
std::string without_named_encoding(std::string pdf) {
  const std::string named = "/Encoding /WinAnsiEncoding";
  for (std::size_t at = pdf.find(named); at != std::string::npos; at = pdf.find(named, at)) {
    pdf.replace(at, named.size(), std::string(named.size(), ' '));
  }
  return pdf;
}

bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

// Read by the route's own instance, every statement PASS or FAILED/UNIDENTIFIED naming
// its findings; never an error.
void expect_read_by(const RunResult& result, const std::string& profile, const std::string& acquisition) {
  for (const Finding& finding : result.findings) EXPECT_FALSE(is_error(finding)) << describe(result);
  ASSERT_FALSE(result.statements.empty()) << describe(result);
  for (const StatementResult& statement : result.statements) {
    for (const Finding& finding : statement.findings) EXPECT_FALSE(is_error(finding)) << describe(result);
    EXPECT_EQ(statement.profile_id, profile) << describe(result);
    EXPECT_EQ(statement.acquisition_mode, acquisition);
    if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()) << describe(result); }
    ::testing::Test::RecordProperty(statement.document_ref, statement.disposition);
  }
}

TEST_F(AtbConsolidatedScan, AgreeingEmbeddedFontIsConfirmedByOcr) {
  const RunResult result =
      run(without_named_encoding(fixture::to_pdf(statement_document(), fixture::FontMode::kEmbeddedAgreeing)),
          text_layer_services());
  expect_read_by(result, "atb-consolidated-statement-text-g1", "text_layer_ocr_confirmed");
  ASSERT_EQ(result.statements.size(), 3u) << describe(result);
  EXPECT_EQ(result.statements[0].disposition, "PASS") << describe(result);
}

TEST_F(AtbConsolidatedScan, DegradedScanGoesThroughTheOcrInstance) {
  const std::string pdf = fixture::to_scan_pdf(fixture::to_pdf(statement_document()), fixture::ScanOptions{.dpi = 200});
  const RunResult result =
      run(pdf, scan_road_services(static_cast<int>(statement_document().pages.size())));
  expect_read_by(result, "atb-consolidated-statement-ocr-g1", "ocr");
}

// Pictures of the pages (JPEG-compressed, as a scanner stores them) under an
// invisible text layer: the gate refuses the layer and the pages are read from their
// pixels on the declared route.
TEST_F(AtbConsolidatedScan, ScanUnderARefusedTextLayerGoesThroughTheRouteInstance) {
  const RunResult result = run(
      fixture::to_pdf(fixture::with_invisible_text_layer(statement_document(), statement_document())),
      text_layer_services());
  expect_read_by(result, "atb-consolidated-statement-refused-text-ocr-g1", "ocr_text_layer_refused");
}

}  // namespace
}  // namespace cw::testing
