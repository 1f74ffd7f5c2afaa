/*
 * Pins how month_readiness turns one client's statements, documents and confirmed account list
 * into the counts of a month and the answer of ready(). A table of cases runs against one month;
 * each result first passes check_invariants, which holds for any input, and then the case's own
 * check. Statements belong to the month their period ends in, documents to the month of their
 * date, and a chain gap to the months it spans, whichever statement carries it. Separate tests
 * cover the receipts count, records held after a month was locked, and the filter that drops
 * set-aside records.
 */
#include "engine/readiness/readiness/readiness.h"

#include <functional>

#include <gtest/gtest.h>

namespace cw::readiness {
namespace {

using Texts = std::vector<std::string>;
using Expected = std::optional<std::vector<ExpectedAccount>>;

// A statement of account `key_id` (none: an account the engine could not key).
StatementRecord statement(const std::string& id, const char* key_id, const char* start, const char* end,
                          bool reconciled = true) {
  // A null start or end leaves that date unset. Passing false for reconciled also sets the
  // disposition and adds one named failure, so the three agree; a case that wants no failure has
  // to clear the list itself.
  StatementRecord record;
  record.record_id = "run1/" + id;
  record.run_id = "run1";
  record.ref = id;
  // An account without a key still gets a masked number, so it has a label that can be listed: "TD
  // Chequing ****0000".
  record.account = Account{"TD", "Chequing", "CAD", key_id ? Text(key_id) : std::nullopt,
                           key_id ? Text(std::string("****") + key_id) : Text("****0000")};
  if (start) record.period_start = start;
  if (end) record.period_end = end;
  record.disposition = reconciled ? "PASS" : "FAILED";
  record.reconciled = reconciled;
  // The values are source, check id, status, reason, control id and difference, the same six that
  // a later case expects as JSON.
  if (!reconciled) record.failures = {Failure{"check", "running_balance", "FAIL", "mismatch", std::nullopt, "1.00"}};
  record.harvested_at = "2024-04-02T09:00:00";
  return record;
}

// Must give the same text as the key of the account that statement() builds, or no expected entry
// would ever meet its statement. For K both are "TD|Chequing|CAD|K".
std::string key(const char* key_id) { return std::string("TD|Chequing|CAD|") + key_id; }
// Mirrors the label of the same account. The lists of unexpected, repeated and not reconciled
// statements show this text, while not_received and unlinked show the name from the expected list.
std::string label(const char* key_id) { return std::string("TD Chequing ****") + key_id; }

// A null date gives an undated document, which counts in no month.
DocumentRecord document(const std::string& id, const char* disposition, const char* date, std::int64_t flags = 0) {
  DocumentRecord record;
  record.record_id = "batch1/" + id;
  record.batch_id = "batch1";
  record.ref = id;
  record.disposition = disposition;
  if (date) record.date = date;
  record.duplicate_flags = flags;
  record.harvested_at = "2024-04-02T09:00:00";
  return record;
}

// The name serves as the label and, with a prefix, as the id. Without a key id the entry is
// expected but cannot be matched to a statement.
ExpectedAccount expecting(const char* name, const char* key_id, const char* closed_from = nullptr) {
  ExpectedAccount entry{.id = std::string("ea_") + name, .label = name};
  if (key_id) entry.account_key = key(key_id);
  if (closed_from) entry.closed_from = closed_from;
  return entry;
}

// The record is taken by value, so the change stays in the copy. That lets several cases start
// from later_gap without affecting each other.
StatementRecord with(StatementRecord record, const std::function<void(StatementRecord&)>& change) {
  change(record);
  return record;
}

const Event kExport{"export", "2024-04-03T10:00:00", "qbo", "ana", std::nullopt};
const Event kPost{"post", "2024-04-03T10:00:00", "qbd", "ana", 12};
const SetAside kSetAside{"ana", "2024-04-03T10:00:00", "duplicate upload"};

// What every Readiness month_readiness builds must hold, whatever its records.
void check_invariants(const Readiness& r) {
  // Shorthand for the line that most of the relations below are about.
  const StatementsLine& s = r.statements;
  // Both are set when a confirmed list was given and both are unset when it was not. An unset
  // value is not the same as zero.
  EXPECT_EQ(s.expected.has_value(), s.received.has_value());
  if (!s.expected) {
    // Without a list there is nothing to compare with, so the three lists that depend on it must
    // stay empty.
    EXPECT_TRUE(s.not_received.empty());
    EXPECT_TRUE(s.unexpected.empty());
    EXPECT_TRUE(s.unlinked.empty());
  } else {
    // Each expected account lands in exactly one place. With Savings unlinked and Chequing not
    // received, 2 = 0 + (1 + 1). The unsigned sizes are cast so that the sum is signed like the
    // counts.
    EXPECT_EQ(*s.expected,
              *s.received + static_cast<std::int64_t>(s.not_received.size() + s.unlinked.size()));
  }
  EXPECT_EQ(s.reconciled, r.books.reconciled);
  // A counted statement is either reconciled or listed, even when it names no failure, so the two
  // must add up to the total.
  EXPECT_EQ(s.reconciled, s.statements - static_cast<std::int64_t>(s.not_reconciled.size()));
  // Exports are counted among reconciled statements. Posted has no such bound: one case below has
  // posted 1 with reconciled 0.
  EXPECT_LE(r.books.exported, r.books.reconciled);
  // With no check to count, checked is unset rather than zero, and the figures that go with it
  // stay at zero.
  if (!r.books.checked) {
    EXPECT_EQ(r.books.nothing_to_review, 0);
    EXPECT_EQ(r.books.to_review, 0);
    EXPECT_EQ(r.books.not_compared, 0);
  } else {
    // A value that is present stands for at least one check. There is no upper bound on to_review,
    // because it adds up items and not statements: a single check can bring 4.
    EXPECT_GE(*r.books.checked, 1);
    EXPECT_LE(r.books.nothing_to_review, *r.books.checked);
    EXPECT_LE(r.books.not_compared, *r.books.checked);
  }
  EXPECT_GE(r.documents.other, 0);
  // Each counted statement and document gives one id. A statement of another month that merely
  // brings a gap adds none.
  EXPECT_EQ(static_cast<std::int64_t>(r.record_ids.size()), s.statements + r.documents.received);
  // month_readiness leaves this unset; the receipts test further down fills it in afterwards.
  EXPECT_FALSE(r.receipts_unmatched.has_value());
}

TEST(MonthReadiness, CountsOneClientMonthFromItsRecords) {
  const char* month = "2024-03";
  // Reconciled and exported, which together with a matching expected entry is enough for ready().
  const StatementRecord k_march = with(statement("s1", "K", "2024-03-01", "2024-03-31"),
                                       [](StatementRecord& r) { r.events = {kExport}; });
  // The period ends in May, so in March this statement matters for its gap and not as a statement.
  const StatementRecord later_gap = with(statement("s9", "G", "2024-05-01", "2024-05-31"), [](StatementRecord& r) {
    r.gap = Gap{"2024-01-31", "2024-05-01"};  // February to April missing
  });
  // All three outcomes count as checked, the one that did not run included. One of each gives
  // checked 3, nothing_to_review 1, not_compared 1 and to_review 4.
  BooksCheck nothing{"nothing_to_review", 0, "2024-04-05T10:00:00", std::nullopt};
  BooksCheck items{"items_to_review", 4, "2024-04-05T10:00:00", std::nullopt};
  BooksCheck not_run{"not_run", 0, std::nullopt, "ledger_read_incomplete"};

  const struct {
    const char* name;
    std::vector<StatementRecord> statements;
    std::vector<DocumentRecord> documents;
    // Unset means that no list was confirmed. An empty vector means a confirmed list with no
    // accounts, and the first two cases show that the results differ.
    Expected expected;
    std::function<void(const Readiness&)> check;
  } cases[] = {
      {"no records and no confirmed list", {}, {}, std::nullopt,
       [](const Readiness& r) {
         EXPECT_EQ(r.statements, (StatementsLine{std::nullopt, std::nullopt, 0, 0, {}, {}, {}, {}, {}, {}}));
         EXPECT_EQ(r.documents, DocumentsLine{});
         EXPECT_EQ(r.uncoded, 0);
         EXPECT_EQ(r.books, BooksLine{});
         EXPECT_TRUE(r.record_ids.empty());
         // Statements are not met without a confirmed list, while documents and books are met when
         // there is nothing to do.
         EXPECT_FALSE(r.statements.met());
         EXPECT_TRUE(r.documents.met());
         EXPECT_TRUE(r.books.met());
         EXPECT_FALSE(r.expects_anything());
         EXPECT_FALSE(r.ready());
       }},
      {"a confirmed empty list and no records", {}, {}, std::vector<ExpectedAccount>{},
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.expected, 0);
         EXPECT_EQ(r.statements.received, 0);
         EXPECT_TRUE(r.statements.met());
         // Each line can be met and the month still not be ready, because a month that expects
         // nothing is never reported as ready.
         EXPECT_FALSE(r.expects_anything());
         EXPECT_FALSE(r.ready());
       }},
      {"one expected account received, reconciled and exported", {k_march}, {},
       std::vector<ExpectedAccount>{expecting("Chequing", "K")},
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.expected, 1);
         EXPECT_EQ(r.statements.received, 1);
         EXPECT_TRUE(r.statements.met());
         EXPECT_EQ(r.books.exported, 1);
         EXPECT_EQ(r.books.reconciled, 1);
         // No books check ran, and the books line is met all the same: a check is not required for
         // ready().
         EXPECT_EQ(r.books.checked, std::nullopt);
         EXPECT_TRUE(r.books.met());
         EXPECT_TRUE(r.ready());
         EXPECT_EQ(r.record_ids, Texts{"run1/s1"});
       }},
      {"the account closed from the month's first day", {k_march}, {},
       std::vector<ExpectedAccount>{expecting("Chequing", "K", "2024-03-01")},
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.expected, 0);
         // Once closed, the account is no longer expected, so its March statement turns into an
         // unexpected one and keeps the line from being met.
         EXPECT_EQ(r.statements.unexpected, Texts{label("K")});
         EXPECT_FALSE(r.statements.met());
       }},
      {"the account closed from the month's 15th is still expected", {k_march}, {},
       std::vector<ExpectedAccount>{expecting("Chequing", "K", "2024-03-15")},
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.expected, 1);
         EXPECT_EQ(r.statements.received, 1);
         EXPECT_TRUE(r.statements.met());
       }},
      {"an expected account without a key", {}, {},
       std::vector<ExpectedAccount>{expecting("Savings", nullptr), expecting("Chequing", "K")},
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.expected, 2);
         EXPECT_EQ(r.statements.received, 0);
         // The entry without a key counts as expected but goes to unlinked, not to not_received,
         // since no statement could ever be matched to it.
         EXPECT_EQ(r.statements.unlinked, Texts{"Savings"});
         EXPECT_EQ(r.statements.not_received, Texts{"Chequing"});
         EXPECT_FALSE(r.statements.met());
       }},
      {"with a list, an unkeyed statement is unexpected",
       {statement("u1", nullptr, "2024-03-01", "2024-03-31")}, {}, std::vector<ExpectedAccount>{},
       [](const Readiness& r) { EXPECT_EQ(r.statements.unexpected, Texts{"TD Chequing ****0000"}); }},
      {"without a list, nothing is unexpected", {statement("u1", nullptr, "2024-03-01", "2024-03-31")}, {},
       std::nullopt, [](const Readiness& r) { EXPECT_TRUE(r.statements.unexpected.empty()); }},
      {"two statements of an unexpected account are listed twice",
       {statement("a", "X", "2024-03-01", "2024-03-15"), statement("b", "X", "2024-03-16", "2024-03-31")}, {},
       std::vector<ExpectedAccount>{},
       [](const Readiness& r) { EXPECT_EQ(r.statements.unexpected, (Texts{label("X"), label("X")})); }},
      {"two statements of an expected account are one received account",
       {statement("a", "K", "2024-03-01", "2024-03-15"), statement("b", "K", "2024-03-16", "2024-03-31")}, {},
       std::vector<ExpectedAccount>{expecting("Chequing", "K")},
       [](const Readiness& r) {
         // Received counts accounts and statements counts records, so two half-month statements
         // give 1 and 2.
         EXPECT_EQ(r.statements.received, 1);
         EXPECT_EQ(r.statements.statements, 2);
       }},
      {"one period counted twice", {statement("a", "K", "2024-03-01", "2024-03-31"),
                                    statement("b", "K", "2024-03-01", "2024-03-31")}, {}, std::nullopt,
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.statements, 2);
         // A repeat needs the same account, start and end. The two half months of the case before
         // share an account but no period, and both copies here still count as statements.
         EXPECT_EQ(r.statements.repeated, Texts{label("K")});
       }},
      {"one period counted three times is one entry",
       {statement("a", "K", "2024-03-01", "2024-03-31"), statement("b", "K", "2024-03-01", "2024-03-31"),
        statement("c", "K", "2024-03-01", "2024-03-31")}, {}, std::nullopt,
       [](const Readiness& r) { EXPECT_EQ(r.statements.repeated, Texts{label("K")}); }},
      {"one account repeated in two periods is listed twice",
       {statement("a", "K", "2024-03-01", "2024-03-15"), statement("b", "K", "2024-03-16", "2024-03-31"),
        statement("c", "K", "2024-03-16", "2024-03-31"), statement("d", "K", "2024-03-01", "2024-03-15")}, {},
       std::nullopt,
       [](const Readiness& r) { EXPECT_EQ(r.statements.repeated, (Texts{label("K"), label("K")})); }},
      {"equal periods of unkeyed accounts are not repeated",
       {statement("a", nullptr, "2024-03-01", "2024-03-31"), statement("b", nullptr, "2024-03-01", "2024-03-31")},
       {}, std::nullopt, [](const Readiness& r) { EXPECT_TRUE(r.statements.repeated.empty()); }},
      {"a set-aside statement counts nowhere",
       {statement("a", "K", "2024-03-01", "2024-03-31"),
        with(statement("b", "K", "2024-03-01", "2024-03-31"), [](StatementRecord& r) { r.set_aside = kSetAside; }),
        with(later_gap, [](StatementRecord& r) { r.set_aside = kSetAside; })},
       {}, std::nullopt,
       [](const Readiness& r) {
         EXPECT_EQ(r.statements.statements, 1);
         // The second record has the same period as the first, and the third has a gap that spans
         // March. If either were counted, one of these two lists would not be empty.
         EXPECT_TRUE(r.statements.repeated.empty());
         EXPECT_TRUE(r.statements.missing_periods.empty());
         EXPECT_EQ(r.record_ids, Texts{"run1/a"});
       }},
      {"a later statement's gap is a missing period here", {later_gap}, {}, std::nullopt,
       [](const Readiness& r) {
         // The gap lies strictly between the two dates, from 1 February to 30 April, so March is
         // inside it. The entry names the statement after the gap, although that one is not
         // counted here.
         EXPECT_EQ(r.statements.missing_periods,
                   (std::vector<GapView>{{"run1/s9", label("G"), "2024-01-31", "2024-05-01"}}));
         EXPECT_EQ(r.statements.statements, 0);
       }},
      {"a statement that did not reconcile but was posted",
       {with(statement("f", "K", "2024-03-01", "2024-03-31", false), [&](StatementRecord& r) {
         r.events = {kPost};
         r.books_check = items;
       })},
       {}, std::nullopt,
       [](const Readiness& r) {
         // A posting counts whether or not the statement reconciled.
         EXPECT_EQ(r.books.posted, 1);
         EXPECT_EQ(r.books.exported, 0);
         EXPECT_EQ(r.books.reconciled, 0);
         // The record does carry a books check, but the check of a statement that did not
         // reconcile is left out, so the value stays unset.
         EXPECT_EQ(r.books.checked, std::nullopt);
         // Stops the case before the line below reads the first entry of a list that might be
         // empty.
         ASSERT_EQ(r.statements.not_reconciled.size(), 1u);
         const NotReconciled& entry = r.statements.not_reconciled[0];
         // Failures are handed on as JSON objects with all six keys, so the missing control id
         // shows as null.
         EXPECT_EQ(entry, (NotReconciled{"run1/f", "run1", "f", label("K"), "2024-03-01", "2024-03-31", "FAILED",
                                         {Json::parse(R"({"source": "check", "check_id": "running_balance",
                                           "status": "FAIL", "reason": "mismatch", "control_id": null,
                                           "difference": "1.00"})")}}));
       }},
      {"three books checks: nothing, items and not compared",
       {with(statement("a", "A", "2024-03-01", "2024-03-31"), [&](StatementRecord& r) { r.books_check = nothing; }),
        with(statement("b", "B", "2024-03-01", "2024-03-31"), [&](StatementRecord& r) { r.books_check = items; }),
        with(statement("c", "C", "2024-03-01", "2024-03-31"), [&](StatementRecord& r) { r.books_check = not_run; })},
       {}, std::nullopt,
       [](const Readiness& r) {
         EXPECT_EQ(r.books.checked, 3);
         EXPECT_EQ(r.books.nothing_to_review, 1);
         EXPECT_EQ(r.books.not_compared, 1);
         EXPECT_EQ(r.books.to_review, 4);
         EXPECT_FALSE(r.books.met());
       }},
      {"documents by disposition; set aside or undated count nowhere", {},
       {document("d1", "PASS", "2024-03-04", 1), document("d2", "NO_CONTROLS", "2024-03-09"),
        document("d3", "FAILED", "2024-03-10", 2), document("d4", "PASS", nullptr),
        [] {
          // Built in a lambda that is called on the spot, because the set-aside mark has to be
          // assigned after construction and the list takes finished values.
          DocumentRecord aside = document("d5", "FAILED", "2024-03-11");
          aside.set_aside = SetAside{"ana", "2024-04-03T10:00:00", "not ours"};
          return aside;
        }(),
        document("d6", "PASS", "2024-04-01")},
       std::nullopt,
       [](const Readiness& r) {
         // Three are received: d4 has no date, d5 is set aside and d6 falls in April. The last
         // figure adds up the duplicate flags, 1 from d1 and 2 from d3, so a failed document still
         // brings its flags.
         EXPECT_EQ(r.documents, (DocumentsLine{3, 1, 1, 1, 3}));
         EXPECT_FALSE(r.documents.met());
         EXPECT_EQ(r.record_ids, (Texts{"batch1/d1", "batch1/d2", "batch1/d3"}));
       }},
      {"uncoded rows sum over reconciled and not", {
           with(statement("a", "K", "2024-03-01", "2024-03-31"), [](StatementRecord& r) { r.uncoded = 2; }),
           with(statement("b", "L", "2024-03-01", "2024-03-31", false), [](StatementRecord& r) { r.uncoded = 5; })},
       {}, std::nullopt, [](const Readiness& r) { EXPECT_EQ(r.uncoded, 7); }},
      {"a statement without a period end belongs to no month",
       {statement("a", "K", "2024-03-01", nullptr)}, {}, std::vector<ExpectedAccount>{expecting("Chequing", "K")},
       [](const Readiness& r) {
         // The start in March does not place the statement in the month, so its account is also
         // reported as not received.
         EXPECT_EQ(r.statements.statements, 0);
         EXPECT_EQ(r.statements.not_received, Texts{"Chequing"});
       }},
      {"orders follow the arguments",
       {statement("z", "Z", "2024-03-01", "2024-03-31", false),
        // Not reconciled with no named failure: still listed.
        with(statement("y", "Y", "2024-03-01", "2024-03-31", false), [](StatementRecord& r) { r.failures = {}; }),
        with(later_gap, [](StatementRecord& r) { r.record_id = "run1/g2"; }),
        with(statement("x", "X", "2024-02-01", "2024-02-28"),
             [](StatementRecord& r) { r.gap = Gap{"2023-12-31", "2024-04-01"}; })},
       {document("d2", "PASS", "2024-03-02"), document("d1", "PASS", "2024-03-01")},
       std::vector<ExpectedAccount>{expecting("Second", "M"), expecting("First", nullptr), expecting("Third", "N"),
                                    expecting("Fourth", nullptr)},
       [](const Readiness& r) {
         // The order is that of the input and not of the ids: z was passed before y.
         EXPECT_EQ(r.statements.not_reconciled.at(0).record_id, "run1/z");
         EXPECT_EQ(r.statements.not_reconciled.at(1).record_id, "run1/y");
         EXPECT_TRUE(r.statements.not_reconciled.at(1).failures.empty());
         // The other two statements end in May and February, so they do not turn up as unexpected
         // in March.
         EXPECT_EQ(r.statements.unexpected, (Texts{label("Z"), label("Y")}));
         EXPECT_EQ(r.statements.not_received, (Texts{"Second", "Third"}));
         EXPECT_EQ(r.statements.unlinked, (Texts{"First", "Fourth"}));
         ASSERT_EQ(r.statements.missing_periods.size(), 2u);
         EXPECT_EQ(r.statements.missing_periods[0].record_id, "run1/g2");
         // This statement ends in February, before the month asked for. Its gap still reaches
         // March, so the dates of the gap decide and not the statement's own period.
         EXPECT_EQ(r.statements.missing_periods[1].record_id, "run1/x");
         // Statements come first and documents after them, each in the order passed in. The two
         // records that bring gaps are absent.
         EXPECT_EQ(r.record_ids, (Texts{"run1/z", "run1/y", "batch1/d2", "batch1/d1"}));
       }},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure, which matters because the lines in check_invariants are
    // shared by all cases.
    SCOPED_TRACE(c.name);
    const Readiness r = month_readiness("client-1", month, c.statements, c.documents, c.expected);
    EXPECT_EQ(r.client_id, "client-1");
    EXPECT_EQ(r.month, month);
    // Runs for each case, so a new row in the table is held to the general relations without
    // asking for it.
    check_invariants(r);
    c.check(r);
  }
}

TEST(MonthReadiness, ReceiptsCountDecidesReadinessOnlyAboveZero) {
  const StatementRecord k_march = with(statement("s1", "K", "2024-03-01", "2024-03-31"),
                                       [](StatementRecord& r) { r.events = {kExport}; });
  // Ready as it stands, so a change in the answer below can come from nothing but the receipts
  // count.
  Readiness r = month_readiness("c", "2024-03", {k_march}, {}, std::vector<ExpectedAccount>{expecting("C", "K")});
  const struct {
    std::optional<std::int64_t> unmatched;
    bool ready;
  } cases[] = {{std::nullopt, true}, {0, true}, {1, false}};
  for (const auto& c : cases) {
    // The field is changed between calls, so ready() has to work from the current values and not
    // from an answer stored when the result was built.
    r.receipts_unmatched = c.unmatched;
    // An unset count is printed as -1, which keeps it apart from the zero case in a failure
    // message.
    EXPECT_EQ(r.ready(), c.ready) << c.unmatched.value_or(-1);
  }
}

TEST(MonthReadiness, WhatArrivedAfterTheLockDoesNotCountInThatMonth) {
  const auto held = [](std::vector<std::string> months) {
    // The months are captured by value because the returned function outlives the parameter; a
    // reference would dangle.
    return [months](StatementRecord& r) { r.held_after_lock = months; };
  };
  // Carries no held mark, so it is the one record that may count in January.
  const StatementRecord locked_in = with(statement("s1", "K", "2024-01-01", "2024-01-31"),
                                         [](StatementRecord& r) { r.events = {kExport}; });
  // The same period again, and another account's statement, both after the lock.
  const StatementRecord again = with(statement("s2", "K", "2024-01-01", "2024-01-31", false), held({"2024-01"}));
  // Account L is not on the expected list, so counting this record in January would show it as
  // unexpected.
  const StatementRecord other = with(statement("s3", "L", "2024-01-01", "2024-01-31"), held({"2024-01"}));
  // A statement of March whose chain gap reaches the locked February only.
  const StatementRecord gap = with(statement("s4", "K", "2024-03-01", "2024-03-31"), [](StatementRecord& r) {
    // The gap covers the whole of February, the month that the mark below names.
    r.gap = Gap{.after = "2024-01-31", .before = "2024-03-01"};
    r.held_after_lock = {"2024-02"};
  });
  DocumentRecord late = document("d1", "PASS", "2024-01-20");
  late.held_after_lock = {"2024-01"};
  // The same records go into each call for a month. The mark on a record, not the caller, decides
  // where it is left out.
  const std::vector<StatementRecord> all = {locked_in, again, other, gap};
  const Expected list = std::vector<ExpectedAccount>{expecting("C", "K")};

  const Readiness january = month_readiness("c", "2024-01", all, {late}, list);
  // Comparing whole results shows that the held records leave no trace in any field, including
  // those not checked one by one below.
  EXPECT_EQ(january, month_readiness("c", "2024-01", {locked_in}, {}, list));
  EXPECT_EQ(january.statements.statements, 1);
  EXPECT_TRUE(january.statements.repeated.empty());
  EXPECT_TRUE(january.statements.unexpected.empty());
  EXPECT_EQ(january.documents.received, 0);
  // Without the mark, the gap of s4 would be listed here as a missing period, as it is for
  // later_gap above.
  EXPECT_TRUE(month_readiness("c", "2024-02", all, {}, list).statements.missing_periods.empty());
  // Held from February only: March counts it.
  EXPECT_EQ(month_readiness("c", "2024-03", all, {}, list).statements.statements, 1);
}

TEST(Counted, KeepsRecordsNotSetAsideInOrder) {
  const StatementRecord a = statement("a", "K", "2024-03-01", "2024-03-31");
  const StatementRecord b = with(statement("b", "K", nullptr, nullptr), [](StatementRecord& r) { r.set_aside = kSetAside; });
  // Has no dates and is kept all the same: the filter looks at the set-aside mark and leaves the
  // choice of month to others.
  const StatementRecord c = statement("c", "L", nullptr, nullptr);
  // The records are passed as c, b, a and come back as c, a, so what remains is not sorted.
  EXPECT_EQ(counted({c, b, a}), (std::vector<StatementRecord>{c, a}));
}

}  // namespace
}  // namespace cw::readiness
