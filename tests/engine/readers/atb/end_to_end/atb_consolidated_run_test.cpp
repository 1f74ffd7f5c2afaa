// ATB consolidated statements through the whole run: a generated PDF's text layer,
// detection among every registered reader, the statement checks, and the run's rule
// for the pages the statements of one input share.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/checks/vocabulary.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_roads.h"

namespace cw::atb_consolidated {
namespace {

namespace fs = std::filesystem;

class AtbConsolidatedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("cw-atbconsolidated-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  RunResult run(const fixture::Document& document, std::optional<std::string> currency = std::nullopt) {
    const fs::path path = folder_ / "statement.pdf";
    fixture::write_bytes(path, fixture::to_pdf(document));
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = std::move(currency)})},
                               testing::text_layer_services());
  }

  fs::path folder_;
};

std::string describe(const RunResult& result) {
  std::string text;
  for (const StatementResult& statement : result.statements) {
    text += statement.document_ref + " " + statement.disposition + "\n";
    for (const Finding& finding : statement.findings) {
      text += "  " + finding.as_text() + " " + finding.detail.value_or("") + "\n";
    }
  }
  for (const Finding& finding : result.findings) text += "run " + finding.as_text() + "\n";
  return text;
}

bool carries(const StatementResult& statement, std::string_view reason) {
  return std::any_of(statement.findings.begin(), statement.findings.end(),
                     [&](const Finding& finding) { return finding.reason == reason; });
}

const fixture::Document& statement_document() {
  static const fixture::Document document = fixture::atb_consolidated_statement(fixture::atb_consolidated_ledger());
  return document;
}

// One input, one currency assertion: the CAD account takes its currency from the
// assertion, while the USD account prints its own, which an assertion of CAD would
// contradict. Each deposit account therefore passes in the run that asserts what it
// does not print; every other result of the two runs is the same.
TEST_F(AtbConsolidatedRun, ThreeStatementsInPrintedOrderOnSharedPages) {
  struct Case {
    const char* why;
    std::optional<std::string> currency;
    std::size_t passing;
  };
  const Case cases[] = {{"CAD asserted: the account printing no currency", "CAD", 0},
                        {"nothing asserted: the USD account", std::nullopt, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = run(statement_document(), c.currency);
    ASSERT_EQ(result.statements.size(), 3u) << describe(result);
    for (std::size_t index = 0; index < 3; ++index) {
      const StatementResult& statement = result.statements[index];
      EXPECT_EQ(statement.document_ref, result.statements[0].document_ref.substr(
                                            0, result.statements[0].document_ref.size() - 3) +
                                            ".s" + std::to_string(index + 1));
      EXPECT_EQ(statement.profile_id, "atb-consolidated-statement-text-g1");
      EXPECT_FALSE(carries(statement, "page_not_accounted_for")) << describe(result);
      EXPECT_FALSE(carries(statement, "page_claimed_twice")) << describe(result);
    }
    EXPECT_EQ(result.statements[c.passing].disposition, DISPOSITION_PASS) << describe(result);
    // The loan is refused by name; printing no period, it is not identified either.
    const StatementResult& loan = result.statements[2];
    EXPECT_NE(loan.disposition, DISPOSITION_PASS);
    EXPECT_TRUE(carries(loan, "account_kind_not_read")) << describe(result);
  }
  const RunResult unasserted = run(statement_document());
  ASSERT_TRUE(unasserted.statements[1].identity.has_value());
  const auto* printed = std::get_if<ParsedField<std::string>>(&unasserted.statements[1].identity->currency);
  ASSERT_NE(printed, nullptr);
  EXPECT_EQ(printed->value, "USD");
}

// A cent more on one of A's rows on the page A shares with B: A fails its value
// check, B still passes on that page.
TEST_F(AtbConsolidatedRun, OneCentInOneOfTheFirstAccountsRowsFailsThatAccountAlone) {
  const fixture::Document& whole = statement_document();
  const fixture::Document document = fixture::with_text(whole, 1, fixture::word_index(whole, 1, "318.40"), "318.41");
  const RunResult cad = run(document, "CAD");
  ASSERT_EQ(cad.statements.size(), 3u);
  EXPECT_EQ(cad.statements[0].disposition, DISPOSITION_FAILED);
  const CheckResult* value = cad.statements[0].check(VALUE_CHECK);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->status, FAIL) << describe(cad);
  const RunResult unasserted = run(document);
  ASSERT_EQ(unasserted.statements.size(), 3u);
  EXPECT_EQ(unasserted.statements[1].disposition, DISPOSITION_PASS) << describe(unasserted);
}

// A figure B names as A's on the page they share, while A reports it instead of
// accounting for it: the run refuses the shared page for every statement.
TEST_F(AtbConsolidatedRun, AFigureNoStatementAccountsForFailsTheSharedPage) {
  fixture::AtbConsolidatedLedger ledger = fixture::atb_consolidated_ledger();
  ledger.stray_after_first_table = "5.00";
  const RunResult result = run(fixture::atb_consolidated_statement(ledger));
  ASSERT_EQ(result.statements.size(), 3u);
  for (const StatementResult& statement : result.statements) {
    EXPECT_TRUE(carries(statement, "page_claimed_twice")) << describe(result);
    EXPECT_NE(statement.disposition, DISPOSITION_PASS);
  }
}

}  // namespace
}  // namespace cw::atb_consolidated
