// The Wealthsimple Cash and Investments statements on their declared OCR route through
// the real recognisers, at their printed size and spacing: a PDF whose text layer the
// gate refuses (a font map that swaps digits), rendered at 200 dpi, and a worn 200 dpi
// scan under an invisible text layer. Each reaches its route's instance and gives PASS,
// or FAILED naming what stopped it; never an engine or reader error. The disposition and
// the findings are recorded with the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_wealthsimple_cash.h"
#include "tests/support/fixture_wealthsimple_investment.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

// Runs a fixture statement as PDF bytes through the whole parse and judges the shape of the
// outcome: route, profile, support status and disposition, not the figures read. Each test builds
// its PDF and hands it to run(), which writes it into the test's own folder and parses it; the
// RunResult then goes to expect_route_reading(). That check accepts two dispositions, so the text
// made by describe() is recorded as a test property and shows which findings came with a FAILED.
class WealthsimpleScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run at the same time in separate processes out
    // of each other's folder; run() uses one fixed file name inside it.
    folder_ = fs::temp_directory_path() /
              ("cw-wealthsimple-scan-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder left by an interrupted run is cleared before the
    // new one is made.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // An empty currency leaves the input without a currency assertion, as in the Investments tests;
  // the Cash tests assert CAD.
  RunResult run(const std::string& pdf, std::optional<std::string> currency) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = std::move(currency)})},
                               text_layer_services());
  }

  fs::path folder_;
};

std::string describe(const RunResult& result) {
  std::string text;
  for (const InputResult& input : result.inputs) {
    text += "input " + std::string(input.accepted ? "accepted" : "refused") + " " + input.reason.value_or("-") + "\n";
  }
  for (const Finding& finding : result.findings) text += "run " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
  for (const StatementResult& statement : result.statements) {
    text += "statement " + statement.disposition + " " + statement.profile_id.value_or("-") + "\n";
    for (const Finding& finding : statement.findings) text += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
  }
  return text;
}

// Applied to the run's findings and to the statement's, so an error at either level fails the
// test.
bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

// The findings are recorded before the first assertion, because a failed ASSERT returns from this
// function at once and would leave nothing recorded.
void expect_route_reading(const RunResult& result, std::string_view profile) {
  ::testing::Test::RecordProperty("findings", describe(result));
  for (const Finding& finding : result.findings) EXPECT_FALSE(is_error(finding)) << describe(result);
  ASSERT_EQ(result.inputs.size(), 1u);
  ASSERT_TRUE(result.inputs[0].reading_route.has_value()) << describe(result);
  EXPECT_EQ(result.inputs[0].reading_route->route, "ocr_text_layer_refused");
  // Exactly one statement is required before front() is taken, which is undefined on an empty
  // vector.
  ASSERT_EQ(result.statements.size(), 1u) << describe(result);
  const StatementResult& statement = result.statements.front();
  ::testing::Test::RecordProperty("disposition", statement.disposition);
  for (const Finding& finding : statement.findings) EXPECT_FALSE(is_error(finding)) << describe(result);
  EXPECT_EQ(statement.profile_id.value_or(""), profile) << describe(result);
  EXPECT_EQ(statement.acquisition_mode, "ocr_text_layer_refused");
  EXPECT_EQ(statement.support_status, "EXPERIMENTAL");
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << describe(result);
  if (statement.disposition != "PASS") {
    EXPECT_FALSE(statement.findings.empty());
  }
}

constexpr std::string_view kCash = "wealthsimple-cash-statement-refused-text-ocr-g1";
constexpr std::string_view kInvestment = "wealthsimple-investment-cash-refused-text-ocr-g1";

fixture::Document cash() { return fixture::wealthsimple_cash_statement(fixture::wealthsimple_cash_ledger()); }
fixture::Document investment() {
  return fixture::wealthsimple_investment_statement(fixture::wealthsimple_investment_ledger());
}

TEST_F(WealthsimpleScan, CashRefusedTextLayerIsReadFromItsRenderedPages) {
  expect_route_reading(run(fixture::to_pdf(cash(), fixture::FontMode::kEmbeddedConflicting), "CAD"), kCash);
}

// Uses the default font mode, so here the scan under the layer, not a conflicting font map, has to
// lead to the same route and profile.
TEST_F(WealthsimpleScan, CashWornScanUnderATextLayerIsReadFromItsPixels) {
  expect_route_reading(run(fixture::to_pdf(fixture::as_worn_scan_under_text_layer(cash())), "CAD"), kCash);
}

TEST_F(WealthsimpleScan, InvestmentRefusedTextLayerIsReadFromItsRenderedPages) {
  expect_route_reading(run(fixture::to_pdf(investment(), fixture::FontMode::kEmbeddedConflicting), std::nullopt),
                       kInvestment);
}

TEST_F(WealthsimpleScan, InvestmentWornScanUnderATextLayerIsReadFromItsPixels) {
  expect_route_reading(run(fixture::to_pdf(fixture::as_worn_scan_under_text_layer(investment())), std::nullopt),
                       kInvestment);
}

}  // namespace
}  // namespace cw::testing
