/*
 * Checks the gate that compares a statement with a ledger read before rows are written. A table of
 * cases feeds `internal::ledger_gate` a statement, a ledger account, the rows already written and
 * the accounts an opening entry may be booked against. The gate sends its problems through a
 * Recorder into a vector and returns the balances, the overlap result and the books check as a
 * Gate. Separate tests cover which rows the books check counts, the period dates the gate
 * requires, and how `opening_entry` picks its one candidate.
 */
#include "engine/ledger/statement_write/gate.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/errors.h"
#include "engine/ledger/statement_write/internal/gate.h"
#include "tests/engine/ledger/statement_write/write_fixture.h"

namespace cw::statement_write {
namespace {

using namespace testing;

// Stands for a balance that could not be read, which the gate keeps apart from a balance of 0.00.
std::optional<Decimal> none() { return std::nullopt; }

struct Case {
  std::string label;
  Statement statement;
  LedgerAccount ledger;
  // Maps a statement row index to the key of its ledger transaction, the part after the colon: {1,
  // "203"} says row 1 became Deposit:203.
  Written written = {};
  std::vector<std::string> opening_accounts = {"OBE"};
  std::vector<std::string> problems = {};  // "source reason" in order
  std::optional<std::string> opening_entry = std::nullopt;
  std::optional<std::string> overlap = "no_overlap";
  // The balance the overlap walk starts from, as text so that the decimals count too. Empty means
  // that no walk took place, and then `overlap` is empty as well.
  std::optional<std::string> walk_from = "1000.00";
};

// In `ledger(...)` the second argument is the balance at the end of the period and the third the
// balance before it. An opening entry has to lift the balance before to the printed opening:
// 400.00 before plus an entry of 600.00 gives 1000.00, and an unread balance plus an entry of
// 1000.00 does too. Two entries of 500.00 are not added together, so neither is taken and the walk
// starts from 0.00.
std::vector<Case> cases() {
  const Statement statement = march();
  // Only the printed opening is missing here. The walk can still start from the ledger's 1000.00,
  // but it has nothing to compare that with.
  Statement unread_opening = statement;
  unread_opening.opening.reset();
  LedgerAccount incomplete = ledger({});
  // An incomplete read stops the books check but not the rest of the gate: the overlap walk still
  // runs from 1000.00.
  incomplete.complete = false;
  // The balances have to agree with the transactions. A move from 1000.00 to 1500.00 with no
  // transaction in the period is reported, while 1000.00 to 1120.00 passes because this write's
  // own 200.00, -50.00 and -30.00 explain it. A written row must still be in the ledger with its
  // printed date and amount, so Deposit:203 moved by one day or changed to 201.00 is refused.
  // Where rows 1 and 2 share id 203, the transaction fits row 1 only, and the shared id is a
  // problem of its own.
  return {
      {"a clean first write", statement, ledger({})},
      {"a card owing 250.00 against -250.00", card_march(), ledger({}, money("-250.00"), money("-250.00")), {}, {"OBE"},
       {}, std::nullopt, "no_overlap", "-250.00"},
      {"a card owing 250.00 against +250.00", card_march(), ledger({}, money("250.00"), money("250.00")), {}, {"OBE"},
       {"statement overlap_walk_disagrees"}, std::nullopt, "books_balance_differs_from_opening", "250.00"},
      {"the opening entry on the first day, no balance before", statement,
       ledger({against("Deposit:1", "2025-03-01", "1000.00")}, money("1000.00"), none()), {}, {"OBE"}, {},
       "Deposit:1", "no_overlap", "1000.00"},
      {"the opening entry on the first day over a balance before", statement,
       ledger({against("Deposit:1", "2025-03-01", "600.00")}, money("1000.00"), money("400.00")), {}, {"OBE"}, {},
       "Deposit:1", "no_overlap", "1000.00"},
      {"the same entry on the day before is part of the balance", statement,
       ledger({against("Deposit:1", "2025-02-28", "1000.00")}, money("1000.00"), money("1000.00"))},
      {"two candidates on the first day", statement,
       ledger({against("Deposit:1", "2025-03-01", "500.00"), against("Deposit:2", "2025-03-01", "500.00")},
              money("1000.00"), money("0.00")),
       {}, {"OBE"}, {"statement ledger_holds_transactions_in_period", "statement overlap_walk_disagrees"},
       std::nullopt, "books_hold_transactions_in_period", "0.00"},
      {"a foreign candidate", statement,
       ledger({against("Deposit:1", "2025-03-01", "1000.00", "OBE", true)}, money("1000.00"), money("0.00")), {},
       {"OBE"},
       // The books check holds a foreign transaction as a pattern it does not compare.
       {"statement ledger_holds_transactions_in_period", "statement books_check_has_items_to_review",
        "statement overlap_walk_disagrees"},
       std::nullopt,
       "books_hold_transactions_in_period", "0.00"},
      {"a candidate a cent off", statement,
       ledger({against("Deposit:1", "2025-03-01", "999.99")}, money("999.99"), money("0.00")), {}, {"OBE"},
       {"statement ledger_holds_transactions_in_period", "statement overlap_walk_disagrees"}, std::nullopt,
       "books_hold_transactions_in_period", "0.00"},
      {"no opening accounts", statement,
       ledger({against("Deposit:1", "2025-03-01", "1000.00")}, money("1000.00"), none()), {}, {},
       {"statement ledger_holds_transactions_in_period", "statement ledger_balance_not_read"}, std::nullopt,
       std::nullopt, std::nullopt},
      {"a conversion balance in the period", statement, ledger({}, money("1500.00"), money("1000.00")), {}, {"OBE"},
       {"statement ledger_balance_moves_in_period"}},
      {"the end balance absent", statement, ledger({}, none(), money("1000.00")), {}, {"OBE"},
       {"statement ledger_balance_moves_in_period"}},
      {"no balance before and no entry", statement, ledger({}, money("1000.00"), none()), {}, {"OBE"},
       {"statement ledger_balance_not_read"}, std::nullopt, std::nullopt, std::nullopt},
      {"no balance before, the entry and this write's own", statement,
       ledger({against("Deposit:1", "2025-03-01", "1000.00"), txn("Deposit:203", "2025-03-05", "200.00")},
              money("1200.00"), none()),
       {{1, "203"}}, {"OBE"}, {}, "Deposit:1", "no_overlap", "1000.00"},
      {"no balance before, the entry and a transaction before the period", statement,
       ledger({txn("Deposit:7", "2025-02-25", "0.01"), against("Deposit:1", "2025-03-01", "1000.00")},
              money("1000.00"), none()),
       {}, {"OBE"}, {"statement ledger_balance_not_read"}, "Deposit:1", std::nullopt, std::nullopt},
      {"a second write, Deposit:203 to 205 its own", statement,
       ledger({txn("Deposit:203", "2025-03-05", "200.00"), txn("Deposit:204", "2025-03-10", "-50.00"),
               txn("Deposit:205", "2025-03-30", "-30.00")},
              money("1120.00"), money("1000.00")),
       {{1, "203"}, {2, "204"}, {3, "205"}}},
      {"a second write after one row", statement,
       ledger({txn("Deposit:203", "2025-03-05", "200.00")}, money("1200.00"), money("1000.00")), {{1, "203"}}},
      {"a written row moved", statement,
       ledger({txn("Deposit:203", "2025-03-06", "200.00")}, money("1200.00"), money("1000.00")), {{1, "203"}},
       {"OBE"}, {"document_1#1 written_row_not_in_ledger_as_printed"}},
      {"a written row changed", statement,
       ledger({txn("Deposit:203", "2025-03-05", "201.00")}, money("1201.00"), money("1000.00")), {{1, "203"}},
       {"OBE"}, {"document_1#1 written_row_not_in_ledger_as_printed"}},
      {"a written row deleted", statement, ledger({}), {{1, "203"}}, {"OBE"},
       {"document_1#1 written_row_not_in_ledger_as_printed"}},
      {"a written row gone from the statement", statement,
       ledger({txn("Deposit:209", "2025-03-05", "200.00")}, money("1200.00"), money("1000.00")), {{9, "209"}},
       {"OBE"}, {"document_1#9 written_row_not_in_ledger_as_printed"}},
      {"one id for two rows", statement,
       ledger({txn("Deposit:203", "2025-03-05", "200.00")}, money("1200.00"), money("1000.00")),
       {{1, "203"}, {2, "203"}}, {"OBE"},
       {"statement written_row_not_in_ledger_as_printed", "document_1#2 written_row_not_in_ledger_as_printed"}},
      {"a row paired two days after the period", statement,
       ledger({txn("Cheque:9", "2025-04-01", "-30.00")}, money("1000.00"), money("1000.00")), {}, {"OBE"},
       {"statement row_paired_with_ledger_transaction"}},
      {"a row that two later transactions could be", statement,
       ledger({txn("Cheque:9", "2025-04-01", "-30.00"), txn("Cheque:10", "2025-04-01", "-30.00")},
              money("1000.00"), money("1000.00")),
       // The row pairs whichever is chosen; the two transactions are ambiguous.
       {}, {"OBE"}, {"statement books_check_has_items_to_review", "statement row_paired_with_ledger_transaction"}},
      {"a books check that does not run", statement, incomplete, {}, {"OBE"},
       {"statement books_check_did_not_run"}},
      {"every row written", statement,
       ledger({txn("Deposit:203", "2025-03-05", "200.00"), txn("Deposit:204", "2025-03-10", "-50.00"),
               txn("Deposit:205", "2025-03-30", "-30.00")},
              money("1120.00"), money("1000.00")),
       {{1, "203"}, {2, "204"}, {3, "205"}}},
      {"an opening not read", unread_opening, ledger({}), {}, {"OBE"}, {"statement overlap_walk_disagrees"},
       std::nullopt, "opening_balance_not_read", "1000.00"},
  };
}

TEST(LedgerGate, EdgeCases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    // A fresh vector per case, since the Recorder adds to it and problems left from one case would
    // show up in the next.
    std::vector<Problem> problems;
    const Gate gate = internal::ledger_gate(c.statement, c.ledger, c.written, c.opening_accounts,
                                            books_check::DEFAULT_POLICY, internal::Recorder(problems),
                                            Marking{"BANK1", "u1", DateTime(day("2025-02-01"))});
    // The comparison is on the whole list, so a change in the order in which the gate raises its
    // problems fails here as well.
    std::vector<std::string> found;
    for (const Problem& p : problems) {
      found.push_back(p.source + " " + p.reason);
      EXPECT_FALSE(p.name.has_value());
    }
    EXPECT_EQ(found, c.problems);
    EXPECT_EQ(gate.opening_entry, c.opening_entry);
    EXPECT_EQ(gate.overlap, c.overlap);
    // Compared through `plain()`, so 1000.0 would not pass for 1000.00.
    EXPECT_EQ(gate.walk_from ? std::optional<std::string>(gate.walk_from->plain()) : std::nullopt, c.walk_from);
    // Both balances come back as they were read, even where an opening entry moves the start of
    // the walk: 400.00 stays 400.00 while `walk_from` is 1000.00.
    EXPECT_EQ(gate.ledger_before, c.ledger.balance_before_start);
    EXPECT_EQ(gate.ledger_end, c.ledger.balance_at_end);
    ASSERT_TRUE(gate.marking.has_value());
    // Holds for the incomplete ledger read too: a books check that did not run still leaves its
    // record in the gate.
    ASSERT_TRUE(gate.books_check.has_value());
    EXPECT_EQ((*gate.books_check)["statement_ref"], "document_1");
  }
}

// Row 1 and its transaction Deposit:203 are both taken out before the comparison. That leaves rows
// 2 and 3 unmatched on the statement side and nothing on the ledger side; if only the row were
// taken out, 203 would count as an unmatched ledger transaction.
TEST(LedgerGate, TheBooksCheckSeesOnlyTheRowsStillToWrite) {
  const LedgerAccount read = ledger({txn("Deposit:203", "2025-03-05", "200.00")}, money("1200.00"), money("1000.00"));
  std::vector<Problem> problems;
  const Gate gate = internal::ledger_gate(march(), read, {{1, "203"}}, {}, books_check::DEFAULT_POLICY,
                                          internal::Recorder(problems), std::nullopt);
  const Json& counts = (*gate.books_check)["counts"];
  EXPECT_EQ(counts["statement"]["unmatched"], 2);
  EXPECT_EQ(counts["ledger"]["unmatched"], 0);
  // Unmatched statement rows are enough for this status, yet they are simply the rows still to
  // write. The case "a second write after one row" has the same ledger and written row and expects
  // no problem.
  EXPECT_EQ((*gate.books_check)["status"], "items_to_review");
}

// A missing period date is a broken precondition here and throws instead of being recorded. The
// plan has to test the period before it calls the gate, and reports `statement_period_not_read`
// itself.
TEST(LedgerGate, NeedsBothPeriodDates) {
  Statement statement = march();
  statement.period_end.reset();
  std::vector<Problem> problems;
  EXPECT_THROW(internal::ledger_gate(statement, ledger({}), {}, {}, books_check::DEFAULT_POLICY,
                                     internal::Recorder(problems), std::nullopt),
               InvalidValue);
}

TEST(OpeningEntry, OnlyOneCandidateThatMeetsThePrintedOpening) {
  // Both transactions fall on the first day with the opening amount and differ only in their
  // counter account, so the list of opening accounts decides how many candidates there are.
  const LedgerAccount read = ledger({against("Deposit:1", "2025-03-01", "1000.00"),
                                     against("Deposit:2", "2025-03-01", "1000.00", "Sales")},
                                    money("1000.00"), none());
  const Date start = day("2025-03-01");
  ASSERT_TRUE(opening_entry(read, start, money("1000.00"), {"OBE"}).has_value());
  EXPECT_EQ(opening_entry(read, start, money("1000.00"), {"OBE"})->txn_id, "Deposit:1");
  EXPECT_FALSE(opening_entry(read, start, money("1000.00"), {}).has_value());
  // The last argument holds ledger keys already written. Deposit:1 has the key "1", so it counts
  // as a row of this write and can no longer be the opening entry.
  EXPECT_FALSE(opening_entry(read, start, money("1000.00"), {"OBE"}, {"1"}).has_value());
  EXPECT_FALSE(opening_entry(read, start, money("999.00"), {"OBE"}).has_value());
  // With both accounts allowed there are two fitting candidates, and the function returns none
  // rather than choose the first.
  EXPECT_TRUE(opening_entry(read, start, money("1000.00"), {"OBE", "Sales"}) == std::nullopt);
}

}  // namespace
}  // namespace cw::statement_write
