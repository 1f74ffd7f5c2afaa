/*
 * Tests the graph and sum searches beneath the books check: maximum matching, the ids that some
 * maximum matching leaves out, subsets that add up to an amount, and transfers backed by another
 * account's statement. Hand-made cases pin exact pairs, which depend on candidate order. Random
 * cases compare the matching and the subset search with slow searches that try every choice, and a
 * very long chain exercises the depth of the matching search. max_matching runs first, and its
 * pairing, with the same pairing reversed, is the input of not_always_paired.
 */
#include "engine/ledger/internal/books_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "tests/engine/ledger/books_fixture.h"

namespace cw::books_check {
namespace {

using testing::money;

// Turns row to transaction into transaction to row. If two rows held the same transaction, the
// later would overwrite the earlier and the result would be smaller, which the random test uses to
// check that pairs are one to one.
Pairing reversed(const Pairing& matching) {
  Pairing back;
  for (const auto& [row, txn] : matching) back[txn] = row;
  return back;
}
IdSet loose_rows(const Graph& graph) {
  const Pairing matching = max_matching(graph);
  return not_always_paired(graph.rows, graph.edges, matching, reversed(matching));
}

TEST(BooksGraph, SmallCases) {
  // No edges: nothing paired, every row can be left over.
  const Graph empty{.rows = {"row:1", "row:2"}, .txns = {"T1"}};
  EXPECT_TRUE(max_matching(empty).empty());
  EXPECT_EQ(loose_rows(empty), (IdSet{"row:1", "row:2"}));
  // reverse() has an entry for each listed transaction, even one without edges, so at() finds T1
  // with an empty list.
  EXPECT_EQ(empty.reverse().at("T1"), std::vector<std::string>{});

  // Two rows with the one same candidate: the first takes it, either can be left over.
  const Graph shared{.rows = {"row:1", "row:2"}, .txns = {"T1"}, .edges = {{"row:1", {"T1"}}, {"row:2", {"T1"}}}};
  EXPECT_EQ(max_matching(shared), (Pairing{{"row:1", "T1"}}));
  EXPECT_EQ(loose_rows(shared), (IdSet{"row:1", "row:2"}));
  EXPECT_EQ(shared.reverse().at("T1"), (std::vector<std::string>{"row:1", "row:2"}));

  // Two rows listing both: both paired, nobody left over.
  const Graph both{
      .rows = {"row:1", "row:2"}, .txns = {"T1", "T2"}, .edges = {{"row:1", {"T1", "T2"}}, {"row:2", {"T1", "T2"}}}};
  EXPECT_EQ(max_matching(both).size(), 2u);
  EXPECT_TRUE(loose_rows(both).empty());

  // The later row's search moves the first row on to its second candidate.
  const Graph moved{
      .rows = {"row:1", "row:2"}, .txns = {"T1", "T2"}, .edges = {{"row:1", {"T1", "T2"}}, {"row:2", {"T1"}}}};
  // row:1 takes T1 first. row:2 lists only T1, so row:1 gives it up and goes on to T2; without
  // that move only one pair would be made.
  EXPECT_EQ(max_matching(moved), (Pairing{{"row:1", "T2"}, {"row:2", "T1"}}));
  EXPECT_TRUE(loose_rows(moved).empty());

  // An edge to a transaction the graph does not list is a broken caller.
  const Graph broken{.rows = {"row:1"}, .txns = {}, .edges = {{"row:1", {"T9"}}}};
  EXPECT_THROW(broken.reverse(), InvalidValue);
}

// Every matching of a small graph, by trying every choice for every row.
void all_matchings(const Graph& graph, std::size_t row, Pairing& current, std::vector<Pairing>& out) {
  // Every row has been decided, so the current choices are one complete matching. Matchings that
  // are not maximum are collected too; the caller filters them by size.
  if (row == graph.rows.size()) {
    out.push_back(current);
    return;
  }
  // First the branch that leaves this row unpaired, then one branch for each candidate that is
  // still free.
  all_matchings(graph, row + 1, current, out);
  const auto listed = graph.edges.find(graph.rows[row]);
  if (listed == graph.edges.end()) return;
  for (const std::string& txn : listed->second) {
    const bool used = std::any_of(current.begin(), current.end(), [&](const auto& pair) { return pair.second == txn; });
    if (used) continue;
    current[graph.rows[row]] = txn;
    all_matchings(graph, row + 1, current, out);
    // Undoes the choice, so that the next candidate starts from the same partial matching.
    current.erase(graph.rows[row]);
  }
}

TEST(BooksGraph, AgreesWithBruteForceOnRandomGraphs) {
  // The fixed seed repeats the same sequence on each run, so a failing round number can be
  // reproduced.
  std::mt19937 random(34103);
  const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Graph graph;
    // At most six rows and six transactions, which keeps the full search small: even with every
    // edge present there are 13,327 matchings.
    const int row_count = pick(7);
    const int txn_count = pick(7);
    for (int index = 0; index < row_count; ++index) graph.rows.push_back("row:" + std::to_string(index));
    for (int index = 0; index < txn_count; ++index) graph.txns.push_back("T" + std::to_string(index));
    for (const std::string& row : graph.rows) {
      std::vector<std::string> candidates;
      for (const std::string& txn : graph.txns) {
        if (pick(3) == 0) candidates.push_back(txn);
      }
      std::shuffle(candidates.begin(), candidates.end(), random);
      // A row without candidates is sometimes stored with an empty list and sometimes left out of
      // the edges, so both forms are covered.
      if (!candidates.empty() || pick(2) == 0) graph.edges[row] = candidates;
    }

    std::vector<Pairing> every;
    Pairing current;
    all_matchings(graph, 0, current, every);
    std::size_t maximum = 0;
    for (const Pairing& matching : every) maximum = std::max(maximum, matching.size());
    IdSet rows_left;
    IdSet txns_left;
    for (const Pairing& matching : every) {
      // Only maximum matchings decide who can be left over. A smaller one leaves out rows that a
      // maximum matching might always pair.
      if (matching.size() != maximum) continue;
      const Pairing back = reversed(matching);
      for (const std::string& row : graph.rows) {
        if (!matching.contains(row)) rows_left.insert(row);
      }
      for (const std::string& txn : graph.txns) {
        if (!back.contains(txn)) txns_left.insert(txn);
      }
    }

    const Pairing matching = max_matching(graph);
    EXPECT_EQ(matching.size(), maximum);
    const Pairing back = reversed(matching);
    EXPECT_EQ(back.size(), matching.size());  // one to one
    for (const auto& [row, txn] : matching) {
      // at() throws if a paired row has no edge list, so an invented pair fails the test here or
      // in the search below.
      const std::vector<std::string>& listed = graph.edges.at(row);
      EXPECT_NE(std::find(listed.begin(), listed.end(), txn), listed.end());
    }
    EXPECT_EQ(not_always_paired(graph.rows, graph.edges, matching, back), rows_left);
    // The same function answers for transactions once the sides are swapped: the edges are
    // reversed and the two pairings change places.
    EXPECT_EQ(not_always_paired(graph.txns, graph.reverse(), back, matching), txns_left);
  }
}

TEST(BooksGraph, AnAugmentingPathThroughTwoHundredThousandRows) {
  // Row i lists T_i then T_{i+1}; the last row lists only T_0, which every row must
  // pass on to the next for it to be placed.
  constexpr int kRows = 200'000;
  // With three transactions: row:0 takes T0 and row:1 takes T1, then row:last wants T0, so row:0
  // moves to T1 and row:1 to T2. At full size that one search passes through 199,999 rows, so a
  // search that recursed once per row would need a stack that deep.
  Graph graph;
  for (int index = 0; index < kRows; ++index) graph.txns.push_back("T" + std::to_string(index));
  for (int index = 0; index + 1 < kRows; ++index) {
    graph.rows.push_back("row:" + std::to_string(index));
    graph.edges[graph.rows.back()] = {"T" + std::to_string(index), "T" + std::to_string(index + 1)};
  }
  graph.rows.push_back("row:last");
  graph.edges["row:last"] = {"T0"};
  const Pairing matching = max_matching(graph);
  // ASSERT because the lookups below throw when a row was not placed.
  ASSERT_EQ(matching.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(matching.at("row:last"), "T0");
  EXPECT_EQ(matching.at("row:0"), "T1");
  EXPECT_EQ(matching.at("row:" + std::to_string(kRows - 2)), "T" + std::to_string(kRows - 1));
}

TEST(BooksSubsetSum, UnionOfEverySubsetThatAddsUp) {
  using Pool = std::vector<std::pair<std::string, Decimal>>;
  const Pool four = {{"a", money("60.00")}, {"b", money("40.00")}, {"c", money("30.00")}, {"d", money("70.00")}};
  // Two subsets reach 100.00, 60.00 + 40.00 and 30.00 + 70.00. The result is the union of their
  // ids and does not say which belong together.
  EXPECT_EQ(subset_sum(money("100.00"), four, 4), (IdSet{"a", "b", "c", "d"}));
  EXPECT_EQ(subset_sum(money("100"), four, 2), (IdSet{"a", "b", "c", "d"}));
  // A single entry equal to the target is never a subset here.
  EXPECT_TRUE(subset_sum(money("10.00"), Pool{{"a", money("10.00")}, {"b", money("5.00")}}, 2).empty());
  EXPECT_TRUE(subset_sum(money("10.00"), Pool{{"a", money("10.00")}}, 4).empty());
  EXPECT_TRUE(subset_sum(money("100.00"), four, 1).empty());
  // Equality is by value.
  EXPECT_EQ(subset_sum(money("10.0"), Pool{{"a", money("4.00")}, {"b", money("6")}}, 2), (IdSet{"a", "b"}));

  std::mt19937 random(34);
  for (int round = 0; round < 300; ++round) {
    Pool pool;
    const int size = std::uniform_int_distribution<int>(0, 8)(random);
    for (int index = 0; index < size; ++index) {
      // Zero and negative amounts are included, so a sum already past the target can still come
      // back to it, as 9 + (-3) = 6. A search that stopped at the first overshoot would miss such
      // subsets.
      pool.emplace_back("p" + std::to_string(index),
                        Decimal::from_int(std::uniform_int_distribution<int>(-3, 9)(random)));
    }
    const Decimal target = Decimal::from_int(std::uniform_int_distribution<int>(-5, 20)(random));
    const int max_parts = std::uniform_int_distribution<int>(1, 6)(random);
    IdSet expected;
    // Each bit of the mask stands for one pool entry. With at most eight entries there are no more
    // than 256 subsets to try.
    for (unsigned mask = 0; mask < (1u << size); ++mask) {
      const int parts = __builtin_popcount(mask);
      // A subset needs at least two parts, so a limit of 1 part expects nothing.
      if (parts < 2 || parts > max_parts) continue;
      Decimal sum;
      for (int index = 0; index < size; ++index) {
        if (mask & (1u << index)) sum += pool[index].second;
      }
      if (sum != target) continue;
      for (int index = 0; index < size; ++index) {
        if (mask & (1u << index)) expected.insert(pool[index].first);
      }
    }
    EXPECT_EQ(subset_sum(target, pool, max_parts), expected) << "round " << round;
  }
}

TEST(BooksPairBacked, TheOtherAccountPrintsTheOtherSide) {
  using testing::row;
  const Statement savings =
      testing::bank_statement({row(0, "2025-03-13", "500.00", "credit"), row(1, "2025-03-20", "500.00", "debit"),
                               row(2, nullptr, "7.00", "credit")});
  Statement untyped = savings;
  untyped.document_kind = std::nullopt;
  // The map holds pointers, so both statements must outlive the calls that use it.
  const std::unordered_map<std::string, const Statement*> paired = {{"SAV", &savings}, {"ODD", &untyped}};
  const Row transfer_out = row(4, "2025-03-10", "500.00", "debit");
  const Decimal out = money("-500.00");
  LedgerTxn to_savings = testing::txn("T1", "2025-03-10", "-500.00");
  to_savings.counter_account = "SAV";
  struct Case {
    const char* why;
    Row row;
    Decimal amount;
    std::optional<std::string> counter;
    int window;
    bool backed;
  };
  // The row is dated 2025-03-10 and the savings credit 2025-03-13, so a window of 3 reaches it and
  // 2 does not. In the case with the same direction the savings debit of 2025-03-20 would be the
  // right side but is seven days off. The untyped account gets a window of 31, so distance cannot
  // be the cause of its refusal.
  const Case cases[] = {
      {"the other side three days later, window 3", transfer_out, out, "SAV", 3, true},
      {"window + 1 days", transfer_out, out, "SAV", 2, false},
      {"an account not paired", transfer_out, out, "CHQ", 3, false},
      {"no counter account", transfer_out, out, std::nullopt, 3, false},
      {"a row without a date", row(4, nullptr, "500.00", "debit"), out, "SAV", 3, false},
      {"the same direction on the other statement", row(4, "2025-03-13", "500.00", "credit"), money("500.00"), "SAV", 3,
       false},
      {"the other account's type not established", transfer_out, out, "ODD", 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    LedgerTxn candidate = to_savings;
    candidate.counter_account = c.counter;
    EXPECT_EQ(pair_backed(c.row, c.amount, candidate, paired, c.window), c.backed);
  }
  // An absent or empty counter account is looked up as the empty id.
  LedgerTxn blank = to_savings;
  blank.counter_account = "";
  EXPECT_TRUE(pair_backed(transfer_out, out, blank, {{"", &savings}}, 3));
}

}  // namespace
}  // namespace cw::books_check
