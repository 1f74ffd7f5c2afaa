// BMO Mastercard statements through the whole run: a generated PDF's text layer,
// detection among every registered reader, the statement checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/checks/vocabulary.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::bmo_card {
namespace {

using testing::findings;

// Each test works in its own temporary folder, made afresh before it and removed after it, so a
// PDF written by one test cannot be read by another.
class BmoCardRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The Business Banking run tests share these test names; the "cw-bmocard-" prefix keeps the
    // two sets from deleting each other's folders when they run at once.
    folder_ = std::filesystem::temp_directory_path() / ("cw-bmocard-" + std::string(info->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Goes through a real file, so the PDF writer and the text layer extraction are exercised along
  // with the reader.
  RunResult run(const fixture::Document& document) {
    const std::filesystem::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  std::filesystem::path folder_;
};

TEST_F(BmoCardRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(fixture::bmo_card_statement(fixture::bmo_card_ledger()));
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << findings(statement);
  EXPECT_EQ(statement.profile_id, "bmo-mastercard-statement-text-g1");
  EXPECT_EQ(statement.page_count, 4);
}

TEST_F(BmoCardRun, OneCentInOneRowFailsTheValueCheck) {
  const fixture::Document whole = fixture::bmo_card_statement(fixture::bmo_card_ledger());
  // The changed row is on page index 1, the second page. The printed totals keep their old value,
  // so one cent is the whole disagreement.
  const fixture::Document document = fixture::with_text(whole, 1, fixture::word_index(whole, 1, "612.90"), "612.91");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* value = statement.check(VALUE_CHECK);
  // The check may be absent from the result; asserting the pointer makes that a test failure
  // instead of a crash on the next line.
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(statement);
  EXPECT_EQ(value->reason, std::optional<std::string>("value_disagrees_with_printed_closing"));
}

}  // namespace
}  // namespace cw::bmo_card
