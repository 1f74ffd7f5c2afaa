// The CWB reader on the generated statement as OCR-shaped words on the declared route
// (neighbouring words boxed together as the first engine boxes them, heights jittered),
// judged by the shared checks: the statement as printed passes; each variant reads as
// it prints.
#include <gtest/gtest.h>

#include <functional>

#include "engine/checks/check_statement.h"
#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "tests/support/fixture_cwb.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"

namespace cw::cwb_business_account {
namespace {

// Words one blank apart (2.2 points at 8 points) share a box; columns do not.
constexpr double kMergeGap = 4.0;

WordDocument ocr_words(const fixture::Document& document, double jitter = 0.4) {
  return fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = "ocr_text_layer_refused",
                                     .ocr = fixture::OcrShape{.jitter = jitter, .merge_gap = kMergeGap}});
}

std::string findings(const StatementResult& result) {
  std::string text;
  for (const std::string& finding : result.finding_texts()) text += finding + "\n";
  return text;
}

std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings)
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  return out;
}

StatementResult checked(const WordDocument& words, const ParsedStatement& statement) {
  return check_statement(statement, ROUTE_READER, words, RunContext{}, "document_1", "CAD");
}

TEST(CwbFixture, GeneratedStatementReadsAndPasses) {
  const WordDocument words = ocr_words(fixture::cwb_statement(fixture::cwb_ledger()));
  EXPECT_EQ(ROUTE_READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  ASSERT_EQ(statement.rows.size(), 9u);
  EXPECT_EQ(statement.rows[1].description().value(), "Pre-authorized debit | ENMAX ENERGY CORP");
  EXPECT_EQ(statement.rows[5].balance()->value(), Decimal::from_text("-642.92"));
  ASSERT_TRUE(statement.identity.product && statement.identity.account_label && statement.identity.period_start &&
              statement.identity.period_end && statement.identity.institution);
  EXPECT_EQ(statement.identity.product->value(), "CWB Business Account");
  EXPECT_EQ(statement.identity.account_label->value(), "012345678901");
  EXPECT_EQ(statement.identity.period_start->value(), *make_date(2024, 1, 1));
  EXPECT_EQ(statement.identity.period_end->value(), *make_date(2024, 1, 31));
  // The caption amounts and the amounts inside the images, on the cheque page.
  EXPECT_EQ(statement.excluded.size(), 4u);
  std::vector<std::string> controls;
  for (const ReadControl& control : statement.controls) controls.push_back(control.control_id);
  EXPECT_EQ(controls, (std::vector<std::string>{"opening_balance", "printed_debit_total", "printed_credit_total",
                                                "closing_balance"}));
  const StatementResult result = checked(words, statement);
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

}  // namespace
}  // namespace cw::cwb_business_account
