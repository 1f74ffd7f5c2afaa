/*
 * Runs check_books over one table of statement and ledger pairs and compares the outcome as text.
 * Each case holds its inputs and the expected status, item lines and count of transactions outside
 * the period; describe() turns the result's items into the same line format, so a mismatch shows
 * the whole list at once. The inputs come from the fixture builders, with small edits made on
 * copies. No policy is passed, so the dates in the table are chosen around the default window of 3
 * days and margin of 10. A second test runs the table again to check that results repeat.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ledger/books_check.h"
#include "tests/engine/ledger/books_fixture.h"

namespace cw::books_check {
namespace {

using testing::bank_statement;
using testing::ledger;
using testing::money;
using testing::row;
using testing::txn;

// "side ref date amount bucket[/reason] [partners] {evidence|...} kind", one line per item.
std::string describe(const BooksCheck& result) {
  // Items are written in the order the result holds them, so the expected text pins the order as
  // well as the content. In the case with four rows the ledger gives T9, T2, T1 and the lines come
  // out as T1, T2, T9: by date, then by id.
  std::string text;
  for (const Item& item : result.items) {
    // An item without a date prints "-" in its place, so an undated row still has the same number
    // of columns.
    text += std::string(side_name(item.side)) + " " + item.ref + " " + (item.when ? iso(*item.when) : "-") + " " +
            item.amount.plain() + " " + std::string(bucket_name(item.bucket));
    if (item.reason) text += "/" + std::string(reason_code(*item.reason));
    std::string partners;
    // The brackets are printed even when there are no partners, while the evidence braces further
    // down appear only when there is a note. An unmatched item thus ends in "[]".
    for (const std::string& partner : item.partners) partners += (partners.empty() ? "" : ",") + partner;
    text += " [" + partners + "]";
    std::string evidence;
    for (const std::string& note : item.evidence) evidence += (evidence.empty() ? "" : "|") + note;
    if (!evidence.empty()) text += " {" + evidence + "}";
    text += "\n";
  }
  return text;
}

// Takes the transaction by value and returns the changed copy, so it can wrap a txn() call inside
// the table. A cheque number on both sides outranks a nearer date: in the case with cheque 77,
// row:1 is one day away and still gets K, while row:0 of the same day stays unmatched.
LedgerTxn with_cheque(LedgerTxn entry, const char* number) {
  entry.cheque_number = number;
  return entry;
}
// Marks a transaction as being in another currency, which keeps it out of matching. X1 has the
// date and amount of row:0 and is still listed as unsupported, with T1 taking the row. X2, dated
// 2025-04-02, lies outside the period and is neither listed nor counted.
LedgerTxn foreign(LedgerTxn entry) {
  entry.foreign = true;
  return entry;
}

// One line of the table. The last three fields have defaults that fit a refused check: no items,
// nothing counted outside the period and no paired accounts. A refusal case can stop after its
// status and still asserts that the result lists no items.
struct Case {
  const char* why;
  Statement statement;
  LedgerAccount account;
  // The status name, followed by "/" and the reason code when the check was refused. Matched items
  // alone do not give nothing_to_review: when the opening balance was not read, the status is
  // items_to_review although the one pair matches.
  std::string expected_status;
  std::string expected_items = {};
  // Ledger transactions outside the period that found no partner are counted here instead of
  // listed. T1 of 2025-04-05 is 11 days from the row of 2025-03-25 and gives 1. T1 of 2025-04-02
  // matches the row of 2025-03-31, so it is listed and the count stays 0.
  std::int64_t expected_outside = 0;
  // Statements of the holder's other accounts, each under its ledger account id. A counter_account
  // on a transaction adds no evidence unless its account is in this list.
  std::vector<Paired> paired = {};
};

// The day limits, from a row dated 2025-03-05: a transaction of 2025-03-08 is 3 days away and
// matches; 2025-03-09 is 4 days away and becomes posted_beyond_window with the partner named;
// 2025-03-16 is 11 days away, past the margin of 10, and both sides are unmatched. The amount must
// agree in sign too: -50.00 and 50.00 on the same day do not pair.
std::vector<Case> cases() {
  // The base pair for many cases. A bank debit counts as -50.00, which is how the ledger writes
  // it, and both builders default to balances of 1000.00, so without an edit the check ends in
  // nothing_to_review.
  const Statement plain = bank_statement({row(0, "2025-03-05", "50.00", "debit")});
  const LedgerAccount matching_ledger = ledger({txn("T1", "2025-03-05", "-50.00")});
  // Applies one edit to a copy and returns it, so the shared base values stay as they are for the
  // cases that follow. The type of the second parameter is taken from the first, which lets a
  // plain lambda convert to the std::function.
  const auto changed = [](auto value, const std::function<void(decltype(value)&)>& change) {
    change(value);
    return value;
  };
  // Evidence stands on the statement's line only; the ledger's line names its partner and nothing
  // more. Cases whose edits must not change the match reuse this text.
  const std::string one_match =
      "statement row:0 2025-03-05 -50.00 matched [T1] {same amount, 0 day(s) apart}\n"
      "ledger T1 2025-03-05 -50.00 matched [row:0]\n";
  // The other side of a transfer: 500.00 coming in on 2025-03-06. It backs T2, whose counter
  // account is SAV, so T2 wins the row of 2025-03-05 at one day's distance over T1 of the same
  // day.
  Statement savings = bank_statement({row(0, "2025-03-06", "500.00", "credit")});
  // The case with four rows shows how pairs move while rows are placed. Each row lists T9 (1 day
  // away), then T1 and T2 (2 days). row:0 takes T9; row:1 wants it, so row:0 moves to T1; row:2
  // wants T9, row:1 moves to T1 and row:0 to T2. That leaves T1 with row:1, T2 with row:0 and T9
  // with row:2. row:3 finds no way in, and since any of the four could be the one left over, all
  // are ambiguous. A change to the candidate order changes these expected pairs.
  return {
      // The refusals, first failing test only.
      {"not reconciled and no period: the first reason only",
       changed(plain,
               [](Statement& s) {
                 // Two refusals apply at once. The reconciliation test comes before the period
                 // test, so only statement_not_reconciled is reported.
                 s.disposition = "FAIL";
                 s.period_start = std::nullopt;
               }),
       matching_ledger, "not_run/statement_not_reconciled"},
      {"a chain finding marks the statement",
       changed(plain,
               [](Statement& s) { s.chain_findings = {ChainFinding{.status = "FAIL", .reason = "period_gap"}}; }),
       matching_ledger, "not_run/statement_not_reconciled"},
      {"no period end", changed(plain, [](Statement& s) { s.period_end = std::nullopt; }), matching_ledger,
       "not_run/statement_period_not_read"},
      {"no account type", changed(plain, [](Statement& s) { s.document_kind = std::nullopt; }), matching_ledger,
       "not_run/account_type_not_established"},
      {"incomplete and in another currency: completeness first", plain,
       changed(matching_ledger,
               [](LedgerAccount& l) {
                 // Both edits would refuse the check on their own. An incomplete read is reported
                 // ahead of the currency.
                 l.complete = false;
                 l.currency = "USD";
               }),
       "not_run/ledger_read_incomplete"},
      {"CAD against USD", plain, changed(matching_ledger, [](LedgerAccount& l) { l.currency = "USD"; }),
       "not_run/ledger_account_currency_differs"},
      {"the same code in another case", plain, changed(matching_ledger, [](LedgerAccount& l) { l.currency = "cad"; }),
       "not_run/ledger_account_currency_differs"},
      {"an empty ledger currency is not compared", changed(plain, [](Statement& s) { s.currency = "USD"; }),
       changed(matching_ledger, [](LedgerAccount& l) { l.currency = ""; }), "nothing_to_review", one_match},
      {"read from one day too late", plain,
       changed(matching_ledger, [](LedgerAccount& l) { l.read_from = testing::day("2025-02-20"); }),
       "not_run/ledger_read_range_too_short"},
      {"read to one day too early", plain,
       changed(matching_ledger, [](LedgerAccount& l) { l.read_to = testing::day("2025-04-09"); }),
       "not_run/ledger_read_range_too_short"},
      {"read for exactly the margins; balances agree", plain, matching_ledger, "nothing_to_review", one_match},

      // Ids made unique within the check.
      {"ids A, A, A", bank_statement({}),
       ledger({txn("A", "2025-03-02", "1.00"), txn("A", "2025-03-03", "2.00"), txn("A", "2025-03-04", "3.00")}),
       "items_to_review",
       "ledger A 2025-03-02 1.00 unmatched []\nledger A#2 2025-03-03 2.00 unmatched []\n"
       "ledger A#3 2025-03-04 3.00 unmatched []\n"},
      {"ids A, A#2, A", bank_statement({}),
       ledger({txn("A", "2025-03-02", "1.00"), txn("A#2", "2025-03-03", "2.00"), txn("A", "2025-03-04", "3.00")}),
       "items_to_review",
       "ledger A 2025-03-02 1.00 unmatched []\nledger A#2 2025-03-03 2.00 unmatched []\n"
       "ledger A#3 2025-03-04 3.00 unmatched []\n"},
      {"ids A, A, A#2", bank_statement({}),
       ledger({txn("A", "2025-03-02", "1.00"), txn("A", "2025-03-03", "2.00"), txn("A#2", "2025-03-04", "3.00")}),
       "items_to_review",
       "ledger A 2025-03-02 1.00 unmatched []\nledger A#2 2025-03-03 2.00 unmatched []\n"
       "ledger A#2#2 2025-03-04 3.00 unmatched []\n"},

      // The window and the margin.
      {"exactly window_days apart", plain, ledger({txn("T1", "2025-03-08", "-50.00")}), "nothing_to_review",
       "statement row:0 2025-03-05 -50.00 matched [T1] {same amount, 3 day(s) apart}\n"
       "ledger T1 2025-03-08 -50.00 matched [row:0]\n"},
      {"one day more: posted beyond the window", plain, ledger({txn("T1", "2025-03-09", "-50.00")}), "items_to_review",
       "statement row:0 2025-03-05 -50.00 unsupported_pattern/posted_beyond_window [T1]\n"
       "ledger T1 2025-03-09 -50.00 unsupported_pattern/posted_beyond_window [row:0]\n"},
      {"beyond delay_days: both unmatched", plain, ledger({txn("T1", "2025-03-16", "-50.00")}), "items_to_review",
       "statement row:0 2025-03-05 -50.00 unmatched []\nledger T1 2025-03-16 -50.00 unmatched []\n"},
      {"beyond delay_days and outside the period: counted only",
       bank_statement({row(0, "2025-03-25", "50.00", "debit")}), ledger({txn("T1", "2025-04-05", "-50.00")}),
       "items_to_review", "statement row:0 2025-03-25 -50.00 unmatched []\n", 1},
      {"outside the period but matched: listed", bank_statement({row(0, "2025-03-31", "50.00", "debit")}),
       ledger({txn("T1", "2025-04-02", "-50.00")}), "nothing_to_review",
       "statement row:0 2025-03-31 -50.00 matched [T1] {same amount, 2 day(s) apart}\n"
       "ledger T1 2025-04-02 -50.00 matched [row:0]\n"},
      {"the same figure in the other direction", plain, ledger({txn("T1", "2025-03-05", "50.00")}), "items_to_review",
       "statement row:0 2025-03-05 -50.00 unmatched []\nledger T1 2025-03-05 50.00 unmatched []\n"},

      // One to one.
      // Kuhn's order: the second fee's search moves the first on to its second candidate.
      {"two fees against two fees: interchangeable",
       bank_statement({row(0, "2025-03-05", "9.00", "debit", "FEE"), row(1, "2025-03-05", "9.00", "debit", "FEE")}),
       ledger({txn("F1", "2025-03-05", "-9.00"), txn("F2", "2025-03-05", "-9.00")}), "nothing_to_review",
       "statement row:0 2025-03-05 -9.00 matched [F2] {same amount, 0 day(s) apart|interchangeable with 1 other(s) of "
       "this amount}\n"
       "statement row:1 2025-03-05 -9.00 matched [F1] {same amount, 0 day(s) apart|interchangeable with 1 other(s) of "
       "this amount}\n"
       "ledger F1 2025-03-05 -9.00 matched [row:1]\nledger F2 2025-03-05 -9.00 matched [row:0]\n"},
      {"two rows of 50.00 and one transaction",
       bank_statement({row(0, "2025-03-05", "50.00", "debit"), row(1, "2025-03-06", "50.00", "debit")}),
       ledger({txn("T1", "2025-03-05", "-50.00")}), "items_to_review",
       "statement row:0 2025-03-05 -50.00 ambiguous [T1]\nstatement row:1 2025-03-06 -50.00 ambiguous [T1]\n"
       "ledger T1 2025-03-05 -50.00 matched [row:0]\n"},
      {"four rows, three transactions: candidates by gap, then date, then id",
       bank_statement({row(0, "2025-03-05", "50.00", "debit"), row(1, "2025-03-05", "50.00", "debit"),
                       row(2, "2025-03-05", "50.00", "debit"), row(3, "2025-03-05", "50.00", "debit")}),
       ledger(
           {txn("T9", "2025-03-06", "-50.00"), txn("T2", "2025-03-03", "-50.00"), txn("T1", "2025-03-03", "-50.00")}),
       "items_to_review",
       "statement row:0 2025-03-05 -50.00 ambiguous [T9,T1,T2]\nstatement row:1 2025-03-05 -50.00 ambiguous "
       "[T9,T1,T2]\nstatement row:2 2025-03-05 -50.00 ambiguous [T9,T1,T2]\nstatement row:3 2025-03-05 -50.00 "
       "ambiguous [T9,T1,T2]\nledger T1 2025-03-03 -50.00 matched [row:1]\nledger T2 2025-03-03 -50.00 matched "
       "[row:0]\nledger T9 2025-03-06 -50.00 matched [row:2]\n"},

      // Cheque numbers.
      {"a printed cheque 123 against 123, none and 124",
       bank_statement({row(0, "2025-03-05", "80.00", "debit", "CHQ 123")}),
       ledger({with_cheque(txn("C1", "2025-03-05", "-80.00"), "123"), txn("C2", "2025-03-05", "-80.00"),
               with_cheque(txn("C3", "2025-03-05", "-80.00"), "124")}),
       "items_to_review",
       "statement row:0 2025-03-05 -80.00 matched [C1] {same amount, 0 day(s) apart|cheque 123 on both}\n"
       "ledger C1 2025-03-05 -80.00 matched [row:0]\nledger C2 2025-03-05 -80.00 unmatched []\n"
       "ledger C3 2025-03-05 -80.00 unmatched []\n"},
      {"the ledger's cheque 77 goes to the row that prints it",
       bank_statement({row(0, "2025-03-05", "77.00", "debit", "BILL PAYMENT"),
                       row(1, "2025-03-06", "77.00", "debit", "CHEQUE 77")}),
       ledger({with_cheque(txn("K", "2025-03-05", "-77.00"), "77")}), "items_to_review",
       "statement row:0 2025-03-05 -77.00 unmatched []\n"
       "statement row:1 2025-03-06 -77.00 matched [K] {same amount, 1 day(s) apart|cheque 77 on both}\n"
       "ledger K 2025-03-05 -77.00 matched [row:1]\n"},

      // What takes no part.
      {"another currency: listed in the period, dropped outside it", plain,
       ledger({txn("T1", "2025-03-05", "-50.00"), foreign(txn("X1", "2025-03-05", "-50.00")),
               foreign(txn("X2", "2025-04-02", "-9.00"))}),
       "items_to_review",
       "statement row:0 2025-03-05 -50.00 matched [T1] {same amount, 0 day(s) apart}\n"
       "ledger T1 2025-03-05 -50.00 matched [row:0]\n"
       "ledger X1 2025-03-05 -50.00 unsupported_pattern/foreign_currency []\n"},
      {"an undated row", bank_statement({row(0, nullptr, "50.00", "debit"), row(1, "2025-03-05", "50.00", "debit")}),
       matching_ledger, "items_to_review",
       "statement row:0 - -50.00 unsupported_pattern/row_date_not_read []\n"
       "statement row:1 2025-03-05 -50.00 matched [T1] {same amount, 0 day(s) apart}\n"
       "ledger T1 2025-03-05 -50.00 matched [row:1]\n"},

      // Splits and aggregates.
      {"a deposit of 100.00 against 60.00 and 40.00", bank_statement({row(0, "2025-03-10", "100.00", "credit")}),
       ledger({txn("T60", "2025-03-09", "60.00"), txn("T40", "2025-03-12", "40.00")}), "items_to_review",
       "statement row:0 2025-03-10 100.00 possible_split_or_aggregate [T40,T60]\n"
       "ledger T60 2025-03-09 60.00 possible_split_or_aggregate [row:0]\n"
       "ledger T40 2025-03-12 40.00 possible_split_or_aggregate [row:0]\n"},
      {"partners sorted as text: row:10 before row:2",
       bank_statement({row(2, "2025-03-10", "60.00", "debit"), row(10, "2025-03-11", "40.00", "debit")}),
       ledger({txn("T", "2025-03-10", "-100.00")}), "items_to_review",
       "statement row:2 2025-03-10 -60.00 possible_split_or_aggregate [T]\n"
       "statement row:10 2025-03-11 -40.00 possible_split_or_aggregate [T]\n"
       "ledger T 2025-03-10 -100.00 possible_split_or_aggregate [row:10,row:2]\n"},
      {"thirteen candidates are not searched", bank_statement({row(0, "2025-03-10", "130.00", "credit")}),
       [] {
         // Thirteen entries are one more than the default split_max_candidates of 12. The ids run
         // from P10 to P22, two digits throughout, so sorting them as text keeps the order in
         // which they were made.
         std::vector<LedgerTxn> tens;
         for (int index = 0; index < 13; ++index) {
           tens.push_back(txn(("P" + std::to_string(index + 10)).c_str(), "2025-03-10", "10.00"));
         }
         return ledger(tens);
       }(),
       "items_to_review",
       [] {
         // The row and the thirteen entries all stay unmatched with no partners: a pool that is
         // too large yields no partial suggestion.
         std::string lines = "statement row:0 2025-03-10 130.00 unmatched []\n";
         for (int index = 0; index < 13; ++index) {
           lines += "ledger P" + std::to_string(index + 10) + " 2025-03-10 10.00 unmatched []\n";
         }
         return lines;
       }()},

      // Balances and status.
      {"every item matched but the opening balance not read", plain,
       ledger({txn("T1", "2025-03-05", "-50.00")}, money("1000.00"), std::nullopt), "items_to_review", one_match},
      {"nothing on either side, balances agreeing", bank_statement({}), ledger({}), "nothing_to_review"},
      {"a card statement: a charge is negative, the balance owed too",
       changed(bank_statement({row(0, "2025-03-05", "50.00", "credit")}, money("200.00"), money("250.00")),
               [](Statement& s) { s.document_kind = std::string(CARD_STATEMENT); }),
       ledger({txn("T1", "2025-03-05", "-50.00")}, money("-250.00"), money("-200.00")), "nothing_to_review", one_match},

      // Transfers backed by a paired account's statement.
      {"no paired accounts: no transfer evidence", plain,
       ledger({changed(txn("T1", "2025-03-05", "-50.00"), [](LedgerTxn& t) { t.counter_account = "SAV"; })}),
       "nothing_to_review", one_match},
      {"a backed candidate is preferred and says why",
       bank_statement({row(0, "2025-03-05", "500.00", "debit")}),
       ledger({txn("T1", "2025-03-05", "-500.00"),
               changed(txn("T2", "2025-03-06", "-500.00"), [](LedgerTxn& t) { t.counter_account = "SAV"; })}),
       "items_to_review",
       "statement row:0 2025-03-05 -500.00 matched [T2] {same amount, 1 day(s) apart|transfer the other account's "
       "statement also prints}\n"
       "ledger T1 2025-03-05 -500.00 unmatched []\nledger T2 2025-03-06 -500.00 matched [row:0]\n",
       0,
       {Paired{.ledger_account_id = "SAV", .statement = savings}}},
  };
}

TEST(BooksComparison, EveryCaseInOneTable) {
  // The vector returned by cases() lives until the loop ends, so holding each case by reference is
  // valid.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.why);
    const BooksCheck result = check_books(c.statement, c.account, c.paired);
    std::string status(status_name(result.status));
    if (result.reason) status += "/" + std::string(reason_code(*result.reason));
    EXPECT_EQ(status, c.expected_status);
    EXPECT_EQ(describe(result), c.expected_items);
    EXPECT_EQ(result.outside_period, c.expected_outside);
    // A reason is present exactly when the check did not run; a finished check explains itself
    // through its items and balances.
    EXPECT_EQ(result.reason.has_value(), result.status == NOT_RUN);
    if (result.status != NOT_RUN) {
      // ASSERT because the next lines index the vector. It leaves the whole test, so later cases
      // do not run after a wrong size here.
      ASSERT_EQ(result.balances.size(), 2u);
      // The order is part of the result: closing comes first, then opening. describe() leaves
      // balances out, so this is where the table checks them.
      EXPECT_EQ(result.balances[0].name, "closing");
      EXPECT_EQ(result.balances[1].name, "opening");
    }
  }
}

TEST(BooksComparison, TheSameInputsGiveTheSameResult) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.why);
    // Compares whole results, including the balances that describe() does not print. An outcome
    // that depended on state left by an earlier call could differ here.
    EXPECT_EQ(check_books(c.statement, c.account, c.paired), check_books(c.statement, c.account, c.paired));
  }
}

}  // namespace
}  // namespace cw::books_check
