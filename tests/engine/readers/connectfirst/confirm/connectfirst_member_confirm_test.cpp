// The member statement drawn in an embedded font whose map agrees with its codes but
// cannot be verified from the file (no named encoding): OCR confirms the text layer,
// and every section is read on the confirmed route, or its findings name what stopped it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/run/parse_run.h"
#include "tests/support/fixture_connect_first.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_roads.h"

namespace cw::connectfirst_member {
namespace {

namespace fs = std::filesystem;

TEST(ConnectFirstConfirm, AgreeingEmbeddedFontIsReadOnTheConfirmedRoute) {
  const fs::path path = fs::temp_directory_path() / ("cw-connectfirst-confirm-" + std::to_string(::getpid()) + ".pdf");
  fixture::write_bytes(path, fixture::without_named_encoding(fixture::to_pdf(
                                 fixture::connect_first_statement(fixture::connect_first_ledger()),
                                 fixture::FontMode::kEmbeddedAgreeing)));
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, testing::text_layer_services());
  fs::remove(path);
  std::string text;
  for (const Finding& finding : result.findings) text += finding.as_text() + "\n";
  ASSERT_EQ(result.statements.size(), 3u) << text;
  for (const StatementResult& statement : result.statements) {
    for (const Finding& finding : statement.findings) text += finding.as_text() + " " + finding.detail.value_or("") + "\n";
    EXPECT_EQ(statement.profile_id, "connectfirst-member-statement-g1") << text;
    EXPECT_EQ(statement.acquisition_mode, "text_layer_ocr_confirmed") << text;
    EXPECT_TRUE(statement.disposition == "PASS" || !statement.findings.empty()) << text;
  }
  const StatementResult& active = result.statements.front();
  ::testing::Test::RecordProperty("disposition", active.disposition);
  ::testing::Test::RecordProperty("findings", text);
}

}  // namespace
}  // namespace cw::connectfirst_member
