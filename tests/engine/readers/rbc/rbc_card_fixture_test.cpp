// The RBC card instances on generated statements, judged by the shared checks: the
// text layer and OCR-shaped boxes on both OCR routes read the same statement to PASS.
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/readers/rbc/rbc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/run_findings.h"

namespace cw::rbc_card {
namespace {

using testing::findings;

// Runs the whole path for each route: one generated statement is turned into words, detected, read
// and checked. The expected values are the same for all three, so a route may differ in how it
// reads but not in what it finds.
TEST(RbcCardFixture, EveryRouteReadsTheStatementToPass) {
  const fixture::Document document = fixture::rbc_card_statement(fixture::default_rbc_card_ledger());
  struct Case {
    const card::CardStatement& reader;
    const char* acquisition;
    bool ocr;
  };
  const Case cases[] = {{READER, "text_layer", false}, {OCR_READER, "ocr", true}, {ROUTE_READER, "ocr_text_layer_refused", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.acquisition);
    fixture::WordOptions options{.acquisition = c.acquisition};
    // Only the OCR routes get reshaped boxes with jitter; the text-layer case keeps the default
    // word options.
    if (c.ocr) options.ocr = fixture::OcrShape{.jitter = 0.4};
    const WordDocument words = fixture::to_word_document(document, options);
    EXPECT_EQ(c.reader.detect(words), 1.0);
    const std::vector<ParsedStatement> parsed = c.reader.read(words);
    // Stops the test here if nothing was read, because front() on an empty vector is undefined.
    ASSERT_EQ(parsed.size(), 1u);
    const ParsedStatement& statement = parsed.front();
    ASSERT_TRUE(statement.identity.account_label.has_value());
    EXPECT_EQ(statement.identity.account_label->value(), "4516 07** **** 1234 / 4516 07** **** 5678");
    ASSERT_TRUE(statement.identity.product.has_value());
    EXPECT_EQ(statement.identity.product->value(), "RBC Avion Visa Business");
    EXPECT_EQ(statement.rows.size(), 8u);
    std::size_t subtotals = 0;
    // Each comparison adds 0 or 1. Card subtotals are set aside by rule and stay out of the eight
    // rows, where they would count the same amounts again.
    for (const Exclusion& exclusion : statement.excluded) subtotals += exclusion.second == "rbc_card.card_subtotal";
    EXPECT_EQ(subtotals, 2u);
    // The check gets the same words and reader that produced the statement. On failure the
    // findings are printed, which tells why it did not pass.
    const StatementResult result = check_statement(statement, c.reader, words, RunContext{}, "document_1", "CAD");
    EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
  }
}

}  // namespace
}  // namespace cw::rbc_card
