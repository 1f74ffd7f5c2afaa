/*
 * Checks how a statement's rows and their account codings become a plan: transactions, the request
 * text built from them, and the problems that block posting. Most cases run plan_statement from a
 * table and compare whole lists, so the order of problems counts as much as their content.
 * Transactions and requests are separate results: a row whose amount cannot be written stays among
 * the transactions but yields no request. The later tests cover totals, problem sentences,
 * renaming accounts and journal entries.
 */
#include "engine/quickbooks/plan.h"

#include <gtest/gtest.h>

#include "engine/export/marked.h"
#include "tests/engine/export/statement_fixture.h"

namespace cw::quickbooks {
namespace {

using testing::bank_statement;
using testing::row;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Replaces the fixture's rows and disposition, so a case differs from a passed bank statement only
// in what it hands in.
Statement bank(std::vector<Row> rows, std::string disposition = "PASS") {
  Statement statement = bank_statement("document_1");
  statement.rows = std::move(rows);
  statement.disposition = std::move(disposition);
  return statement;
}

// Goes through bank, so the disposition stays PASS and only the kind differs.
Statement card(std::vector<Row> rows) {
  Statement statement = bank(std::move(rows));
  statement.document_kind = std::string(CARD_STATEMENT);
  return statement;
}

// Joins source and reason in plan order, so a single comparison catches a wrong reason, row or
// position.
std::vector<std::string> reasons(const Plan& plan) {
  std::vector<std::string> out;
  for (const Problem& problem : plan.problems) out.push_back(problem.source + " " + problem.reason);
  return out;
}

const std::vector<Row> kRows = {row(1, "2025-01-03", "STAPLES #123", "40.00", DEBIT),
                                row(2, "2025-01-04", "E-TRANSFER ACME", "250.00", CREDIT)};
// Keyed by row number, not by position: a case that passes kRows[1] alone still finds its coding
// under 2.
const Codes kCodes = {{1, Coding{.account = "Office Supplies", .payee = "Staples"}}, {2, Coding{.account = "Sales"}}};

TEST(PlanTest, StatementPlans) {
  // The disposition stays PASS here, so one default-made finding is by itself enough to refuse and
  // mark.
  Statement chain_marked = bank(kRows);
  chain_marked.chain_findings = {ChainFinding{}};
  Statement unknown_kind = bank(kRows, "FAILED");
  unknown_kind.document_kind = "csv_export";
  // One fault per row after the first: no date, finer than a cent, tax coded, blank account. Row 2
  // also has no coding below, yet only its date is reported. Rows 1 and 3 become transactions, but
  // only row 1 becomes a request.
  Statement everything_wrong = bank({row(1, "2025-01-03", "A", "1.00", DEBIT), row(2, "", "B", "2.00", DEBIT),
                                     row(3, "2025-01-05", "C", "3.001", DEBIT), row(4, "2025-01-06", "D", "4.00", DEBIT),
                                     row(5, "2025-01-07", "E", "5.00", CREDIT)},
                                    "FAILED");
  const Codes everything_codes = {{1, Coding{.account = "Rent"}},
                                  {3, Coding{.account = "Rent"}},
                                  {4, Coding{.account = "Rent", .tax_code = "G"}},
                                  {5, Coding{.account = ""}}};
  struct Case {
    const char* why;
    Statement statement;
    Codes codes;
    std::optional<std::string> account;
    bool override;
    std::optional<std::string> gross;
    std::vector<std::string> problems;
    std::vector<std::string> verbs;
    std::size_t requests;
    bool marked;
  };
  // Problems come in the order statement, rows, missing non-taxable code, then failures from
  // building requests. A blank account or a gross code of only spaces counts as not given. A
  // missing code does not stop the building: the card refund still yields one request, so a filled
  // request list alone does not mean the plan may be posted.
  const Case cases[] = {
      {"clean and complete", bank(kRows), kCodes, "Chequing", false, " E ", {}, {"CheckAdd", "DepositAdd"}, 2, false},
      {"not clean, no override: every row still planned, marked", bank(kRows, "FAILED"), kCodes, "Chequing", false,
       "E", {"document_1 statement_did_not_pass"}, {"CheckAdd", "DepositAdd"}, 2, true},
      {"a chain finding on a passed statement", chain_marked, kCodes, "Chequing", false, "E",
       {"document_1 chain_across_periods_did_not_pass"}, {"CheckAdd", "DepositAdd"}, 2, true},
      {"the override lifts the refusal, not the marker", bank(kRows, "FAILED"), kCodes, "Chequing", true, "E", {},
       {"CheckAdd", "DepositAdd"}, 2, true},
      {"the kind not established returns early, rows unassessed", unknown_kind, {}, std::nullopt, false, "E",
       {"document_1 statement_did_not_pass", "document_1 posting_account_not_mapped",
        "document_1 account_type_not_established"},
       {}, 0, false},
      {"every fault at once, in order", everything_wrong, everything_codes, "", false, "  ",
       {"document_1 statement_did_not_pass", "document_1 posting_account_not_mapped", "document_1#2 row_date_not_read",
        "document_1#4 tax_coded_line_not_posted", "document_1#5 row_not_coded", "document_1 non_taxable_code_not_named",
        "document_1#3 qbxml:an amount finer than a cent is never rounded into a posting"},
       {"CheckAdd", "CheckAdd"}, 1, true},
      {"deposits only need no non-taxable code", bank({kRows[1]}), kCodes, "Chequing", false, std::nullopt, {},
       {"DepositAdd"}, 1, false},
      {"a card needs one for any transaction", card({row(1, "2025-01-03", "REFUND", "5.00", DEBIT)}), kCodes, "Visa",
       false, std::nullopt, {"document_1 non_taxable_code_not_named"}, {"CreditCardCreditAdd"}, 1, false},
      {"no rows: nothing to post", bank({}), {}, "Chequing", false, std::nullopt, {}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Plan plan = plan_statement(c.statement, c.codes, c.account, c.override, c.gross);
    EXPECT_EQ(reasons(plan), c.problems);
    std::vector<std::string> verbs;
    for (const Txn& txn : plan.txns) {
      verbs.push_back(txn.verb);
      EXPECT_EQ(txn.memo.starts_with(MEMO_MARKER), c.marked);
      // The marker has to reach the line as well as the head, so both hold the same memo.
      EXPECT_EQ(txn.lines.at(0).memo, txn.memo);
    }
    EXPECT_EQ(verbs, c.verbs);
    EXPECT_EQ(plan.requests.size(), c.requests);
    // Having no problems is not enough: the case without rows has none and is still not postable.
    EXPECT_EQ(plan.postable(), c.problems.empty() && !c.verbs.empty());
    EXPECT_EQ(plan.override, c.override);
  }
}

TEST(PlanTest, TransactionsCountsAndMovement) {
  const Plan plan = plan_statement(bank({kRows[0], kRows[1], row(3, "2025-01-09", "FEE", "0", DEBIT)}), kCodes,
                                   "Chequing", false, " E ");
  ASSERT_EQ(plan.txns.size(), 2u);  // row 3 is uncoded
  EXPECT_EQ(plan.gross_tax_code, "E");
  EXPECT_EQ(plan.txns[0], (Txn{.verb = "CheckAdd", .when = *make_date(2025, 1, 3), .account = "Chequing",
                               .lines = {Line{"Office Supplies", dec("40.00"), "STAPLES #123", "E"}},
                               .memo = "STAPLES #123", .payee = "Staples", .source = "document_1#1"}));
  EXPECT_EQ(plan.txns[1].lines[0].tax_code, std::nullopt);  // deposits carry no code
  EXPECT_EQ(plan.requests[0], build_txn(plan.txns[0]));

  const Codes three = {{1, {"Rent"}}, {2, {"Sales"}}, {3, {"Rent"}}};
  // Bank debits count as negative: 100.00 - 30.25 - 0.00 = 69.75. The coded zero row still counts
  // as a cheque, hence CheckAdd 2.
  const Plan mixed = plan_statement(bank({row(1, "2025-01-02", "A", "30.25", DEBIT), row(2, "2025-01-03", "B", "100.00", CREDIT),
                                          row(3, "2025-01-04", "C", "0.00", DEBIT)}),
                                    three, "Chequing", false, "E");
  EXPECT_EQ(mixed.counts(), (std::vector<std::pair<std::string, int>>{{"CheckAdd", 2}, {"DepositAdd", 1}}));
  EXPECT_EQ(mixed.movement().plain(), "69.75");
  // On a card the credit rows are charges and lower the movement: 20.00 - 10.00 - 5.50 = 4.50.
  const Plan charges = plan_statement(card({row(1, "2025-01-02", "A", "10.00", CREDIT), row(2, "2025-01-03", "B", "5.50", CREDIT),
                                            row(3, "2025-01-04", "PAYMENT", "20.00", DEBIT)}),
                                      three, "Visa", false, "E");
  EXPECT_EQ(charges.movement().plain(), "4.50");
  EXPECT_EQ(Plan{}.movement().plain(), "0.00");
}

TEST(PlanTest, SentencesComeFromThePlanThenTheSession) {
  EXPECT_EQ(problem_sentence("row_not_coded"), "This row has no confirmed account, so it is not posted.");
  EXPECT_EQ(problem_sentence("overlaps_books:overlap_through_row"),
            "The books already reach into this statement. Nothing is posted until the overlap is settled.");
  // A failure from building has no sentence of its own, so callers must handle nullopt.
  EXPECT_EQ(problem_sentence("qbxml:a journal entry must sum to zero"), std::nullopt);
}

TEST(PlanTest, NamesAndJournals) {
  // Accounts are coded in another case or by number, to be swapped for book names below.
  // Transactions follow row order, not date: row 3 is dated before row 2 but comes after it.
  const Plan plan = plan_statement(bank({kRows[0], row(2, "2025-01-05", "FEE", "1.005", DEBIT),
                                         row(3, "2025-01-04", "E-TRANSFER ACME", "250.00", CREDIT)}),
                                   {{1, {"office supplies"}}, {2, {"5100"}}, {3, {"Sales"}}}, "chequing", false, "E");
  ASSERT_EQ(reasons(plan), (std::vector<std::string>{"document_1#2 qbxml:an amount finer than a cent is never rounded into a posting"}));
  const Plan named = with_names(plan, {{"office supplies", "Office Supplies"}, {"5100", "Office Supplies"},
                                       {"chequing", "Chequing"}});
  EXPECT_EQ(named.txns[0].account, "Chequing");
  EXPECT_EQ(named.txns[0].lines[0].account, "Office Supplies");
  EXPECT_EQ(named.txns[1].lines[0].account, "Office Supplies");
  EXPECT_EQ(named.txns[2].lines[0].account, "Sales");  // not in the mapping: as coded
  EXPECT_EQ(named.txns[0].payee, plan.txns[0].payee);
  EXPECT_EQ(reasons(named), reasons(plan));  // recomputed: the sub-cent row still fails
  // Three transactions but two requests, so after a failure the two lists no longer share indexes.
  EXPECT_EQ(named.requests.size(), 2u);
  EXPECT_EQ(named.gross_tax_code, "E");
  EXPECT_EQ(with_names(plan, {}).requests, plan.requests);

  const Date day = *make_date(2025, 1, 31);
  // The first and third sum to zero; the second holds 10 alone. It stays in journals and in the
  // counts and loses only its request.
  const Plan journals = plan_journals({Journal{day, "P1", {{"Wages", dec("100"), ""}, {"Chequing", dec("-100"), ""}}, "pd7a#1"},
                                       Journal{day, std::nullopt, {{"Wages", dec("10"), ""}}, "pd7a#2"},
                                       Journal{day, std::nullopt, {{"Rent", dec("5"), ""}, {"Chequing", dec("-5"), ""}}, "pd7a#3"}});
  EXPECT_EQ(reasons(journals), (std::vector<std::string>{"pd7a#2 qbxml:a journal entry must sum to zero"}));
  EXPECT_EQ(journals.journals.size(), 3u);
  EXPECT_EQ(journals.requests.size(), 2u);
  EXPECT_EQ(journals.counts(), (std::vector<std::pair<std::string, int>>{{"JournalEntryAdd", 3}}));
  EXPECT_FALSE(journals.override);
  EXPECT_FALSE(plan_journals({}).postable());
}

}  // namespace
}  // namespace cw::quickbooks
