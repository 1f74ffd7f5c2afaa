/*
 * Runs an unaltered generated TD Visa statement through detection, reading and checking, and
 * expects a PASS. The parsed statement is checked together with the words it was read from, so
 * both come from the same document.
 */
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/readers/td/td_visa.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw {
namespace {

using fixture::default_td_visa_ledger;
using fixture::td_visa_statement;
using fixture::to_word_document;

// Lists findings from reading and from checking, which are held in separate objects, to explain a
// failed expectation. Page 0 stands for a finding without a page.
std::string describe(const ParsedStatement& parsed, const StatementResult& result) {
  std::string text = "disposition " + result.disposition + "\n";
  for (const ReadFinding& finding : parsed.read_findings) {
    text += "read " + finding.reason + " page " + std::to_string(finding.page.value_or(0)) + " " +
            finding.detail.value_or("") + "\n";
  }
  for (const Finding& finding : result.findings) text += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  return text;
}

TEST(TdVisaReadingTest, DefaultStatementPasses) {
  const WordDocument words = to_word_document(td_visa_statement(default_td_visa_ledger()));
  ASSERT_DOUBLE_EQ(td_visa::READER.detect(words), 1.0);
  const std::vector<ParsedStatement> statements = td_visa::READER.read(words);
  ASSERT_EQ(statements.size(), 1u);
  const ParsedStatement& parsed = statements.front();
  const StatementResult result = check_statement(parsed, td_visa::READER, words, RunContext(), "s1", "CAD");
  EXPECT_EQ(result.disposition, "PASS") << describe(parsed, result);
  EXPECT_EQ(parsed.rows.size(), 11u);
  EXPECT_EQ(parsed.pages, (std::vector<int>{1, 2, 3}));
  // Page 3 belongs to the statement but holds no transactions.
  EXPECT_EQ(parsed.transaction_pages, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace cw
