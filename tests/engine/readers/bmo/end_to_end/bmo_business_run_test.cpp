// BMO Business Banking statements through the whole run: a generated PDF's text layer,
// detection among the registered readers, the statement checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/checks/vocabulary.h"
#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::bmo_business_statement {
namespace {

using testing::findings;

// Gives each test a folder of its own, named after the test, and a run() that takes a generated
// document through a PDF on disk into the parser. Nothing is carried from one test to the next.
class BmoBusinessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The prefix matters as well as the test name: the Mastercard run tests use the same test
    // names, and only the prefix keeps their folders apart from these.
    folder_ = std::filesystem::temp_directory_path() / ("cw-bmobusiness-" + std::string(info->name()));
    // Clears what an interrupted earlier run may have left behind, since TearDown does not run
    // when the process dies.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The file name is fixed, so a second call within one test overwrites the first call's PDF.
  RunResult run(const fixture::Document& document) {
    const std::filesystem::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                               testing::text_layer_services());
  }

  std::filesystem::path folder_;
};

TEST_F(BmoBusinessRun, GeneratedStatementPassesFromItsTextLayer) {
  const RunResult result = run(fixture::bmo_business_statement(fixture::bmo_business_ledger()));
  // front() on an empty vector is undefined, so the count has to be an ASSERT and come first.
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_PASS) << findings(statement);
  EXPECT_EQ(statement.profile_id, "bmo-business-banking-statement-text-g1");
  EXPECT_EQ(statement.page_count, 2);
  EXPECT_EQ(statement.rows.size(), 11u);
  EXPECT_TRUE(result.inventory_complete());
}

TEST_F(BmoBusinessRun, OneCentInOneRowFailsTheValueCheck) {
  const fixture::Document whole = fixture::bmo_business_statement(fixture::bmo_business_ledger());
  // Only the row's printed figure changes; the totals and the closing balance stay as generated,
  // so the row no longer adds up to them. The word is looked up by its text in the untouched
  // document, on page index 0.
  const fixture::Document document =
      fixture::with_text(whole, 0, fixture::word_index(whole, 0, "845.60"), "845.61");
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  const CheckResult* value = statement.check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << findings(statement);
  EXPECT_EQ(value->reason, std::optional<std::string>("value_disagrees_with_printed_closing"));
  // The debit a cent larger leaves the computed closing balance a cent short.
  EXPECT_EQ(value->delta(), Decimal::from_text("-0.01"));
}

// The credits caption moved to within reach of the debits figure: that one figure is
// read for two controls, which the checks refuse.
TEST_F(BmoBusinessRun, OneFigureReadForTwoControlsFails) {
  fixture::Document document = fixture::bmo_business_statement(fixture::bmo_business_ledger());
  // Collects the positions of the "($)" marks in the order the page holds its words, not by where
  // they stand on the page. Picking index 2 for credits therefore depends on the fixture's word
  // order.
  std::vector<std::size_t> parens;
  for (std::size_t index = 0; index < document.pages[0].words.size(); ++index) {
    if (document.pages[0].words[index].text == "($)") parens.push_back(index);
  }
  ASSERT_GE(parens.size(), 3u);
  // The summary's captions come first: opening, debits, credits.
  const fixture::TextItem& credits = document.pages[0].words[parens[2]];
  // Guards the choice by order: the debits and credits marks must share a line, otherwise the
  // shift below would move some other caption. The reference points into the document that the
  // next statement assigns over, so it must not be used after that.
  ASSERT_EQ(credits.baseline, document.pages[0].words[parens[1]].baseline);
  document = fixture::shifted(document, 0, parens[2], -78.0);
  const RunResult result = run(document);
  ASSERT_EQ(result.statements.size(), 1u);
  const StatementResult& statement = result.statements.front();
  EXPECT_EQ(statement.disposition, DISPOSITION_FAILED);
  // This check is looked up in the statement's integrity part, whereas the value check above is
  // asked of the statement itself.
  const CheckResult* injectivity = statement.integrity.check(INJECTIVITY);
  ASSERT_NE(injectivity, nullptr);
  EXPECT_EQ(injectivity->status, FAIL) << findings(statement);
}

}  // namespace
}  // namespace cw::bmo_business_statement
