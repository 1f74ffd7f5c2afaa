/*
 * Checks how a month's Readiness value becomes a one-sentence summary, a count of what blocks
 * closing, and JSON. Three builders supply an unready month, an empty one and a finished one; the
 * tests read them as they stand or change a copy, then compare the results with fixed text and
 * numbers. The blocking table starts from the finished month, whose count is 0, so a case's total
 * comes only from what that case changed. Wording, key order and spacing are all part of what is
 * checked, so a change to any of them has to be made here too.
 */
#include <gtest/gtest.h>

#include "engine/readiness/readiness/readiness.h"

namespace cw::readiness {
namespace {

// The failure is held as parsed JSON rather than as a typed value, and the JSON test expects it
// back with its keys in this order and its null control_id kept.
NotReconciled failed_statement() {
  return NotReconciled{"run1/s2", "run1", "s2", "RBC Visa ****4444", "2024-03-01", "2024-03-31", "FAILED",
                       {Json::parse(R"({"source": "check", "check_id": "running_balance", "status": "FAIL",
                                        "reason": "mismatch", "control_id": null, "difference": "12.50"})")}};
}

Readiness not_ready() {
  // The statements and documents values are positional, so reordering those members would silently
  // change the meaning of the numbers. They give four blocking terms of 1 each: 3 - 2 accounts, 2
  // - 1 statements, 1 other document, and uncoded rows, which add 1 however many there are.
  return Readiness{
      .client_id = "client-7",
      .month = "2024-03",
      .statements = {3, 2, 2, 1, {failed_statement()}, {"Savings"}, {}, {}, {}, {}},
      .documents = {5, 3, 1, 1, 0},
      .uncoded = 4,
      .books = {.exported = 1, .reconciled = 1, .posted = 0},
  };
}

// Leaves expected unset, which is not the same as 0: unset means the expected accounts were not
// confirmed, and that alone blocks with a count of 1.
Readiness empty_month() { return Readiness{.client_id = "client-7", .month = "2024-03"}; }

Readiness ready() {
  return Readiness{
      .client_id = "client-7",
      .month = "2024-03",
      .statements = {2, 2, 2, 2, {}, {}, {}, {}, {}, {}},
      .documents = {5, 5, 0, 0, 0},
      .uncoded = 0,
      .books = {.exported = 2, .reconciled = 2, .posted = 1, .checked = 2, .nothing_to_review = 2},
      .receipts_unmatched = 0,
  };
}

TEST(ReadinessSentence, WorkedExamplesByteForByte) {
  // The document figure adds two counts: 3 reconciled and 1 with no controls read as "4 of 5". The
  // receipt remark appears only while receipts_unmatched is unset, and the books remark changes
  // once checked has a value.
  const struct {
    const char* name;
    Readiness r;
    const char* sentence;
    std::int64_t blocking;
  } cases[] = {
      {"not ready", not_ready(),
       "Not ready to close: 2 of 3 expected accounts received, 1 of 2 statements reconciled, 0 missing periods found "
       "by the chain, 4 of 5 documents reconciled or with nothing to check against, 0 duplicate flags, 4 rows without "
       "a confirmed head, 1 of 1 reconciled statements exported or posted. Receipt matching is not measured yet. "
       "Books check: not run on this month's statements.",
       4},
      {"empty month", empty_month(),
       "Nothing expected or received this month: expected accounts not confirmed, 0 of 0 statements reconciled, 0 "
       "missing periods found by the chain, 0 of 0 documents reconciled or with nothing to check against, 0 duplicate "
       "flags, 0 rows without a confirmed head, 0 of 0 reconciled statements exported or posted. Receipt matching is "
       "not measured yet. Books check: not run on this month's statements.",
       1},
      {"ready", ready(),
       "Ready to close: 2 of 2 expected accounts received, 2 of 2 statements reconciled, 0 missing periods found by "
       "the chain, 5 of 5 documents reconciled or with nothing to check against, 0 duplicate flags, 0 rows without a "
       "confirmed head, 2 of 2 reconciled statements exported or posted. Books check recorded on 2 of 2 reconciled "
       "statements: 2 with nothing to review, 0 items to review, 0 not run or unreadable.",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.r.sentence(), c.sentence);
    EXPECT_EQ(c.r.blocking(), c.blocking);
  }
}

TEST(ReadinessBlocking, CountsEachTermOnce) {
  // Hands out a fresh finished month for each case, so no change carries over into the next one.
  const auto base = [] {
    Readiness r = ready();
    return r;
  };
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; one that captured a
    // variable would not convert to it.
    void (*change)(Readiness&);
    std::int64_t blocking;
  } cases[] = {
      {"receipts 3 count 3", [](Readiness& r) { r.receipts_unmatched = 3; }, 3},
      {"books checked 3 with 1, 1 and 1 count 2",
       [](Readiness& r) {
         // Statements, reconciled and exported rise together so that their own differences stay 0.
         // What is left is the books term, 3 checked less 1 with nothing to review, which is 2.
         r.statements.statements = r.statements.reconciled = r.books.reconciled = r.books.exported = 3;
         r.books.checked = 3;
         r.books.nothing_to_review = 1;
         r.books.to_review = 1;
         r.books.not_compared = 1;
       },
       2},
      {"expected 0 counts nothing", [](Readiness& r) { r.statements.expected = r.statements.received = 0; }, 0},
      {"expected null counts 1", [](Readiness& r) { r.statements.expected = r.statements.received = std::nullopt; }, 1},
      {"seven uncoded rows count once", [](Readiness& r) { r.uncoded = 7; }, 1},
      {"flags, other documents and unexported statements",
       [](Readiness& r) {
         // Here the flags count singly, unlike uncoded rows: 2 flags, 1 other document and 2
         // reconciled statements with 0 exported make 5.
         r.documents.duplicate_flags = 2;
         r.documents.other = 1;
         r.books.exported = 0;
       },
       5},
      {"to review and not compared alone do not count",
       [](Readiness& r) {
         // With checked and nothing_to_review both still 2, the books term stays 0 even at 9 to
         // review. This shows that the term comes from the difference and not from to_review, and
         // that posted adds nothing.
         r.books.to_review = 9;
         r.books.not_compared = 0;
         r.books.posted = 9;
       },
       0},
  };
  for (const auto& c : cases) {
    Readiness r = base();
    c.change(r);
    EXPECT_EQ(r.blocking(), c.blocking) << c.name;
  }

  // Once measured, unmatched receipts add to the blocking count, yet the sentence does not mention
  // them.
  Readiness receipts = ready();
  receipts.receipts_unmatched = 3;
  EXPECT_EQ(receipts.sentence().find("Receipt"), std::string::npos);
  // A confirmed zero is worded as "0 of 0 expected accounts received", where an unset value reads
  // "expected accounts not confirmed".
  Readiness confirmed_empty = empty_month();
  confirmed_empty.statements.expected = confirmed_empty.statements.received = 0;
  EXPECT_NE(confirmed_empty.sentence().find(": 0 of 0 expected accounts received, "), std::string::npos);
}

TEST(ReadinessJson, KeysInOrderAtEveryLevelAndNoReadyKey) {
  const Readiness r = not_ready();
  const Json first = readiness_json(r);
  EXPECT_EQ(first, readiness_json(r));
  // Comparing the dumped text as well pins key order and spacing from one call to the next.
  EXPECT_EQ(dumps(first), dumps(readiness_json(r)));
  EXPECT_FALSE(first.contains("ready"));
  EXPECT_EQ(first["blocking"], r.blocking());
  EXPECT_EQ(first["sentence"], r.sentence());
  // The sentence is spliced in from the object because its wording is pinned by the first test;
  // here only its place among the keys matters. Books are met with checked null, since 1 of 1 is
  // exported and a check that has not run does not hold them back.
  const std::string expected =
      R"({"client_id": "client-7", "month": "2024-03", "ready_to_close": false, "expects_anything": true, )"
      R"("blocking": 4, "sentence": ")" + r.sentence() + R"(", )"
      R"("statements": {"expected": 3, "received": 2, "statements": 2, "reconciled": 1, )"
      R"("not_reconciled": [{"record_id": "run1/s2", "run_id": "run1", "ref": "s2", "account": "RBC Visa ****4444", )"
      R"("period_start": "2024-03-01", "period_end": "2024-03-31", "disposition": "FAILED", )"
      R"("failures": [{"source": "check", "check_id": "running_balance", "status": "FAIL", "reason": "mismatch", )"
      R"("control_id": null, "difference": "12.50"}]}], )"
      R"("not_received": ["Savings"], "unexpected": [], "unlinked": [], "repeated": [], "missing_periods": [], )"
      R"("met": false}, )"
      R"("documents": {"received": 5, "reconciled": 3, "no_controls": 1, "other": 1, "duplicate_flags": 0, "met": false}, )"
      R"("coding": {"uncoded": 4, "met": false}, "receipts": {"unmatched": null, "measured": false}, )"
      R"("books": {"exported": 1, "reconciled": 1, "posted": 0, "checked": null, "nothing_to_review": 0, )"
      R"("to_review": 0, "not_compared": 0, "met": true}})";
  EXPECT_EQ(dumps(first), expected);

  // Covers what the unready month leaves empty: a gap entry, which carries only four keys, and a
  // measured receipt count. Unset expected and checked values must be written as null and not as
  // 0.
  Readiness gap = empty_month();
  gap.statements.missing_periods = {GapView{"run1/s9", "TD Chequing ****1", "2024-01-31", "2024-05-01"}};
  gap.receipts_unmatched = 3;
  const Json with_gap = readiness_json(gap);
  EXPECT_EQ(dumps(with_gap["statements"]["missing_periods"]),
            R"([{"record_id": "run1/s9", "account": "TD Chequing ****1", "after": "2024-01-31", "before": "2024-05-01"}])");
  EXPECT_EQ(dumps(with_gap["receipts"]), R"({"unmatched": 3, "measured": true})");
  EXPECT_EQ(with_gap["statements"]["expected"], nullptr);
  EXPECT_EQ(with_gap["books"]["checked"], nullptr);
}

}  // namespace
}  // namespace cw::readiness
