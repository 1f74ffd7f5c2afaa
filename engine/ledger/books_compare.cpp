/*
 * Compares a statement with its ledger account and sorts rows and transactions into buckets.
 * check_books first asks refusal whether a comparison can be made at all, then links rows to
 * transactions of equal signed amount, narrows those links by cheque number and transfer evidence,
 * and hands the graph to a maximum matching. Whatever has no link left is searched for late
 * postings, and what remains after that for splits. Rows and transactions are known throughout by
 * text ids, which key the maps the stages share.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/export/flat/signing.h"
#include "engine/export/refusal.h"
#include "engine/ledger/books_check.h"
#include "engine/ledger/internal/books_graph.h"

namespace cw::books_check {
namespace {

constexpr std::string_view kTransferEvidence = "transfer the other account's statement also prints";

// The first reason that applies wins, so the order decides what is reported. The period test also
// has to come before the read range test, which dereferences both dates. An absent or empty
// currency on either side skips the currency test.
std::optional<Reason> refusal(const Statement& statement, const LedgerAccount& ledger, const Policy& policy) {
  if (!reconciled(statement)) return STATEMENT_NOT_RECONCILED;
  if (!statement.period_start || !statement.period_end) return PERIOD_NOT_READ;
  try {
    require_kind(statement);
  } catch (const ExportRefused&) {
    return KIND_NOT_ESTABLISHED;
  }
  if (!ledger.complete) return LEDGER_INCOMPLETE;
  if (ledger.currency && !ledger.currency->empty() && statement.currency && !statement.currency->empty() &&
      *ledger.currency != *statement.currency) {
    return CURRENCY_DIFFERS;
  }
  // The margins let a late posting be told from a missing one. With delay_days 10 and a period of
  // 11 to 20 June, the ledger must have been read from 1 June or earlier to 30 June or later.
  if (ledger.read_from > add_days(*statement.period_start, -policy.delay_days()) ||
      ledger.read_to < add_days(*statement.period_end, policy.delay_days())) {
    return READ_RANGE_SHORT;
  }
  return std::nullopt;
}

// The ledger's transactions with every id unique: a repeated id takes "#2", "#3", ...
// after it, the first free among the ids given so far.
std::vector<LedgerTxn> unique_ids(const std::vector<LedgerTxn>& txns) {
  std::vector<LedgerTxn> unique;
  std::unordered_set<std::string> taken;
  for (const LedgerTxn& txn : txns) {
    LedgerTxn copy = txn;
    // Ids A, A#2, A come out as A, A#2, A#3, since the second A finds A#2 taken. The suffix is
    // added to the original id, not to the previous attempt.
    for (int suffix = 2; taken.contains(copy.txn_id); ++suffix) copy.txn_id = txn.txn_id + "#" + std::to_string(suffix);
    taken.insert(copy.txn_id);
    unique.push_back(std::move(copy));
  }
  return unique;
}

int gap(const Date& a, const Date& b) { return std::abs(days_between(a, b)); }

std::vector<std::string> sorted(const std::set<std::string>& ids) { return {ids.begin(), ids.end()}; }

// Item identifier to the identifiers of the other side it is listed with. std::set
// keeps them sorted as text (byte order), as the partner lists show them.
using Links = std::unordered_map<std::string, std::set<std::string>>;

// A transaction still in the running for one row. The pointer leads into check_books' own list,
// and backed is filled in only after the cheque tests have thinned the candidates.
struct Candidate {
  const LedgerTxn* txn;
  int gap;
  bool backed;
};

}  // namespace

// Once the check runs, each row ends as one item. A ledger transaction does too, unless it lies
// outside the period and nothing ties it to the statement.
BooksCheck check_books(const Statement& statement, const LedgerAccount& ledger, const std::vector<Paired>& paired,
                       const Policy& policy) {
  if (const std::optional<Reason> reason = refusal(statement, ledger, policy)) return not_run(*reason, policy);
  const Date period_start = *statement.period_start;
  const Date period_end = *statement.period_end;
  const auto in_period = [&](const LedgerTxn& txn) { return period_start <= txn.when && txn.when <= period_end; };
  const int window = policy.window_days();

  // The maps below hold pointers into this list, so it must not grow or be reordered after this
  // point.
  const std::vector<LedgerTxn> txn_list = unique_ids(ledger.txns);
  std::unordered_map<std::string, const LedgerTxn*> txns;
  for (const LedgerTxn& txn : txn_list) txns[txn.txn_id] = &txn;

  std::unordered_map<std::string, const Row*> rows;
  std::unordered_map<std::string, Decimal> amounts;
  std::unordered_map<std::string, std::optional<std::string>> numbers;
  for (const Row& row : statement.rows) {
    // The ref keys the row in the maps below, so row indexes have to be distinct within a
    // statement.
    const std::string ref = row_ref(row);
    rows[ref] = &row;
    amounts[ref] = signed_amount(statement, row);
    numbers[ref] = cheque_number(row.description);
  }
  std::unordered_map<std::string, const Statement*> by_account;
  for (const Paired& other : paired) by_account[other.ledger_account_id] = &other.statement;

  std::vector<Item> items;
  std::vector<std::string> live_rows;
  for (const Row& row : statement.rows) {
    const std::string ref = row_ref(row);
    if (row.date) {
      live_rows.push_back(ref);
    } else {
      items.push_back(Item{.side = STATEMENT_SIDE,
                           .ref = ref,
                           .when = std::nullopt,
                           .amount = amounts.at(ref),
                           .bucket = UNSUPPORTED,
                           .reason = ROW_UNDATED});
    }
  }
  std::vector<std::string> live_txns;
  for (const LedgerTxn& txn : txn_list) {
    // A foreign transaction never enters the graph, and one dated outside the period gives no
    // item.
    if (!txn.foreign) {
      live_txns.push_back(txn.txn_id);
    } else if (in_period(txn)) {
      items.push_back(Item{.side = LEDGER_SIDE,
                           .ref = txn.txn_id,
                           .when = txn.when,
                           .amount = txn.amount,
                           .bucket = UNSUPPORTED,
                           .reason = FOREIGN_CURRENCY,
                           .kind = txn.kind});
    }
  }

  // Candidates: the same signed amount within the window, found through the amounts.
  std::unordered_map<Decimal, std::vector<const LedgerTxn*>> live_by_amount;
  for (const std::string& id : live_txns) live_by_amount[txns.at(id)->amount].push_back(txns.at(id));
  Graph graph{.rows = live_rows, .txns = live_txns};
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> evidence;
  for (const std::string& ref : live_rows) {
    const Row& row = *rows.at(ref);
    const Decimal& amount = amounts.at(ref);
    const std::optional<std::string>& number = numbers.at(ref);
    std::vector<Candidate> near;
    if (const auto same = live_by_amount.find(amount); same != live_by_amount.end()) {
      for (const LedgerTxn* txn : same->second) {
        const int apart = gap(*row.date, txn->when);
        if (apart <= window) near.push_back(Candidate{txn, apart, false});
      }
    }
    if (number) {
      // A different cheque number rules a transaction out; the same one rules the rest out.
      std::erase_if(near, [&](const Candidate& c) { return c.txn->cheque_number && *c.txn->cheque_number != *number; });
      // A row printing 101 that has one candidate with 101 and one with no number keeps just the
      // first. With no 101 among them, candidates without a number stay.
      if (std::any_of(near.begin(), near.end(), [&](const Candidate& c) { return c.txn->cheque_number == number; })) {
        std::erase_if(near, [&](const Candidate& c) { return c.txn->cheque_number != number; });
      }
    }
    bool any_backed = false;
    for (Candidate& candidate : near) {
      candidate.backed = pair_backed(row, amount, *candidate.txn, by_account, window);
      any_backed = any_backed || candidate.backed;
    }
    // One backed candidate is enough to drop the unbacked ones; with none backed, the list stays
    // as it was.
    if (any_backed) std::erase_if(near, [](const Candidate& c) { return !c.backed; });
    // Nearest first, then earlier date, then id, so candidates at the same distance have a fixed
    // order. An ambiguous row lists its partners in this order.
    std::sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) {
      return std::tie(a.gap, a.txn->when, a.txn->txn_id) < std::tie(b.gap, b.txn->when, b.txn->txn_id);
    });
    // Creates the entry even when no candidate is left, which the later edges.at(ref) relies on.
    std::vector<std::string>& edge_list = graph.edges[ref];
    for (const Candidate& candidate : near) {
      edge_list.push_back(candidate.txn->txn_id);
      std::vector<std::string> texts = {"same amount, " + std::to_string(candidate.gap) + " day(s) apart"};
      if (number && candidate.txn->cheque_number == number) texts.push_back("cheque " + *number + " on both");
      if (candidate.backed) texts.emplace_back(kTransferEvidence);
      evidence[{ref, candidate.txn->txn_id}] = std::move(texts);
    }
  }

  // A ledger cheque number that some candidate row prints takes the transaction away
  // from the rows that print another number or none.
  const IdLists first_back = graph.reverse();
  // first_back keeps the links as they stood before this loop, so removing edges does not disturb
  // the lists being walked.
  for (const std::string& id : live_txns) {
    const std::optional<std::string>& number = txns.at(id)->cheque_number;
    if (!number || number->empty()) continue;
    const std::vector<std::string>& candidate_rows = first_back.at(id);
    if (std::none_of(candidate_rows.begin(), candidate_rows.end(),
                     [&](const std::string& ref) { return numbers.at(ref) == number; })) {
      continue;
    }
    for (const std::string& ref : candidate_rows) {
      // With cheque 204 in the ledger, one row printing 204 and another printing none, the second
      // row loses this link but may keep others.
      if (numbers.at(ref) != number) std::erase(graph.edges[ref], id);
    }
  }
  // Taken again after the removals, so that both sides see the same links.
  const IdLists back_edges = graph.reverse();

  const Pairing matching = max_matching(graph);
  Pairing owner;
  for (const auto& [ref, id] : matching) owner[id] = ref;
  // An item with candidates is ambiguous if it is in its side's set and matched if it is not. The
  // at() lookups of partners below rely on each such matched item having an entry in matching or
  // owner.
  const IdSet loose_rows = not_always_paired(graph.rows, graph.edges, matching, owner);
  const IdSet loose_txns = not_always_paired(graph.txns, back_edges, owner, matching);

  std::vector<std::string> unmatched_rows;
  for (const std::string& ref : live_rows) {
    const std::vector<std::string>& candidates = graph.edges.at(ref);
    const Item base{
        .side = STATEMENT_SIDE, .ref = ref, .when = rows.at(ref)->date, .amount = amounts.at(ref), .bucket = UNMATCHED};
    if (candidates.empty()) {
      unmatched_rows.push_back(ref);
    } else if (loose_rows.contains(ref)) {
      Item item = base;
      item.bucket = AMBIGUOUS;
      item.partners = candidates;
      items.push_back(std::move(item));
    } else {
      const std::string& partner = matching.at(ref);
      Item item = base;
      item.bucket = MATCHED;
      item.partners = {partner};
      item.evidence = evidence.at({ref, partner});
      // A matched row can still have had a choice: with 3 candidates the note counts 2 others.
      if (candidates.size() > 1) {
        item.evidence.push_back("interchangeable with " + std::to_string(candidates.size() - 1) +
                                " other(s) of this amount");
      }
      items.push_back(std::move(item));
    }
  }
  std::vector<std::string> unmatched_txns;
  for (const std::string& id : live_txns) {
    const LedgerTxn& txn = *txns.at(id);
    const std::vector<std::string>& candidates = back_edges.at(id);
    const Item base{
        .side = LEDGER_SIDE, .ref = id, .when = txn.when, .amount = txn.amount, .bucket = UNMATCHED, .kind = txn.kind};
    if (candidates.empty()) {
      unmatched_txns.push_back(id);
    } else if (loose_txns.contains(id)) {
      Item item = base;
      item.bucket = AMBIGUOUS;
      item.partners = candidates;
      items.push_back(std::move(item));
    } else {
      Item item = base;
      item.bucket = MATCHED;
      item.partners = {owner.at(id)};
      items.push_back(std::move(item));
    }
  }

  // The same amount on the other side, beyond the window but within the margin.
  Links delayed;
  std::unordered_map<Decimal, std::vector<std::string>> unmatched_by_amount;
  for (const std::string& id : unmatched_txns) unmatched_by_amount[txns.at(id)->amount].push_back(id);
  for (const std::string& ref : unmatched_rows) {
    const auto same = unmatched_by_amount.find(amounts.at(ref));
    if (same == unmatched_by_amount.end()) continue;
    for (const std::string& id : same->second) {
      const int apart = gap(*rows.at(ref)->date, txns.at(id)->when);
      // Equal amounts inside the window can reach this point when a cheque number or transfer
      // evidence broke their link, and those are not late postings. With a window of 3 and
      // delay_days of 10, gaps of 4 to 10 days count.
      if (apart > window && apart <= policy.delay_days()) {
        delayed[ref].insert(id);
        delayed[id].insert(ref);
      }
    }
  }

  // Splits and aggregates among what is left; searches only add, so their order
  // does not matter.
  struct PoolEntry {
    std::string id;
    Decimal amount;
    Date when;
  };
  // Items already linked to a late posting stay out of both pools, so a split never draws on them.
  std::vector<PoolEntry> ledger_pool;
  for (const std::string& id : unmatched_txns) {
    if (!delayed.contains(id)) ledger_pool.push_back(PoolEntry{id, txns.at(id)->amount, txns.at(id)->when});
  }
  std::vector<PoolEntry> statement_pool;
  for (const std::string& ref : unmatched_rows) {
    if (!delayed.contains(ref)) statement_pool.push_back(PoolEntry{ref, amounts.at(ref), *rows.at(ref)->date});
  }
  Links split;
  const auto search = [&](const PoolEntry& whole, const std::vector<PoolEntry>& pool) {
    std::vector<std::pair<std::string, Decimal>> parts;
    // Parts must have the sign of the whole. For a row of 30.00 a transaction of -10.00 is passed
    // over, so 40.00 less 10.00 is never offered as a split.
    const bool positive = whole.amount > Decimal();
    for (const PoolEntry& entry : pool) {
      if (entry.amount.is_zero() || (entry.amount > Decimal()) != positive) continue;
      if (gap(entry.when, whole.when) <= window) parts.emplace_back(entry.id, entry.amount);
    }
    // A split needs at least two parts, and a pool beyond the limit is not searched at all: 13
    // parts under the default limit of 12 add no links from this whole.
    if (parts.size() < 2 || parts.size() > static_cast<std::size_t>(policy.split_max_candidates())) return;
    for (const std::string& id : subset_sum(whole.amount, parts, policy.split_max_parts())) {
      split[whole.id].insert(id);
      split[id].insert(whole.id);
    }
  };
  // The first pass looks for one row posted as several transactions, the second for one
  // transaction covering several rows. An item can gain partners from both.
  for (const PoolEntry& row : statement_pool) search(row, ledger_pool);
  for (const PoolEntry& txn : ledger_pool) search(txn, statement_pool);

  const auto place_unmatched = [&](Item item) {
    if (const auto found = delayed.find(item.ref); found != delayed.end()) {
      item.bucket = UNSUPPORTED;
      item.reason = POSTED_BEYOND_WINDOW;
      item.partners = sorted(found->second);
    } else if (const auto part = split.find(item.ref); part != split.end()) {
      item.bucket = SPLIT;
      item.partners = sorted(part->second);
    }
    return item;
  };
  for (const std::string& ref : unmatched_rows) {
    items.push_back(place_unmatched(Item{.side = STATEMENT_SIDE,
                                         .ref = ref,
                                         .when = rows.at(ref)->date,
                                         .amount = amounts.at(ref),
                                         .bucket = UNMATCHED}));
  }
  std::int64_t outside = 0;
  for (const std::string& id : unmatched_txns) {
    const LedgerTxn& txn = *txns.at(id);
    Item item = place_unmatched(Item{
        .side = LEDGER_SIDE, .ref = id, .when = txn.when, .amount = txn.amount, .bucket = UNMATCHED, .kind = txn.kind});
    // Only a transaction still unmatched is left out and counted. One from the margin that is a
    // late posting or belongs to a split keeps its item, so the row naming it as partner points at
    // something listed.
    if (item.bucket == UNMATCHED && !in_period(txn)) {
      ++outside;
      continue;
    }
    items.push_back(std::move(item));
  }

  std::vector<Balance> balances = {
      balance("closing", holder(statement, statement.closing), ledger.balance_at_end),
      balance("opening", holder(statement, statement.opening), ledger.balance_before_start)};
  // A balance that was not compared also asks for review, even when every item matched.
  const bool review =
      std::any_of(items.begin(), items.end(), [](const Item& item) { return to_review(item.bucket); }) ||
      std::any_of(balances.begin(), balances.end(), [](const Balance& b) { return b.status != AGREES; });

  // Statement items in printed order (undated ones included), then ledger items by date and id.
  const auto order_key = [&](const Item& item) {
    // Ledger items all carry -1, so date and then id decide among them, while statement items are
    // told apart by their printed index. The key's first part is false for the statement, and
    // false sorts before true. cref lets the ids be compared without copying them.
    std::int64_t index = -1;
    if (item.side == STATEMENT_SIDE) {
      if (const auto found = rows.find(item.ref); found != rows.end()) index = found->second->index;
    }
    return std::make_tuple(item.side != STATEMENT_SIDE, index, item.when, std::cref(item.ref));
  };
  std::stable_sort(items.begin(), items.end(),
                   [&](const Item& a, const Item& b) { return order_key(a) < order_key(b); });

  return BooksCheck{.status = review ? ITEMS_TO_REVIEW : NOTHING_TO_REVIEW,
                    .reason = std::nullopt,
                    .window_days = window,
                    .balances = std::move(balances),
                    .items = std::move(items),
                    .outside_period = outside};
}

}  // namespace cw::books_check
