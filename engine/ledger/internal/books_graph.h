#pragma once
// The books check's matching primitives: the candidate graph, a deterministic
// maximum one-to-one matching, the items some maximum matching leaves unpaired,
// transfer backing by a paired account's statement, and the exhaustive subset search.
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/wire/view.h"
#include "engine/ledger/books_check.h"

namespace cw::books_check {

using IdLists = std::unordered_map<std::string, std::vector<std::string>>;
using Pairing = std::unordered_map<std::string, std::string>;
using IdSet = std::unordered_set<std::string>;

// Statement rows (tried in this order) against ledger transactions; `edges` gives a
// row's candidates in preference order, and every id in it is one of `txns`.
struct Graph {
  std::vector<std::string> rows;
  std::vector<std::string> txns;
  IdLists edges = {};

  // Transaction id to the rows that list it, in row order; an empty list for a
  // transaction nobody lists. Throws InvalidValue for an edge to an unknown id.
  IdLists reverse() const;
};

// A maximum matching, row to transaction, by augmenting paths tried in a fixed order
// (rows in order, candidates in list order, one seen set per row), so the same graph
// always gives the same pairing. Iterative: a path may run through every row.
Pairing max_matching(const Graph& graph);

// The items of `left` that some maximum matching leaves unpaired: the free ones and
// every paired one an alternating path from a free one reaches. `matched` is a
// maximum matching from this side and `back` its reverse.
IdSet not_always_paired(const std::vector<std::string>& left, const IdLists& edges, const Pairing& matched,
                        const Pairing& back);

// True when the transaction is booked against a paired account whose own statement
// prints the other side (the negated amount) within `window` days of the row.
bool pair_backed(const Row& row, const Decimal& amount, const LedgerTxn& txn,
                 const std::unordered_map<std::string, const Statement*>& paired, int window);

// Every pool entry that lies in some set of 2 to `max_parts` entries whose amounts
// add exactly to `target`. Every combination is tried.
IdSet subset_sum(const Decimal& target, const std::vector<std::pair<std::string, Decimal>>& pool, int max_parts);

// A printed statement figure in the holder's sign: negated on a card statement.
std::optional<Decimal> holder(const Statement& statement, const std::optional<Decimal>& value);

// Agrees (difference 0.00), differs (ledger minus printed) or not compared.
Balance balance(std::string name, const std::optional<Decimal>& printed, const std::optional<Decimal>& ledger);

}  // namespace cw::books_check
