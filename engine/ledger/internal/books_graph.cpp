/*
 * Pairs statement rows with ledger transactions and supplies the smaller tests around that
 * pairing. max_matching turns a Graph into a row-to-transaction Pairing; not_always_paired then
 * takes such a pairing and its reverse and finds which items could have been left out instead. The
 * remaining functions work on amounts: backing by another statement, sums of several entries, and
 * printed against ledger balances. They keep no state between calls.
 */
#include "engine/ledger/internal/books_graph.h"

#include <cstddef>
#include <cstdlib>

#include "engine/core/errors.h"
#include "engine/export/flat/signing.h"
#include "engine/export/refusal.h"

namespace cw::books_check {

IdLists Graph::reverse() const {
  IdLists back;
  // Entering every transaction first gives unlisted ones an empty list and lets the lookup below
  // tell an unknown id from one not met yet.
  for (const std::string& txn : txns) back[txn];
  for (const std::string& row : rows) {
    const auto listed = edges.find(row);
    if (listed == edges.end()) continue;
    for (const std::string& txn : listed->second) {
      const auto found = back.find(txn);
      if (found == back.end()) throw InvalidValue("a candidate is not among the graph's transactions");
      found->second.push_back(row);
    }
  }
  return back;
}

Pairing max_matching(const Graph& graph) {
  // Positions instead of ids, so that one search touches each transaction once.
  std::unordered_map<std::string, std::size_t> txn_position;
  for (std::size_t position = 0; position < graph.txns.size(); ++position) {
    // A repeated id keeps its first position, so edges to it lead to one slot only.
    txn_position.try_emplace(graph.txns[position], position);
  }
  std::vector<std::vector<std::size_t>> candidates(graph.rows.size());
  for (std::size_t row = 0; row < graph.rows.size(); ++row) {
    const auto listed = graph.edges.find(graph.rows[row]);
    if (listed == graph.edges.end()) continue;
    // An edge to an id outside txns makes at() throw std::out_of_range.
    for (const std::string& txn : listed->second) candidates[row].push_back(txn_position.at(txn));
  }
  constexpr std::size_t kFree = static_cast<std::size_t>(-1);
  std::vector<std::size_t> owner(graph.txns.size(), kFree);
  // The row whose search last saw each transaction stands for that search's seen set.
  std::vector<std::size_t> seen_by(graph.txns.size(), kFree);
  struct Frame {
    std::size_t row;
    // Index of the next candidate to try; once one has been taken, the candidate in hand is at
    // next - 1.
    std::size_t next;
  };
  std::vector<Frame> path;
  // Each start row adds at most one pair, and a row once paired stays paired, though its
  // transaction may change. With A listing t1, t2 and B listing t1, A first takes t1; B then asks
  // for t1, its owner A moves on to t2, and the result is B-t1, A-t2.
  for (std::size_t start = 0; start < graph.rows.size(); ++start) {
    path.assign(1, Frame{start, 0});
    while (!path.empty()) {
      Frame& frame = path.back();
      if (frame.next == candidates[frame.row].size()) {
        // No augmenting path through this row: its caller tries its next candidate.
        path.pop_back();
        continue;
      }
      // The index advances before any push, because push_back may move the frames and leave the
      // reference `frame` dangling.
      const std::size_t txn = candidates[frame.row][frame.next++];
      if (seen_by[txn] == start) continue;
      seen_by[txn] = start;
      if (owner[txn] != kFree) {
        // The transaction is taken, so its owner is asked to find another one; the present owner
        // keeps it unless the whole path succeeds.
        path.push_back(Frame{owner[txn], 0});
        continue;
      }
      // A free transaction: every row on the path takes the one it was trying.
      for (const Frame& step : path) owner[candidates[step.row][step.next - 1]] = step.row;
      path.clear();
    }
  }
  Pairing matching;
  for (std::size_t txn = 0; txn < owner.size(); ++txn) {
    if (owner[txn] != kFree) matching[graph.rows[owner[txn]]] = graph.txns[txn];
  }
  return matching;
}

IdSet not_always_paired(const std::vector<std::string>& left, const IdLists& edges, const Pairing& matched,
                        const Pairing& back) {
  IdSet reached;
  std::vector<std::string> queue;
  for (const std::string& item : left) {
    // insert reports whether the item is new, so a repeated item is queued once and the search
    // ends.
    if (!matched.contains(item) && reached.insert(item).second) queue.push_back(item);
  }
  for (std::size_t front = 0; front < queue.size(); ++front) {
    const auto listed = edges.find(queue[front]);
    if (listed == edges.end()) continue;
    for (const std::string& other : listed->second) {
      const auto partner = back.find(other);
      // With A and B both listing only t1 and A paired to it, B is free, t1 leads back to A, and
      // both are returned: either could be the one left over.
      if (partner != back.end() && reached.insert(partner->second).second) queue.push_back(partner->second);
    }
  }
  return reached;
}

bool pair_backed(const Row& row, const Decimal& amount, const LedgerTxn& txn,
                 const std::unordered_map<std::string, const Statement*>& paired, int window) {
  const auto found = paired.find(txn.counter_account.value_or(""));
  if (found == paired.end() || !row.date) return false;
  const Statement& other = *found->second;
  for (const Row& other_row : other.rows) {
    if (!other_row.date) continue;
    Decimal other_amount;
    try {
      other_amount = signed_amount(other, other_row);
    } catch (const ExportRefused&) {
      // That account's type is not established: its rows back nothing.
      continue;
    }
    // The window is inclusive and works in both directions: with a window of 3, a row of -120.00
    // on the 10th is backed by 120.00 from the 7th to the 13th.
    if (other_amount == -amount && std::abs(days_between(*row.date, *other_row.date)) <= window) return true;
  }
  return false;
}

namespace {

void add_subsets(const Decimal& target, const std::vector<std::pair<std::string, Decimal>>& pool, std::size_t size,
                 std::size_t from, std::vector<std::size_t>& chosen, const Decimal& sum, IdSet& found) {
  if (chosen.size() == size) {
    if (sum == target) {
      for (const std::size_t position : chosen) found.insert(pool[position].first);
    }
    return;
  }
  // Stops when too few entries remain to fill the set: with 5 entries and size 3, the first pick
  // goes no further than position 2. Starting from position + 1 below means each combination comes
  // up once.
  for (std::size_t position = from; position + (size - chosen.size()) <= pool.size(); ++position) {
    chosen.push_back(position);
    // The sum goes down as a new value, so only `chosen` has to be undone after the call.
    add_subsets(target, pool, size, position + 1, chosen, sum + pool[position].second, found);
    chosen.pop_back();
  }
}

}  // namespace

IdSet subset_sum(const Decimal& target, const std::vector<std::pair<std::string, Decimal>>& pool, int max_parts) {
  IdSet found;
  std::vector<std::size_t> chosen;
  // Sizes start at 2, so an entry equal to the target by itself isn't reported; max_parts below 2
  // gives an empty set. The work grows steeply with pool size and max_parts, as no branch is cut
  // by its sum.
  for (int size = 2; size <= max_parts && static_cast<std::size_t>(size) <= pool.size(); ++size) {
    add_subsets(target, pool, static_cast<std::size_t>(size), 0, chosen, Decimal(), found);
  }
  return found;
}

std::optional<Decimal> holder(const Statement& statement, const std::optional<Decimal>& value) {
  if (!value) return std::nullopt;
  return statement.document_kind == CARD_STATEMENT ? -*value : *value;
}

Balance balance(std::string name, const std::optional<Decimal>& printed, const std::optional<Decimal>& ledger) {
  if (!printed || !ledger)
    return Balance{.name = std::move(name), .printed = printed, .ledger = ledger, .status = NOT_COMPARED};
  if (*printed == *ledger) {
    return Balance{.name = std::move(name),
                   .printed = printed,
                   .ledger = ledger,
                   .status = AGREES,
                   .difference = Decimal::from_int(0, 2)};
  }
  // The sign shows the direction: printed 100.00 against ledger 90.00 gives -10.00.
  return Balance{.name = std::move(name),
                 .printed = printed,
                 .ledger = ledger,
                 .status = DIFFERS,
                 .difference = *ledger - *printed};
}

}  // namespace cw::books_check
