// The Servus member statement through the real recognisers, its words at the layout's
// own size and spacing: the logo band read for the institution, an agreeing embedded
// font that OCR confirms, and the pages as 200 dpi JPEG pictures under an invisible
// text layer the gate refuses. Never an engine or reader error; every statement PASS or
// naming what stopped it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_servus.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

class ServusScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("cw-servus-scan-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const std::string& pdf) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               text_layer_services());
  }

  fs::path folder_;
};

const fixture::Document& statement_document() {
  static const fixture::Document document = [] {
    fixture::ServusLedger ledger = fixture::servus_ledger();
    ledger.logo_text = true;
    return fixture::servus_statement(ledger);
  }();
  return document;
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

bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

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

TEST_F(ServusScan, LogoBandReadByTheRecogniser) {
  const RunResult result = run(fixture::to_pdf(statement_document()));
  expect_read_by(result, "servus-member-statement-g1", "text_layer");
  ASSERT_EQ(result.statements.size(), 3u) << describe(result);
  EXPECT_EQ(result.statements[0].disposition, "PASS") << describe(result);
}

TEST_F(ServusScan, AgreeingEmbeddedFontIsConfirmedByOcr) {
  const RunResult result =
      run(without_named_encoding(fixture::to_pdf(statement_document(), fixture::FontMode::kEmbeddedAgreeing)));
  expect_read_by(result, "servus-member-statement-g1", "text_layer_ocr_confirmed");
  ASSERT_EQ(result.statements.size(), 3u) << describe(result);
  EXPECT_EQ(result.statements[0].disposition, "PASS") << describe(result);
}

TEST_F(ServusScan, ScanUnderARefusedTextLayerGoesThroughTheRouteInstance) {
  const RunResult result =
      run(fixture::to_pdf(fixture::with_invisible_text_layer(statement_document(), statement_document())));
  expect_read_by(result, "servus-member-statement-refused-text-ocr-g1", "ocr_text_layer_refused");
}

}  // namespace
}  // namespace cw::testing
