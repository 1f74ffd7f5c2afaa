// Two bound PC Financial Mastercard statements (three and two sheets, each followed by
// its back page) at their printed size and spacing, read by the real OCR engines on
// both OCR routes: a worn 200 dpi scan, and a worn scan under a refused text layer.
// Each gives two statements covering every page once, each PASS or FAILED naming its
// findings, never an engine or reader error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_pc_financial.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes running at the same time from writing to the
// same file. The function builds the path and creates nothing.
fs::path temporary_pdf(std::string_view name) {
  return fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()) + ".pdf");
}

// These two reasons mean that the engine or a reader broke down. Other findings are legitimate
// results of reading a worn page and are tolerated below.
bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

// All findings are first gathered into one text, so a failed expectation further down can print
// the whole run and not just the statement it stopped at.
void expect_two_statements(const RunResult& result, std::string_view profile, std::string_view acquisition,
                           int page_count) {
  std::string findings;
  for (const Finding& finding : result.findings) {
    findings += "run " + finding.as_text() + "\n";
    EXPECT_FALSE(is_error(finding)) << finding.as_text();
  }
  for (const StatementResult& statement : result.statements) {
    findings += statement.document_ref + " " + statement.disposition + "\n";
    for (const Finding& finding : statement.findings) findings += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
  }
  // The loop below indexes two statements, so another count ends this helper here.
  ASSERT_EQ(result.statements.size(), 2u) << findings;
  ::testing::Test::RecordProperty("findings", findings);
  int pages = 0;
  for (std::size_t index = 0; index < 2; ++index) {
    const StatementResult& statement = result.statements[index];
    ::testing::Test::RecordProperty("disposition_s" + std::to_string(index + 1), statement.disposition);
    // The references must end in ".s1" and ".s2" in this order, which ties each result to its
    // place in the input.
    EXPECT_TRUE(statement.document_ref.ends_with(".s" + std::to_string(index + 1))) << statement.document_ref;
    EXPECT_EQ(statement.profile_id.value_or(""), profile) << findings;
    EXPECT_EQ(statement.acquisition_mode.value_or(""), acquisition);
    for (const Finding& finding : statement.findings) EXPECT_FALSE(is_error(finding)) << findings;
    // Real recognition of a worn page may misread a figure, so FAILED is accepted as well as PASS.
    // A failure without a finding is not: it would give no reason.
    EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << findings;
    if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()); }
    pages += statement.page_count;
  }
  // The ledger {3, 2} has five sheets with a back page each, so the two page counts must add up to
  // ten. A page dropped at the boundary between the statements shows up here.
  EXPECT_EQ(pages, page_count) << findings;
}

TEST(PcFinancialScanTest, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = fixture::pc_financial_statements(fixture::pc_financial_ledger({3, 2}));
  const fs::path path = temporary_pdf("pcfinancial_scan");
  // The document is turned into a PDF and then into a scan of it, so the text has to come from the
  // OCR engines.
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 200}));
  const RunResult result = run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                               scan_road_services(static_cast<int>(document.pages.size())));
  // The file is removed before the expectations, so a failed one does not leave it behind.
  fs::remove(path);
  expect_two_statements(result, "pcfinancial-mastercard-ocr-g1", "ocr", static_cast<int>(document.pages.size()));
}

TEST(PcFinancialScanTest, WornScanUnderARefusedTextLayerGoesThroughTheRoute) {
  const fixture::Document document = fixture::pc_financial_statements(fixture::pc_financial_ledger({3, 2}));
  const fs::path path = temporary_pdf("pcfinancial_route");
  fixture::write_bytes(path, fixture::to_pdf(fixture::as_worn_scan_under_text_layer(document)));
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, text_layer_services());
  fs::remove(path);
  // The input and its route are checked for presence before they are used. The route itself shows
  // that the text layer was refused and the page images were read instead; the statements alone
  // would not say which path produced them.
  ASSERT_EQ(result.inputs.size(), 1u);
  ASSERT_TRUE(result.inputs[0].reading_route.has_value());
  EXPECT_EQ(result.inputs[0].reading_route->route, "ocr_text_layer_refused");
  expect_two_statements(result, "pcfinancial-mastercard-refused-text-ocr-g1", "ocr_text_layer_refused",
                        static_cast<int>(document.pages.size()));
}

}  // namespace
}  // namespace cw::testing
