// The Wealthsimple Cash and Investments statements on their declared OCR route through
// the real recognisers, at their printed size and spacing: a PDF whose text layer the
// gate refuses (a font map that swaps digits), rendered at 200 dpi, and a worn 200 dpi
// scan under an invisible text layer. Each reaches its route's instance and gives PASS,
// or FAILED naming what stopped it, or (the Cash statement's worn scan, see Reach) is
// refused by its text layer's findings; never an engine or reader error. The disposition and the
// findings are recorded with the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/readers/dates.h"
#include "engine/readers/wealthsimple/wealthsimple_cash.h"
#include "engine/run/parse_run.h"
#include "engine/run/vocabulary.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_wealthsimple_cash.h"
#include "tests/support/fixture_wealthsimple_investment.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

class WealthsimpleScan : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("cw-wealthsimple-scan-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const std::string& pdf, std::optional<std::string> currency) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, pdf);
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = std::move(currency)})},
                               text_layer_services());
  }

  // The Cash statement not detected: the first engine's words of the same file, read
  // again, score 2/3 for the Cash instance and box the two captions together on page 1.
  void expect_caption_line_boxed() {
    const std::vector<OcrPage> pages = text_layer_services().recognise_pages(
        folder_ / "statement.pdf", run::PageRequest{.engine = std::string(run::SCAN_ENGINE), .upright = true});
    const WordDocument words = from_ocr("document_1", "d", pages, ACQUISITION_OCR_TEXT_REFUSED);
    EXPECT_DOUBLE_EQ(wealthsimple_cash::ROUTE_READER.detect(words), 2.0 / 3.0);
    ASSERT_FALSE(words.pages.empty());
    bool boxed = false;
    for (const Word& word : words.pages.front().words) {
      boxed = boxed || compact_text({word}).find("DATEDESCRIPTION") != std::string::npos;
    }
    EXPECT_TRUE(boxed);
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

bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

// How the route's instance may fail to be reached.
enum class Reach {
  kOwnInstance,
  // On the worn scan the first engine still boxes page 1's captions "POSTED DATE" and
  // "DESCRIPTION" as one box: they stand 16 points apart at 7 points bold, and the
  // blur narrows the blank between them below twice the text's height, where the
  // detector's boxes are parted. A box shared by two captions leaves the caption line
  // no caption line: the Cash instance then scores 2/3 (title and dated balances) and
  // is not chosen, so the input gets no statement. It is refused by its text layer's
  // own findings, never passed.
  kOwnInstanceOrCaptionLineBoxed,
};

void expect_route_reading(const RunResult& result, std::string_view profile, Reach reach = Reach::kOwnInstance) {
  ::testing::Test::RecordProperty("findings", describe(result));
  for (const Finding& finding : result.findings) EXPECT_FALSE(is_error(finding)) << describe(result);
  ASSERT_EQ(result.inputs.size(), 1u);
  if (reach == Reach::kOwnInstanceOrCaptionLineBoxed && result.statements.empty()) {
    ::testing::Test::RecordProperty("disposition", "not_detected");
    EXPECT_FALSE(result.inputs[0].reading_route.has_value()) << describe(result);
    EXPECT_FALSE(result.inputs[0].accepted);
    EXPECT_EQ(result.inputs[0].reason.value_or(""), "text_layer_unreliable") << describe(result);
    EXPECT_FALSE(result.findings.empty()) << describe(result);
    return;
  }
  ASSERT_TRUE(result.inputs[0].reading_route.has_value()) << describe(result);
  EXPECT_EQ(result.inputs[0].reading_route->route, "ocr_text_layer_refused");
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

TEST_F(WealthsimpleScan, CashWornScanUnderATextLayerIsReadFromItsPixels) {
  const RunResult result = run(fixture::to_pdf(fixture::as_worn_scan_under_text_layer(cash())), "CAD");
  expect_route_reading(result, kCash, Reach::kOwnInstanceOrCaptionLineBoxed);
  if (result.statements.empty()) expect_caption_line_boxed();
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
