/*
 * Checks how assess_chains links each statement to the one before it and judges whether their
 * periods and balances join. The january and february builders give two adjoining periods that
 * share the balance 1250.50, and most tests bend one field of that pair so that a single rule
 * decides the outcome. The boolean argument says whether the run's inventory is complete, and the
 * joins map says, by reader id, how one period should follow another. Results come back in input
 * order, which is why tests pick them out by index.
 */
#include "engine/run/chain.h"

#include <gtest/gtest.h>

#include "tests/engine/run/statement_builder.h"

namespace cw {
namespace {

using testing::day;
using testing::statement;
using testing::StatementSpec;

// The key has to be the reader id that the built statements carry. An id with no entry gives
// CADENCE_NOT_ESTABLISHED, as a later test shows with "other-reader".
const PeriodJoins kNextDay = {{"test-reader", PeriodJoin::kNextDay}};
const PeriodJoins kSameDay = {{"test-reader", PeriodJoin::kSameDay}};

StatementSpec january(std::string ref) {
  return {.document_ref = std::move(ref), .start = day(2024, 1, 1), .end = day(2024, 1, 31), .closing = "1250.50"};
}
StatementSpec february(std::string ref) {
  // 2024 is a leap year, so the period ends on the 29th. The opening balance equals January's
  // closing one, so the pair joins unless a test changes it.
  return {.document_ref = std::move(ref), .start = day(2024, 2, 1), .end = day(2024, 2, 29), .opening = "1250.50"};
}

// Builds the whole expected row. Rows are compared in full, so a predecessor that is reported but
// not listed here fails the test.
ChainResult chain(std::string ref, std::string_view status, std::string_view reason,
                  std::optional<std::string> predecessor = std::nullopt) {
  return ChainResult{.document_ref = std::move(ref),
                     .status = std::string(status),
                     .reason = std::string(reason),
                     .predecessor_document_ref = std::move(predecessor)};
}

TEST(AssessChains, EmptyRunHasNoChains) { EXPECT_TRUE(assess_chains({}, true, kNextDay).empty()); }

// Having nothing to compare with is NOT_ASSESSED and not a failure.
TEST(AssessChains, LoneStatementHasNoPredecessor) {
  const auto chains = assess_chains({statement(january("document_1"))}, true, kNextDay);
  EXPECT_EQ(chains, std::vector{chain("document_1", NOT_ASSESSED, NO_PREDECESSOR_IN_RUN)});
}

TEST(AssessChains, ConsecutiveMonthsJoinUnderNextDayAndGapUnderSameDay) {
  const std::vector statements = {statement(january("document_1")), statement(february("document_2"))};
  EXPECT_EQ(assess_chains(statements, true, kNextDay),
            (std::vector{chain("document_1", NOT_ASSESSED, NO_PREDECESSOR_IN_RUN),
                         chain("document_2", PASS, JOINS_PREDECESSOR, "document_1")}));
  // The same-day rule wants a start of January 31, so February 1 is one day late. The predecessor
  // is named even though the join fails.
  EXPECT_EQ(assess_chains(statements, true, kSameDay)[1], chain("document_2", FAIL, PERIOD_GAP, "document_1"));
}

TEST(AssessChains, SameDayJoinOpensOnThePredecessorsLastDay) {
  StatementSpec next = february("document_2");
  // Only the start moves; the balances still agree, so the join rule alone decides.
  next.start = day(2024, 1, 31);
  const std::vector statements = {statement(january("document_1")), statement(next)};
  EXPECT_EQ(assess_chains(statements, true, kSameDay)[1], chain("document_2", PASS, JOINS_PREDECESSOR, "document_1"));
  // A start one day too early is an overlap, and it is reported as PERIOD_GAP as well.
  EXPECT_EQ(assess_chains(statements, true, kNextDay)[1], chain("document_2", FAIL, PERIOD_GAP, "document_1"));
}

TEST(AssessChains, OutputFollowsInputOrderNotPeriods) {
  const auto chains =
      assess_chains({statement(february("document_1")), statement(january("document_2"))}, true, kNextDay);
  // The predecessor may stand later in the input: document_1 is February and names document_2.
  EXPECT_EQ(chains, (std::vector{chain("document_1", PASS, JOINS_PREDECESSOR, "document_2"),
                                 chain("document_2", NOT_ASSESSED, NO_PREDECESSOR_IN_RUN)}));
}

TEST(AssessChains, DuplicatePeriodsNameTheFirstOtherCopy) {
  const std::vector statements = {statement(january("document_1")), statement(january("document_2")),
                                  statement(january("document_3")), statement(february("document_4"))};
  // A copy never names itself, so document_1 points to document_2 while the other two point to
  // document_1. February is still judged, against the first of the three equal candidates.
  EXPECT_EQ(assess_chains(statements, true, kNextDay),
            (std::vector{chain("document_1", FAIL, DUPLICATE_PERIOD, "document_2"),
                         chain("document_2", FAIL, DUPLICATE_PERIOD, "document_1"),
                         chain("document_3", FAIL, DUPLICATE_PERIOD, "document_1"),
                         chain("document_4", PASS, JOINS_PREDECESSOR, "document_1")}));
}

TEST(AssessChains, MissingMonthIsAGapAgainstTheLatestEarlierStart) {
  // Built from February so that the opening balance still matches January's closing one, leaving
  // the absent month as the only fault.
  StatementSpec march = february("document_2");
  march.start = day(2024, 3, 1);
  march.end = day(2024, 3, 31);
  EXPECT_EQ(assess_chains({statement(january("document_1")), statement(march)}, true, kNextDay)[1],
            chain("document_2", FAIL, PERIOD_GAP, "document_1"));

  // The candidate starting latest is the predecessor, even though the other ends right before.
  StatementSpec straddling = january("document_2");
  // Starts January 15, later than document_1's January 1, so it is the predecessor. It ends
  // February 14, so the next period should open on February 15; document_3 opens on February 1 and
  // gets a gap.
  straddling.start = day(2024, 1, 15);
  straddling.end = day(2024, 2, 14);
  EXPECT_EQ(assess_chains({statement(january("document_1")), statement(straddling), statement(february("document_3"))},
                          true, kNextDay)[2],
            chain("document_3", FAIL, PERIOD_GAP, "document_2"));
}

TEST(AssessChains, SameStartDifferentEndsNeverChain) {
  StatementSpec longer = january("document_2");
  // Both periods start January 1, and a predecessor has to start earlier. The ends differ, so they
  // are not duplicates either.
  longer.end = day(2024, 2, 15);
  const auto chains = assess_chains({statement(january("document_1")), statement(longer)}, true, kNextDay);
  EXPECT_EQ(chains[0].reason, NO_PREDECESSOR_IN_RUN);
  EXPECT_EQ(chains[1].reason, NO_PREDECESSOR_IN_RUN);
}

TEST(AssessChains, BalancesCompareByExactValue) {
  struct Case {
    const char* why;
    std::optional<std::string> closing;
    std::optional<std::string> opening;
    std::string_view status;
    std::string_view reason;
  };
  // Balances are compared as numbers: 1250.5 equals 1250.50, while 1250.51 is a cent off. An
  // absent balance on either side leaves the pair unjudged, but document_1 is still named as
  // predecessor.
  const Case cases[] = {
      {"same value, other scale", "1250.5", "1250.50", PASS, JOINS_PREDECESSOR},
      {"one cent apart", "1250.50", "1250.51", FAIL, OPENING_DISAGREES},
      {"no closing control", std::nullopt, "1250.50", NOT_ASSESSED, CONTROL_NOT_AVAILABLE},
      {"no opening control", "1250.50", std::nullopt, NOT_ASSESSED, CONTROL_NOT_AVAILABLE},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSpec first = january("document_1");
    first.closing = entry.closing;
    StatementSpec second = february("document_2");
    second.opening = entry.opening;
    EXPECT_EQ(assess_chains({statement(first), statement(second)}, true, kNextDay)[1],
              chain("document_2", entry.status, entry.reason, "document_1"));
  }
}

TEST(AssessChains, ControlWithoutValueOrBoundToAPageIsNotAvailable) {
  StatementResult first = statement(january("document_1"));
  // The control is there but holds no value, which counts the same as having none.
  first.controls = {testing::balance_control("closing_balance", std::nullopt)};
  StatementResult second = statement(february("document_2"));
  // The value would match, but the name ties it to page 1, so it does not serve as the statement's
  // opening balance.
  second.controls = {testing::balance_control("page_1.opening_balance", "1250.50")};
  StatementResult complete_first = statement(january("document_1"));
  EXPECT_EQ(assess_chains({first, statement(february("document_2"))}, true, kNextDay)[1].reason, CONTROL_NOT_AVAILABLE);
  EXPECT_EQ(assess_chains({complete_first, second}, true, kNextDay)[1].reason, CONTROL_NOT_AVAILABLE);
}

TEST(AssessChains, UnidentifiedAndIncompleteAreNotAssessed) {
  StatementSpec unidentified = january("document_1");
  unidentified.identified = false;
  // document_1 has the same dates as document_2, yet it neither makes it a duplicate nor becomes
  // document_3's predecessor: an unidentified statement stays out of the chains.
  const std::vector statements = {statement(unidentified), statement(january("document_2")),
                                  statement(february("document_3"))};
  EXPECT_EQ(assess_chains(statements, true, kNextDay),
            (std::vector{chain("document_1", NOT_ASSESSED, IDENTITY_NOT_ESTABLISHED),
                         chain("document_2", NOT_ASSESSED, NO_PREDECESSOR_IN_RUN),
                         chain("document_3", PASS, JOINS_PREDECESSOR, "document_2")}));
  // With an incomplete inventory even the earliest statement is not said to lack a predecessor.
  // The identity reason still comes first for document_1.
  EXPECT_EQ(assess_chains(statements, false, kNextDay),
            (std::vector{chain("document_1", NOT_ASSESSED, IDENTITY_NOT_ESTABLISHED),
                         chain("document_2", NOT_ASSESSED, CHAIN_INVENTORY_INCOMPLETE),
                         chain("document_3", NOT_ASSESSED, CHAIN_INVENTORY_INCOMPLETE)}));
}

TEST(AssessChains, UndeclaredCadenceNamesTheLatestEarlierWithoutJudging) {
  const std::vector statements = {statement(january("document_1")), statement(january("document_2")),
                                  statement(february("document_3"))};
  // An empty map and one that names only another reader have to behave alike.
  for (const PeriodJoins& joins : {PeriodJoins{}, PeriodJoins{{"other-reader", PeriodJoin::kNextDay}}}) {
    // Without a cadence the two Januaries are not called duplicates either. document_3 still names
    // the latest earlier start, and the tie goes to the first in the input.
    EXPECT_EQ(assess_chains(statements, true, joins),
              (std::vector{chain("document_1", NOT_ASSESSED, NO_PREDECESSOR_IN_RUN),
                           chain("document_2", NOT_ASSESSED, NO_PREDECESSOR_IN_RUN),
                           chain("document_3", NOT_ASSESSED, CADENCE_NOT_ESTABLISHED, "document_1")}));
  }
}

TEST(AssessChains, DifferentChainKeysNeverChain) {
  struct Case {
    const char* why;
    std::string account;
    std::string currency;
  };
  // One row changes the account and the other the currency, so each part of the key is shown to
  // separate statements by itself.
  const Case cases[] = {{"other account", "acct-2", "CAD"}, {"other currency", "acct-1", "USD"}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSpec other = february("document_2");
    other.account = entry.account;
    other.currency = entry.currency;
    // Dates and balances would join here, so only the key keeps the two apart.
    EXPECT_EQ(assess_chains({statement(january("document_1")), statement(other)}, true, kNextDay)[1].reason,
              NO_PREDECESSOR_IN_RUN);
  }
}

}  // namespace
}  // namespace cw
