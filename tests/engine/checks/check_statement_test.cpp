/*
 * Judges whole statements through check_statement() and compares the disposition, the findings and
 * their order. Most tests take one statement that adds up, built by sheet_of(), spoil a single
 * thing, and run it through judge(). The printed controls stay fixed while rows vary, so a changed
 * row disagrees with what is printed. Findings are compared as exact lists in several tests, which
 * makes their order part of what is promised.
 */
#include "engine/checks/check_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "tests/engine/checks/statement_sheet.h"

namespace cw {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

// The judgements here all run under this one context, so two results that are compared whole
// cannot differ because of it.
const RunContext kRun(Bytes{7, 7, 7, 7});
const std::set<ControlId> kAllRequired = {ControlId::kOpeningBalance,      ControlId::kClosingBalance,     ControlId::kTotalDebits,
                                            ControlId::kTotalCredits, ControlId::kDebitCount, ControlId::kCreditCount};

// Figures are kept as text because they are printed on the sheet as well as parsed. The flag is
// true for a debit and false for a credit.
struct RowSpec {
  Date date;
  bool debit;
  std::string amount;
  std::string balance;
};

// Opening 1000.00, credits 250.00 and 100.00, a debit of 75.50, closing 1274.50.
std::vector<RowSpec> passing_rows() {
  // Each balance follows from the one before: 1000.00 + 250.00 = 1250.00, + 100.00 = 1350.00, -
  // 75.50 = 1274.50. A test that changes an amount without its balance breaks this chain.
  return {{ymd(2026, 1, 3), false, "250.00", "1250.00"},
          {ymd(2026, 1, 4), false, "100.00", "1350.00"},
          {ymd(2026, 1, 5), true, "75.50", "1274.50"}};
}

// The counts and totals are those of passing_rows() whatever rows are given; only the closing
// balance can be chosen. Controls keep the order in which they are added, and other tests rely on
// the opening balance being the first.
StatementSheet sheet_of(const std::vector<RowSpec>& rows, const std::string& closing = "1274.50") {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
  sheet.add_control("opening_balance", "1000.00");
  for (const RowSpec& spec : rows) sheet.add_row(iso(spec.date), spec.date, spec.debit, spec.amount, spec.balance);
  sheet.add_control("closing_balance", closing);
  sheet.add_count("printed_debit_count", 1);
  sheet.add_count("printed_credit_count", 2);
  sheet.add_control("printed_debit_total", "75.50");
  sheet.add_control("printed_credit_total", "350.00");
  return sheet;
}

// The statement is lent, not moved, so a test can alter the same sheet and judge it again. By
// default all six controls are required.
StatementResult judge(StatementSheet& sheet, const Reader& reader = test_reader({.required = kAllRequired})) {
  return check_statement(sheet.statement(), reader, sheet.document(), kRun, "document_1");
}

TEST(CheckStatement, PassingStatementAndItsResultFields) {
  StatementSheet sheet = sheet_of(passing_rows());
  const StatementResult result = judge(sheet);
  EXPECT_EQ(result.disposition, "PASS");
  // The streamed message is evaluated only when the expectation fails, so element 0 is not read
  // from an empty list.
  EXPECT_TRUE(result.findings.empty()) << result.finding_texts()[0];
  EXPECT_EQ(result.document_ref, "document_1");
  EXPECT_EQ(result.content_digest, std::string(64, 'a'));
  EXPECT_EQ(result.profile_id, "test-bank-statement-g1");
  EXPECT_EQ(result.variant_id, "test-bank-statement-g1.text_layer");
  EXPECT_EQ(result.acquisition_mode, "text_layer");
  EXPECT_EQ(result.calibration_strategy, "reader");
  EXPECT_EQ(result.direction_strategy, "column");
  EXPECT_EQ(result.control_scope, "statement");
  EXPECT_EQ(result.support_status, "SUPPORTED");
  EXPECT_EQ(result.page_count, 1);
  ASSERT_EQ(result.rows.size(), 3u);
  EXPECT_EQ(result.rows[2].row_index, 2);
  ASSERT_EQ(result.controls.size(), 6u);
  EXPECT_EQ(result.controls[0].control_id, "opening_balance");
  EXPECT_EQ(result.checks.size(), 6u);
  EXPECT_EQ(result.integrity.checks.size(), 6u);
  ASSERT_TRUE(result.identity.has_value());
  // These balances are worked out from the opening balance and the amounts, and here they equal
  // the printed ones.
  std::vector<std::string> balances;
  for (const Decimal& balance : result.balance_from_rows) balances.push_back(balance.to_string());
  EXPECT_EQ(balances, (std::vector<std::string>{"1250.00", "1350.00", "1274.50"}));
}

TEST(CheckStatement, PageScopeForALayoutWithBoxes) {
  StatementSheet sheet = sheet_of(passing_rows());
  EXPECT_EQ(judge(sheet, test_reader({.page_controls = true})).control_scope, "page");
}

// Without printed controls there is nothing to compare with, and each of the six checks says so
// itself instead of passing or being left out. Taking the institution away as well turns FAILED
// into UNIDENTIFIED, since a missing identity outranks failed checks.
TEST(CheckStatement, NoPrintedControlsGivesSixFindings) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), false, "250.00");
  const StatementResult result = judge(sheet);
  EXPECT_EQ(result.disposition, "FAILED");
  EXPECT_EQ(result.finding_texts(),
            (std::vector<std::string>{"value:no_printed_controls", "counts:no_printed_controls",
                                      "control_check:printed_debit_total:no_printed_controls",
                                      "control_check:printed_credit_total:no_printed_controls",
                                      "running_balance:no_printed_controls", "page_controls:no_printed_controls"}));
  for (const Finding& finding : result.findings) EXPECT_EQ(finding.detail, std::nullopt);

  sheet.statement().identity.institution = std::nullopt;
  EXPECT_EQ(judge(sheet).disposition, "UNIDENTIFIED");
}

TEST(CheckStatement, MissingControlFindingNamesTheControl) {
  StatementSheet sheet = sheet_of(passing_rows());
  // The first control is the opening balance, because sheet_of() adds it before the others.
  sheet.statement().controls.erase(sheet.statement().controls.begin());
  const StatementResult result = judge(sheet);
  EXPECT_EQ(result.disposition, "FAILED");
  ASSERT_FALSE(result.findings.empty());
  EXPECT_EQ(result.findings[0],
            (Finding{.check_id = "value", .reason = "required_control_missing", .detail = "opening_balance"}));
}

// Only the printed closing is wrong. The rows still agree with their own balances, counts and
// totals, so a single finding is expected: the rows lead to 1274.50 against a printed 1275.50. The
// other checks still run and report PASS.
TEST(CheckStatement, ClosingOffByADollarFailsAndReportsEveryCheck) {
  StatementSheet sheet = sheet_of(passing_rows(), "1275.50");
  const StatementResult result = judge(sheet);
  EXPECT_EQ(result.disposition, "FAILED");
  EXPECT_EQ(result.check("value")->status, "FAIL");
  EXPECT_EQ(result.check("counts")->status, "PASS");
  EXPECT_EQ(result.check("running_balance")->status, "PASS");
  EXPECT_EQ(result.finding_texts(), (std::vector<std::string>{"value:value_disagrees_with_printed_closing"}));
}

// A statement handed over is judged exactly as one lent, rows in their order; only
// its rows are given back.
TEST(CheckStatement, HandedOverStatementIsJudgedTheSame) {
  for (const std::string closing : {"1274.50", "1275.50"}) {
    StatementSheet sheet = sheet_of(passing_rows(), closing);
    const Reader reader = test_reader({.required = kAllRequired});
    const StatementResult lent = judge(sheet, reader);
    // A copy is handed over, so the sheet's own statement stays whole for the comparisons below.
    ParsedStatement handed = sheet.statement();
    const StatementResult judged = check_statement(std::move(handed), reader, sheet.document(), kRun, "document_1");
    EXPECT_EQ(judged, lent) << closing;
    ASSERT_EQ(judged.rows.size(), 3u);
    EXPECT_EQ(judged.rows[2].row_index, 2);
    EXPECT_EQ(judged.rows[2].amount.value.to_string(), "75.50");
    // Reading handed after the move is deliberate: std::move is only a cast, so what it holds now
    // is what check_statement() left in it.
    EXPECT_TRUE(handed.rows.empty());
    EXPECT_EQ(handed.pages, sheet.statement().pages);
    EXPECT_EQ(handed.controls, sheet.statement().controls);
  }
}

TEST(CheckStatement, ReadFindingsComeLastAndFailTheStatement) {
  StatementSheet sheet = sheet_of(passing_rows());
  // The page and the detail are joined by a semicolon, as in "page=3;column=amount", and a missing
  // part leaves no separator behind. An empty detail is treated as no detail. The figures add up,
  // so these findings alone cause the failure.
  sheet.statement().read_findings = {{.reason = "row_unreadable", .page = 3, .detail = "column=amount"},
                                     {.reason = "page_missing", .page = 3},
                                     {.reason = "header_missing", .detail = "table=1"},
                                     {.reason = "bare"},
                                     {.reason = "empty_detail", .detail = ""}};
  const StatementResult result = judge(sheet);
  EXPECT_EQ(result.disposition, "FAILED");
  EXPECT_EQ(result.findings, (std::vector<Finding>{
                                 {.check_id = "read", .reason = "row_unreadable", .detail = "page=3;column=amount"},
                                 {.check_id = "read", .reason = "page_missing", .detail = "page=3"},
                                 {.check_id = "read", .reason = "header_missing", .detail = "table=1"},
                                 {.check_id = "read", .reason = "bare", .detail = std::nullopt},
                                 {.check_id = "read", .reason = "empty_detail", .detail = std::nullopt},
                             }));
}

TEST(CheckStatement, UnidentifiedOverridesEverything) {
  StatementSheet passing = sheet_of(passing_rows());
  passing.statement().identity.currency = std::nullopt;
  const StatementResult unidentified = judge(passing);
  EXPECT_EQ(unidentified.disposition, "UNIDENTIFIED");
  EXPECT_FALSE(unidentified.identity.has_value());
  EXPECT_EQ(unidentified.findings,
            (std::vector<Finding>{
                {.check_id = "identity", .reason = "identity_not_established", .detail = "missing=currency"}}));

  // The assertion supplies a currency the statement does not print.
  const StatementResult asserted =
      check_statement(passing.statement(), test_reader(), passing.document(), kRun, "document_1", "CAD");
  EXPECT_EQ(asserted.disposition, "PASS");
}

// The last row is dated the day after the period end.
StatementSheet tail_sheet(const std::string& closing) {
  std::vector<RowSpec> rows = passing_rows();
  rows.back().date = ymd(2026, 2, 1);
  return sheet_of(rows, closing);
}

// A row dated one day after the period is let in only if the rest holds. When admitted, the
// statement passes and still carries a finding that names row 2. When the closing is wrong or the
// reader contract is broken, the same row is reported as outside the period, and the statement
// does not pass.
TEST(CheckStatement, TailRowAdmittedOnlyWhenValueAndContractHold) {
  const Reader tail_reader = test_reader({.tail_days = 1});
  StatementSheet admitted = tail_sheet("1274.50");
  const StatementResult passing = judge(admitted, tail_reader);
  EXPECT_EQ(passing.disposition, "PASS");
  EXPECT_EQ(passing.integrity.check("integrity.dates_in_period")->detail, "row_dated_after_period=1");
  EXPECT_EQ(passing.findings,
            (std::vector<Finding>{
                {.check_id = "integrity.dates_in_period", .reason = "row_dated_after_period", .detail = "row=2"}}));

  StatementSheet value_fails = tail_sheet("1275.50");
  const StatementResult failing = judge(value_fails, tail_reader);
  EXPECT_EQ(failing.integrity.check("integrity.dates_in_period")->detail, "rows=1");
  EXPECT_EQ(failing.finding_texts(), (std::vector<std::string>{"value:value_disagrees_with_printed_closing",
                                                               "integrity.dates_in_period:row_date_outside_period"}));

  StatementSheet contract_broken = tail_sheet("1274.50");
  // The figures still lead to 1274.50, so the value check holds and the broken contract is what
  // withdraws the tail.
  contract_broken.statement().transaction_pages.push_back(5);
  contract_broken.statement().read_findings.push_back({.reason = "page_unreadable", .page = 5});
  const StatementResult broken = judge(contract_broken, tail_reader);
  EXPECT_EQ(broken.disposition, "FAILED");
  // The report kept is the one built again without the tail.
  EXPECT_EQ(broken.integrity.check("integrity.dates_in_period")->detail, "rows=1");
  EXPECT_EQ(broken.finding_texts(),
            (std::vector<std::string>{"integrity.reader_contract:reader_contract_violated",
                                      "integrity.dates_in_period:row_date_outside_period", "read:page_unreadable"}));
}

TEST(CheckStatement, TailFindingsComeBeforeReadFindings) {
  StatementSheet sheet = tail_sheet("1274.50");
  // An unrelated read finding does not withdraw the admitted tail: the row is still reported as
  // dated after the period, not outside it.
  sheet.statement().read_findings.push_back({.reason = "note"});
  EXPECT_EQ(judge(sheet, test_reader({.tail_days = 1})).finding_texts(),
            (std::vector<std::string>{"integrity.dates_in_period:row_dated_after_period", "read:note"}));
}

// The figures add up and the reader allows a tail, so the date alone decides: 2 February is two
// days past the end, and the tail is one day.
TEST(CheckStatement, RowTwoDaysLateIsNeverAdmitted) {
  std::vector<RowSpec> rows = passing_rows();
  rows.back().date = ymd(2026, 2, 2);
  StatementSheet sheet = sheet_of(rows);
  const StatementResult result = judge(sheet, test_reader({.tail_days = 1}));
  EXPECT_EQ(result.disposition, "FAILED");
  EXPECT_EQ(result.integrity.check("integrity.dates_in_period")->detail, "rows=1");
}

TEST(CheckStatement, TailOutOfRangeLeavesTheStatement) {
  StatementSheet sheet = sheet_of(passing_rows());
  // A tail of two days is an error for the caller, not a finding on the statement. ADD_FAILURE
  // marks the test as failed if nothing is thrown.
  try {
    judge(sheet, test_reader({.tail_days = 2}));
    ADD_FAILURE() << "no error";
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "period_tail_days out of range");
  }
}

// Four separate changes give one finding of each kind: the missing product, the closing off by a
// dollar, the loose figure 9.99 that no field uses, and the reader's note. They are made in a
// different order from the findings, which shows that the list has an order of its own.
TEST(CheckStatement, FindingOrderIdentityControlIntegrityRead) {
  StatementSheet sheet = sheet_of(passing_rows(), "1275.50");
  sheet.statement().identity.product = std::nullopt;
  sheet.line_word("9.99", 1);
  sheet.statement().read_findings.push_back({.reason = "note"});
  EXPECT_EQ(judge(sheet).finding_texts(),
            (std::vector<std::string>{"identity:identity_not_established", "value:value_disagrees_with_printed_closing",
                                      "integrity.coverage:unaccounted_money_words", "read:note"}));
}

enum class Mutation { kAmount, kBalance, kDrop, kDuplicate, kSwapDirection };

struct MutationCase {
  const char* why;
  Mutation mutation;
};

constexpr MutationCase kMutations[] = {
    {"an amount one cent higher", Mutation::kAmount},
    {"a printed balance one cent higher", Mutation::kBalance},
    {"a dropped row", Mutation::kDrop},
    {"a duplicated row", Mutation::kDuplicate},
    {"a swapped direction", Mutation::kSwapDirection},
};

// Adding in Decimal keeps the cents exact and the printed form intact: "75.50" becomes "75.51".
std::string plus_one_cent(const std::string& printed) {
  return (Decimal::from_text(printed) + Decimal::from_text("0.01")).to_string();
}

// Five changes at three rows make fifteen statements, each judged by two readers. Each change
// leaves the printed controls alone. Swapping the first row, for example, takes 250.00 away
// instead of adding it and ends at 774.50 against a printed 1274.50. A changed balance leaves
// amounts, counts and totals as they were, so the printed balances have to give it away.
TEST(CheckStatement, NoOneCentChangeOfAPassingStatementPasses) {
  for (const MutationCase& entry : kMutations) {
    for (std::size_t target = 0; target < passing_rows().size(); ++target) {
      SCOPED_TRACE(std::string(entry.why) + " at row " + std::to_string(target));
      std::vector<RowSpec> rows = passing_rows();
      switch (entry.mutation) {
        case Mutation::kAmount:
          rows[target].amount = plus_one_cent(rows[target].amount);
          break;
        case Mutation::kBalance:
          rows[target].balance = plus_one_cent(rows[target].balance);
          break;
        case Mutation::kDrop:
          rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(target));
          break;
        case Mutation::kDuplicate:
          // The inserted value is an element of the same vector, which vector::insert must handle
          // even when it reallocates.
          rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(target), rows[target]);
          break;
        case Mutation::kSwapDirection:
          rows[target].debit = !rows[target].debit;
          break;
      }
      StatementSheet sheet = sheet_of(rows);
      EXPECT_NE(judge(sheet).disposition, "PASS");
      EXPECT_NE(judge(sheet, test_reader()).disposition, "PASS");
    }
  }
}

// This differs from the duplicated row above, where the sheet prints the row again with words of
// its own. Here both rows point to the same words, and the injectivity check must catch that.
TEST(CheckStatement, ReadingTheSameRowTwiceIsNeverPass) {
  // The reader reports one printed row twice: the same words feed two figures.
  StatementSheet sheet = sheet_of(passing_rows());
  sheet.statement().rows.push_back(sheet.statement().rows.back());
  const StatementResult result = judge(sheet);
  EXPECT_EQ(result.disposition, "FAILED");
  EXPECT_EQ(result.integrity.check("integrity.injectivity")->status, "FAIL");
}

}  // namespace
}  // namespace cw
