/*
 * Pins the answers the result types derive from their stored fields: deltas, totals, verdicts,
 * lookups by id and the page inventory. The three helpers stack: a row wraps its fields in fixed
 * evidence, and a statement takes rows plus one passing check in each of its two check lists.
 * Everything is built in memory, so a failure here points at the model itself and not at parsing.
 */
#include "engine/model/results.h"

#include <gtest/gtest.h>

#include "tests/support/statement_result.h"
namespace cw {
namespace {

FieldProvenance evidence(std::string field) {
  return FieldProvenance{.field_name = std::move(field), .raw_text = "x", .tokens = {}, .normalisation_rule = "r",
                         .page_number = 1,
                         .origin = FieldOrigin::shared(
                             {.document_ref = "document_1", .content_digest = "d", .extraction_path = "text_layer"})};
}

// The amount is handed over as text and parsed by Decimal, so a test can choose how many decimals
// a row carries, such as "3" beside "7.25".
ParsedRow row(int index, const char* amount, std::string_view direction) {
  return ParsedRow{.row_index = index,
                   .page_number = 1,
                   .region = {1, 100, 100},
                   .txn_date = {*make_date(2024, 1, 2), evidence("txn_date")},
                   .description = {"Coffee", evidence("description")},
                   .amount = {Decimal::from_text(amount), evidence("amount")},
                   .direction = {std::string(direction), evidence("direction")},
                   .running_balance = std::nullopt,
                   .association = {"r", 100, 2, 12, 1, {100}},
                   .consumed_token_ids = {}};
}

// The two checks go into separate lists on purpose: TotalsAndLookups relies on
// "integrity.coverage" being present in the statement yet not reachable through its check().
StatementResult statement(std::string ref, int pages, std::vector<ParsedRow> rows = {}) {
  StatementResult result = testing::statement_result(std::move(ref), "PASS", pages);
  result.rows = std::move(rows);
  result.checks = {CheckResult{.check_id = "value", .status = "PASS"}};
  result.integrity = {.checks = {CheckResult{.check_id = "integrity.coverage", .status = "PASS"}}};
  result.findings = {Finding{"value", "mismatch", "row=1"}};
  return result;
}

TEST(CheckResultTest, DeltaIsComputedMinusPrinted) {
  // 99.50 computed less 100.00 printed is -0.50; the opposite order would lose the minus sign.
  EXPECT_EQ(CheckResult({.check_id = "c", .status = "FAIL", .printed = Decimal::from_text("100.00"),
                         .computed = Decimal::from_text("99.50")}).delta()->to_string(),
            "-0.50");
  // A difference of zero is still a delta, distinct from having none.
  EXPECT_EQ(CheckResult({.check_id = "c", .status = "PASS", .printed = Decimal::from_text("0.00"),
                         .computed = Decimal::from_text("0.00")}).delta()->to_string(),
            "0.00");
  // With no computed value there is no delta; the gap is not read as zero, which would give -1.
  EXPECT_FALSE(CheckResult({.check_id = "c", .status = "PASS", .printed = Decimal::from_text("1")}).delta());
}

TEST(IntegrityReportTest, ForbidsPassOnlyOnFailOrNotRun) {
  // The report starts with an unaccounted token and a NOT_APPLICABLE check, and neither is enough
  // to forbid a pass.
  IntegrityReport report{.checks = {{.check_id = "a", .status = "PASS"}, {.check_id = "b", .status = "NOT_APPLICABLE"}},
                         .unaccounted = {{"w1", 1, std::nullopt, "99.99"}}};
  EXPECT_FALSE(report.forbids_pass());
  EXPECT_EQ(report.unaccounted_token_ids(), std::vector<std::string>{"w1"});
  // The id "a" is now listed twice. The verdict has to see the second entry, while check("a")
  // still returns the first, with its PASS.
  report.checks.push_back({.check_id = "a", .status = "NOT_RUN"});
  EXPECT_TRUE(report.forbids_pass());
  EXPECT_EQ(report.check("a")->status, "PASS");
  EXPECT_EQ(IntegrityReport{}.check("a"), nullptr);
  EXPECT_FALSE(IntegrityReport{}.forbids_pass());
}

TEST(WordShapeTest, DigitsAndLettersOnly) {
  EXPECT_EQ(word_shape("1,234.56 CR"), "9,999.99 aa");
  EXPECT_EQ(word_shape("$-.--"), "$-.--");
  // Four bytes give two characters of shape, so the mapping works on whole characters and covers
  // letters and digits outside ASCII.
  EXPECT_EQ(word_shape("\xc3\xa9\xd9\xa3"), "a9");
}

TEST(StatementResultTest, TotalsAndLookups) {
  const auto result = statement("document_1", 1, {row(0, "12.5", "debit"), row(1, "7.25", "debit"), row(2, "3", "credit")});
  // 12.5 + 7.25 = 19.75. The totals below come out with two decimals even where the rows carry
  // fewer: "3" gives 3.00.
  EXPECT_EQ(result.total("debit").to_string(), "19.75");
  EXPECT_EQ(result.total("credit").to_string(), "3.00");
  // Directions are compared with their case, and a direction no row has totals zero instead of
  // failing.
  EXPECT_EQ(result.total("Debit").to_string(), "0.00");
  EXPECT_EQ(statement("document_1", 1, {row(0, "12.5", "debit")}).total("debit").to_string(), "12.50");
  EXPECT_NE(result.check("value"), nullptr);
  EXPECT_EQ(result.check("integrity.coverage"), nullptr);
  // The text joins the check id and the reason; the "row=1" part is left out.
  EXPECT_EQ(result.finding_texts(), std::vector<std::string>{"value:mismatch"});
  EXPECT_EQ(result.control("opening_balance"), nullptr);
}

TEST(RunResultTest, InventoryCountsPagesPerInput) {
  const InputResult three{.document_ref = "document_1", .accepted = true, .page_count = 3};
  EXPECT_TRUE((RunResult{{three}, {statement("document_1", 3)}, {}}).inventory_complete());
  // Parts of a split document are added up: 2 + 2 = 4 pages against 3, and too many is as
  // incomplete as too few.
  EXPECT_FALSE((RunResult{{three}, {statement("document_1.s1", 2), statement("document_1.s2", 2)}, {}}).inventory_complete());
  EXPECT_FALSE((RunResult{{three}, {}, {}}).inventory_complete());
  // document_10's statement never counts for document_1.
  const InputResult two{.document_ref = "document_1", .accepted = true, .page_count = 2};
  const InputResult one{.document_ref = "document_10", .accepted = true, .page_count = 1};
  EXPECT_TRUE((RunResult{{two, one}, {statement("document_1", 2), statement("document_10", 1)}, {}}).inventory_complete());
  // Matching by bare prefix would add document_10's page to document_1's and reach the expected 2,
  // hiding the missing page.
  EXPECT_FALSE((RunResult{{two, one}, {statement("document_1", 1), statement("document_10", 1)}, {}}).inventory_complete());
  const InputResult refused{.document_ref = "document_1", .accepted = false, .page_count = 1, .reason = "engine_error"};
  // The page counts agree, 1 and 1, so it is the refusal that makes the inventory incomplete.
  EXPECT_FALSE((RunResult{{refused}, {statement("document_1", 1)}, {}}).inventory_complete());
  const RunResult empty{{}, {}, {}};
  EXPECT_TRUE(empty.inventory_complete());
  EXPECT_EQ(empty.statement("document_1"), nullptr);
  const RunResult split{{three}, {statement("document_1.s1", 2)}, {{"document_1.s1", "NOT_ASSESSED", "a"}, {"document_1.s1", "PASS", "b"}}};
  // Lookup takes the exact reference: the whole document's name does not find its part.
  EXPECT_EQ(split.statement("document_1"), nullptr);
  // Two chains share one reference, and the first listed is returned.
  EXPECT_EQ(split.chain("document_1.s1")->reason, "a");
}

TEST(ExtractionAssessmentTest, VerdictFromBlockingFindings) {
  ExtractionAssessment assessment{.document_ref = "document_1"};
  EXPECT_EQ(assessment.status(), "NO_BLOCKING_DEFECT_DETECTED");
  EXPECT_FALSE(assessment.reason());
  assessment.findings.push_back({.category = "font_mapping", .reason = "mapping_absent", .blocking = true});
  EXPECT_EQ(assessment.status(), "BLOCKED");
  // The reason is one general code for a blocked text layer, not the finding's own
  // "mapping_absent".
  EXPECT_EQ(*assessment.reason(), "text_layer_unreliable");
  EXPECT_TRUE(RouteConfirmation{.status = "route_confirmed_by_ocr"}.accepted());
  EXPECT_FALSE(RouteConfirmation{.status = "ocr_failed"}.accepted());
}

}  // namespace
}  // namespace cw
