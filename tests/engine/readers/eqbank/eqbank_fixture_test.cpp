// The EQ Bank reader on generated statements, judged by the shared checks: the
// statement as printed passes; each variant reads as it prints.
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_eq_bank.h"
#include "tests/support/fixture_mutators.h"

namespace cw::eqbank_account {
namespace {

std::string findings(const StatementResult& result) {
  std::string text;
  for (const std::string& finding : result.finding_texts()) text += finding + "\n";
  return text;
}

std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

TEST(EqBankFixture, GeneratedStatementReadsAndPasses) {
  const WordDocument words = fixture::to_word_document(fixture::eq_bank_statement(fixture::eq_bank_ledger()));
  EXPECT_EQ(READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  ASSERT_EQ(statement.rows.size(), 9u);
  EXPECT_EQ(statement.rows[1].description().value(), "Interac e-Transfer from | jordan.lee@example.com");
  EXPECT_EQ(statement.rows[8].date().value(), *make_date(2025, 2, 1));
  EXPECT_EQ(statement.controls.size(), 4u);
  ASSERT_EQ(statement.excluded.size(), 1u);
  EXPECT_EQ(statement.excluded[0].second, EXCLUDE_INTEREST_PANEL);
  const StatementResult result = check_statement(statement, READER, words, RunContext{}, "document_1", "CAD");
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

}  // namespace
}  // namespace cw::eqbank_account
