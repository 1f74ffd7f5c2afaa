/*
 * Builds books checks from small bank statements and ledgers, turns them into JSON reports and
 * compares the result. One test holds a crowded check against a golden file; the others spell out
 * a check that did not run, a row with no date and a check that leaves nothing to review. Where
 * dumped text is compared, key order, amount formatting and sentence wording are fixed along with
 * the values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/atomic_file.h"
#include "engine/core/json.h"
#include "engine/ledger/books_check.h"
#include "tests/engine/ledger/books_fixture.h"

namespace cw::books_check {
namespace {

using testing::money;
using testing::row;
using testing::txn;

// One check that fills every bucket on both sides, both balance outcomes not
// agreeing, and a transaction counted outside the period.
BooksCheck every_bucket() {
  // Rows carry an unsigned amount and a direction, ledger entries a signed amount: the 12.00 debit
  // of row 1 is reported as -12.00. Rows 2 and 3 face a single -50.00 entry, row 8 has both A1 and
  // A2 at its amount, and the 100.00 deposit equals T60 plus T40.
  const Statement statement = testing::bank_statement(
      {row(0, "2025-03-03", "9.00", "debit", "SERVICE FEE"), row(1, nullptr, "12.00", "debit", "ATM"),
       row(2, "2025-03-10", "50.00", "debit"), row(3, "2025-03-11", "50.00", "debit"),
       row(4, "2025-03-15", "100.00", "credit", "DEPOSIT"), row(5, "2025-03-20", "45.10", "debit"),
       row(6, "2025-03-22", "30.00", "debit"), row(7, "2025-03-25", "1234.50", "debit", "CHEQUE #000226"),
       row(8, "2025-03-28", "25.00", "debit")},
      money("1000.00"), money("-356.60"));
  // The row prints #000226 and the ledger holds 226, the same number without its leading zeros.
  LedgerTxn cheque = txn("C226", "2025-03-26", "-1234.50");
  cheque.cheque_number = "226";
  LedgerTxn abroad = txn("X1", "2025-03-18", "-20.00");
  abroad.foreign = true;
  abroad.kind = "register";
  const LedgerAccount account = testing::ledger(
      {txn("FEE", "2025-03-03", "-9.00"), txn("T50", "2025-03-10", "-50.00"), txn("T60", "2025-03-14", "60.00"),
       txn("T40", "2025-03-16", "40.00"), txn("T30", "2025-03-27", "-30.00"), abroad, cheque,
       txn("NEXT", "2025-04-05", "-75.00"), txn("A1", "2025-03-28", "-25.00"), txn("A2", "2025-03-29", "-25.00"),
       txn("LOST", "2025-03-29", "-15.00")},
      money("-376.70"), std::nullopt);
  return check_books(statement, account);
}

TEST(BooksReport, MatchesTheGoldenFileByteForByte) {
  const std::string written = dumps(report(every_bucket(), "document_1"), JsonStyle{.indent = 2});
  // The dumped text has no final newline, so one is added to equal the end of the file.
  EXPECT_EQ(written + "\n", read_file(CW_LEDGER_TEST_DIR "/golden/books_report.json"));
  // Two separate builds must give the same text, so nothing that varies from one build to the next
  // may reach the report.
  EXPECT_EQ(dumps(report(every_bucket(), "document_1")), dumps(report(every_bucket(), "document_1")));
}

TEST(BooksReport, ANotRunReport) {
  // A check that did not run keeps the report's full shape, with zero counts and empty lists. The
  // policy's 5 comes out as window_days.
  EXPECT_EQ(dumps(report(not_run(STATEMENT_NOT_RECONCILED, Policy(5, 10)), "document_2.s2")),
            "{\"statement_ref\": \"document_2.s2\", \"status\": \"not_run\", \"reason\": \"statement_not_reconciled\", "
            "\"sentence\": \"The books check runs only on a statement that reconciled to its printed controls.\", "
            "\"window_days\": 5, \"balances\": [], \"counts\": {\"statement\": {\"matched\": 0, \"unmatched\": 0, "
            "\"ambiguous\": 0, \"possible_split_or_aggregate\": 0, \"unsupported_pattern\": 0}, \"ledger\": "
            "{\"matched\": 0, \"unmatched\": 0, \"ambiguous\": 0, \"possible_split_or_aggregate\": 0, "
            "\"unsupported_pattern\": 0}}, \"outside_period\": 0, \"items\": []}");
}

TEST(BooksReport, AnUndatedRowAndNothingToReview) {
  const Json undated = report(every_bucket(), "document_1")["items"][1];
  EXPECT_EQ(dumps(undated),
            "{\"side\": \"statement\", \"ref\": \"row:1\", \"date\": null, \"amount\": \"-12.00\", \"bucket\": "
            "\"unsupported_pattern\", \"reason\": \"row_date_not_read\", \"reason_sentence\": \"This row's date was "
            "not read, so it cannot be matched.\", \"partners\": [], \"evidence\": [], \"kind\": \"\"}");

  // A zero amount on the same day on both sides needs no review, yet each side is still listed as
  // an item.
  const Json clean = report(check_books(testing::bank_statement({row(0, "2025-03-05", "0.00", "credit")}),
                                        testing::ledger({txn("Z", "2025-03-05", "0.00")})),
                            "document_1");
  EXPECT_EQ(clean["status"], "nothing_to_review");
  EXPECT_EQ(clean["reason"], nullptr);
  EXPECT_EQ(clean["sentence"], nullptr);
  EXPECT_EQ(clean["items"].size(), 2u);
  EXPECT_EQ(clean["items"][0]["amount"], "0.00");
  EXPECT_EQ(clean["items"][0]["reason_sentence"], nullptr);
  EXPECT_EQ(dumps(clean["balances"][0]),
            "{\"name\": \"closing\", \"printed\": \"1000.00\", \"ledger\": \"1000.00\", \"status\": \"agrees\", "
            "\"difference\": \"0.00\"}");
}

}  // namespace
}  // namespace cw::books_check
