// Both CIBC layouts through the real recognisers, at their printed size and spacing (no
// widened blanks): a degraded 200 dpi scan on the OCR route, and a PDF whose text layer
// the gate refuses on the declared route. Never an engine or reader error: the route's
// own instance gives PASS or FAILED naming its findings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;

struct Layout {
  const char* name;
  const char* ocr_id;
  const char* route_id;
  fixture::Document (*document)();
  // The first engine miscounts the asterisks of the masked card number ("12** ****"
  // reads "12*****"), so the number goes unread and the statement is refused as
  // unidentified, never passed.
  bool masked_by_asterisks;
};

fixture::Document account() { return fixture::cibc_account_statement(fixture::cibc_account_ledger()); }
fixture::Document card() { return fixture::cibc_card_statement(fixture::cibc_card_ledger()); }

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {
    {"account", "cibc-account-statement-ocr-g1", "cibc-account-statement-refused-text-ocr-g1", account, false},
    {"card", "cibc-card-statement-ocr-g1", "cibc-card-statement-refused-text-ocr-g1", card, true},
};

bool is_error(const Finding& finding) { return finding.reason == "engine_error" || finding.reason == "reader_error"; }

// Read by the route's own instance: PASS, or FAILED naming its findings (UNIDENTIFIED
// only where the masked number defeats the first engine); never an error.
void expect_read_named(const RunResult& result, const std::string& profile, std::string_view acquisition,
                       bool may_be_unidentified) {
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
  EXPECT_EQ(statement.profile_id.value_or(""), profile) << statement.disposition << "\n" << findings;
  EXPECT_EQ(statement.acquisition_mode, acquisition);
  EXPECT_EQ(statement.support_status, "EXPERIMENTAL");
  std::cout << "[ disposition ] " << statement.disposition << "\n" << findings;
  if (may_be_unidentified && statement.disposition == "UNIDENTIFIED") {
    EXPECT_NE(findings.find("identity:identity_not_established missing=account"), std::string::npos) << findings;
    return;
  }
  EXPECT_TRUE(statement.disposition == "PASS" || statement.disposition == "FAILED") << statement.disposition << "\n"
                                                                                    << findings;
  if (statement.disposition != "PASS") { EXPECT_FALSE(statement.findings.empty()); }
}

fs::path temporary_pdf(std::string_view name) {
  return fs::temp_directory_path() / ("cibc_" + std::string(name) + "_" + std::to_string(::getpid()) + ".pdf");
}

class CibcScan : public ::testing::TestWithParam<Layout> {};

TEST_P(CibcScan, DegradedScanGoesThroughTheOcrInstance) {
  const fixture::Document document = GetParam().document();
  const fs::path path = temporary_pdf(std::string(GetParam().name) + "_scan");
  fixture::write_bytes(path, fixture::to_scan_pdf(fixture::to_pdf(document), fixture::ScanOptions{.dpi = 200}));
  const RunResult result = run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                               scan_road_services(static_cast<int>(document.pages.size())));
  fs::remove(path);
  expect_read_named(result, GetParam().ocr_id, "ocr", GetParam().masked_by_asterisks);
}

TEST_P(CibcScan, ConflictingFontMapIsReadByTheDeclaredRoute) {
  const fs::path path = temporary_pdf(std::string(GetParam().name) + "_conflicting");
  fixture::write_bytes(path, fixture::to_pdf(GetParam().document(), fixture::FontMode::kEmbeddedConflicting));
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, text_layer_services());
  fs::remove(path);
  expect_read_named(result, GetParam().route_id, "ocr_text_layer_refused", GetParam().masked_by_asterisks);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CibcScan, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw::testing
