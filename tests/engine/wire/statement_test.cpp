/*
 * Checks the JSON object that wire::statement writes for one statement result. Tests start from
 * the same bare result, add the rows, checks, controls or findings they need, and compare the
 * written JSON, often as dumped text so that digits and key order count. The totals, the detected
 * institution and the page comparisons are derived while writing, from the rows, the findings and
 * the controls. A directory passed in answers questions the result cannot, such as which document
 * kind belongs to a profile.
 */
#include "engine/wire/statement.h"

#include <gtest/gtest.h>

#include "engine/wire/checks.h"
#include "tests/engine/wire/builders.h"
#include "tests/engine/wire/golden_run.h"
#include "tests/support/statement_result.h"

namespace cw {
namespace {

using namespace wire_test;

// Has no rows, checks, findings or profile id, so whatever a test sees beyond the empty defaults
// comes from what it added.
StatementResult bare_statement() { return testing::statement_result("document_1", "UNIDENTIFIED"); }

TEST(StatementWireTest, EveryKeyInOrderWithoutIdentity) {
  const Json object = wire::statement(bare_statement(), std::nullopt, golden_directory());
  // Collecting the keys by iteration makes the comparison cover their order as well as their
  // presence; a new or moved key has to be entered here too.
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {
      "document_ref", "content_digest", "disposition", "identity", "profile_id", "variant_id", "acquisition_mode",
      "calibration_strategy", "direction_strategy", "control_scope", "support_status", "rows", "unreadable_rows",
      "controls", "checks", "integrity", "findings", "page_count", "fingerprint_landmarks_missing",
      "fingerprint_candidate_profile_ids", "row_totals", "detected_institution", "document_kind"};
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(object["identity"].is_null());
  EXPECT_EQ(dumps(object["row_totals"]),
            R"({"debit": {"count": "0", "amount": "0.00"}, "credit": {"count": "0", "amount": "0.00"}})");
}

TEST(StatementWireTest, RowTotalsSumTheRowsRead) {
  StatementResult statement = bare_statement();
  // The two debit amounts have different scales: 10.00 + 2.5 gives 12.50, so the sum keeps two
  // decimals. The credit side has no rows and still appears, with a count of 0 and 0.00.
  statement.rows = {row(0, 1, 700.0, "10.00", DIRECTION_DEBIT), row(1, 1, 690.0, "2.5", DIRECTION_DEBIT)};
  EXPECT_EQ(dumps(wire::row_totals(statement)),
            R"({"debit": {"count": "2", "amount": "12.50"}, "credit": {"count": "0", "amount": "0.00"}})");
}

TEST(StatementWireTest, AHandedOverStatementWritesTheSameObjectAndGivesBackItsRows) {
  StatementResult statement = bare_statement();
  statement.rows = {row(0, 1, 700.0, "10.00", DIRECTION_DEBIT), row(1, 1, 690.0, "2.5", DIRECTION_CREDIT)};
  statement.controls = {money_control("page_1.printed_debit_total", "10.00")};
  statement.checks = {{.check_id = "page_controls", .status = "PASS"}};
  // as_const selects the call that leaves the statement untouched. It has to come first, because
  // the moved call below takes the rows' contents away.
  const Json lent = wire::statement(std::as_const(statement), std::nullopt, golden_directory());
  // The totals and the page comparisons are read from the rows, which go one by one.
  const Json handed = wire::statement(std::move(statement), std::nullopt, golden_directory());
  EXPECT_EQ(dumps(handed), dumps(lent));
  EXPECT_EQ(handed["rows"].size(), 2u);
  // The statement's row elements are visited after the move: those still there must have given up
  // their provenance, which shows that the rows were released while being written.
  for (const ParsedRow& gone : statement.rows) EXPECT_EQ(gone.amount.provenance.origin, nullptr);
}

TEST(StatementWireTest, OnlyThePageControlsCheckCarriesPageComparisons) {
  StatementResult statement = bare_statement();
  statement.rows = {row(0, 1, 700.0, "10.00", DIRECTION_DEBIT)};
  statement.controls = {money_control("page_1.printed_debit_total", "10.00")};
  // The page_controls check sits between two others, so a writer that attached the comparisons by
  // position, or to every check, would fail here.
  statement.checks = {{.check_id = "value", .status = "PASS"},
                      {.check_id = "page_controls", .status = "PASS"},
                      {.check_id = "counts", .status = "PASS"}};
  const Json checks = wire::statement(statement, std::nullopt, golden_directory())["checks"];
  EXPECT_EQ(checks[0]["comparisons"], Json::array());
  EXPECT_EQ(checks[2]["comparisons"], Json::array());
  ASSERT_EQ(checks[1]["comparisons"].size(), 1u);
  EXPECT_EQ(checks[1]["comparisons"][0]["control_id"], "page_1.printed_debit_total");
}

TEST(StatementWireTest, FirstDetectFindingNamesTheInstitution) {
  struct Case {
    std::vector<std::optional<std::string>> details;  // one detect finding each
    std::optional<std::string> institution;
  };
  // Two different routes lead to no institution: a finding that says unknown, and a detect finding
  // with no detail at all. In the last case a usable name follows the unknown one and is still not
  // used.
  const Case cases[] = {
      {{"institution=southbank"}, "southbank"},
      {{"institution=unknown"}, std::nullopt},
      {{}, std::nullopt},
      {{std::nullopt}, std::nullopt},
      {{"institution=unknown", "institution=northbank"}, std::nullopt},  // the first decides
  };
  for (const Case& c : cases) {
    StatementResult statement = bare_statement();
    // A finding of another check comes first each time, so the lookup has to select by check_id
    // and cannot simply take the front of the list.
    statement.findings.push_back({.check_id = "value", .reason = "layout_generation_unknown"});
    for (const auto& detail : c.details) {
      statement.findings.push_back({.check_id = "detect", .reason = "reader_not_available", .detail = detail});
    }
    EXPECT_EQ(wire::detected_institution(statement, golden_directory()), c.institution);
  }
}

TEST(StatementWireTest, DocumentKindOnlyForAProfile) {
  int lookups = 0;
  const WireDirectory directory{.reader_doc_kind = [&lookups](const std::optional<std::string>& id) -> std::optional<DocKind> {
    // Counting the calls separates "not asked" from "asked and got nothing", which both end as
    // null in the JSON.
    ++lookups;
    return id == "northbank_visa" ? std::optional<DocKind>(DocKind::kCardStatement) : std::nullopt;
  }};
  StatementResult statement = bare_statement();
  EXPECT_TRUE(wire::statement(statement, std::nullopt, directory)["document_kind"].is_null());
  EXPECT_EQ(lookups, 0);
  statement.profile_id = "northbank_visa";
  EXPECT_EQ(wire::statement(statement, std::nullopt, directory)["document_kind"], "card_statement");
  // A profile id the directory does not know is looked up, and its empty answer is written as null
  // rather than raised as an error.
  statement.profile_id = "nobody";
  EXPECT_TRUE(wire::statement(statement, std::nullopt, directory)["document_kind"].is_null());
}

}  // namespace
}  // namespace cw
