#include "engine/matching/receipts/placement.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/matching/receipts/rules.h"

namespace cw::matching {
namespace {

using KeyList = std::vector<std::string>;

struct AmountDirection {
  Decimal amount;
  Direction direction;
  bool operator==(const AmountDirection&) const = default;
};

// Amounts equal in value share an entry (12.5 and 12.50): Decimal hashes its value.
struct AmountDirectionHash {
  std::size_t operator()(const AmountDirection& entry) const {
    return std::hash<Decimal>{}(entry.amount) * 31 + static_cast<std::size_t>(entry.direction);
  }
};

// Lists under keys kept in the order each key was first recorded.
class OrderedLists {
 public:
  void append(const std::string& key, const std::string& value) {
    const auto [found, inserted] = index_.try_emplace(key, lists_.size());
    if (inserted) lists_.emplace_back(key, KeyList{});
    lists_[found->second].second.push_back(value);
  }
  const std::vector<std::pair<std::string, KeyList>>& lists() const { return lists_; }

 private:
  std::vector<std::pair<std::string, KeyList>> lists_;
  std::unordered_map<std::string, std::size_t> index_;
};

// A confirmed match derived again, unless an earlier match placed one of its sides.
void place_confirmed(const Match& match, const std::unordered_map<std::string, const BankRow*>& by_row,
                     const std::unordered_map<std::string, const Receipt*>& by_doc, const Policy& policy,
                     Placement& out) {
  const auto row_found = by_row.find(match.row);
  const BankRow* row = row_found == by_row.end() ? nullptr : row_found->second;
  std::vector<Receipt> docs;
  for (const std::string& key : match.documents) {
    if (const auto found = by_doc.find(key); found != by_doc.end()) docs.push_back(*found->second);
  }
  if (out.rows.contains(match.row)) return;
  for (const std::string& key : match.documents) {
    if (out.documents.contains(key)) return;
  }
  if (row != nullptr && docs.size() == match.documents.size()) {
    const bool still = holds(match, *row, docs, policy);
    const Bucket bucket = still ? MATCHED : UNMATCHED;
    const std::optional<Note> note = still ? std::nullopt : std::optional(Note::kNoLongerHolds);
    out.rows.put(Placed{.key = row->key, .bucket = bucket, .partners = match.documents, .note = note});
    for (const Receipt& doc : docs) {
      out.documents.put(Placed{.key = doc.key, .bucket = bucket, .partners = {match.row}, .note = note});
    }
    return;
  }
  // The row or a receipt is no longer kept: the match cannot be re-checked.
  if (row != nullptr) {
    out.rows.put(Placed{.key = row->key, .bucket = UNMATCHED, .partners = match.documents, .note = Note::kSourceGone});
  }
  for (const Receipt& doc : docs) {
    out.documents.put(Placed{.key = doc.key, .bucket = UNMATCHED, .partners = {match.row}, .note = Note::kSourceGone});
  }
}

// Appends to `sets`, in lexicographic order of positions, every choice of `size`
// receipts of `near` (after those already chosen) whose totals add to `target`.
// Every choice is tried; nothing stops early.
void choose_sets(const std::vector<const Receipt*>& near, std::size_t size, std::size_t from,
                 std::vector<std::size_t>& chosen, const Decimal& sum, const Decimal& target,
                 std::vector<KeyList>& sets) {
  if (chosen.size() == size) {
    if (sum == target) {
      KeyList set;
      for (const std::size_t position : chosen) set.push_back(near[position]->key);
      sets.push_back(std::move(set));
    }
    return;
  }
  for (std::size_t position = from; position + (size - chosen.size()) <= near.size(); ++position) {
    chosen.push_back(position);
    choose_sets(near, size, position + 1, chosen, sum + *near[position]->amount, target, sets);
    chosen.pop_back();
  }
}

std::vector<KeyList> split_sets(const std::vector<const Receipt*>& near, const Decimal& target, const Policy& policy) {
  std::vector<KeyList> sets;
  const std::int64_t largest =
      std::min<std::int64_t>(policy.split_max_documents, static_cast<std::int64_t>(near.size()));
  std::vector<std::size_t> chosen;
  for (std::int64_t size = 2; size <= largest; ++size) {
    choose_sets(near, static_cast<std::size_t>(size), 0, chosen, Decimal(), target, sets);
  }
  return sets;
}

// The dated loose receipts by date, so that a row meets only those whose window can
// hold it instead of every loose receipt.
class LooseByDate {
 public:
  explicit LooseByDate(const std::vector<const Receipt*>& loose) {
    for (std::size_t position = 0; position < loose.size(); ++position) {
      if (loose[position]->date) by_day_.emplace_back(day_number(*loose[position]->date), position);
    }
    std::sort(by_day_.begin(), by_day_.end());
  }

  // Positions in the loose list, ascending, of the receipts whose window holds the
  // row's date; only the window is decided here.
  std::vector<std::size_t> in_window_of(const BankRow& row, const Policy& policy) const {
    std::vector<std::size_t> positions;
    if (!row.date) return positions;
    // Beyond any distance between two calendar dates, a reach is as good as endless.
    constexpr std::int64_t kEndless = 1'000'000'000;
    const std::int64_t day = day_number(*row.date);
    const std::int64_t earliest = day - std::clamp<std::int64_t>(policy.days_after, -kEndless, kEndless);
    const std::int64_t latest = day + std::clamp<std::int64_t>(policy.days_before, -kEndless, kEndless);
    const auto first = std::lower_bound(by_day_.begin(), by_day_.end(), std::pair{earliest, std::size_t{0}});
    for (auto entry = first; entry != by_day_.end() && entry->first <= latest; ++entry) {
      positions.push_back(entry->second);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
  }

 private:
  static std::int64_t day_number(const Date& date) { return std::chrono::sys_days{date}.time_since_epoch().count(); }

  std::vector<std::pair<std::int64_t, std::size_t>> by_day_;
};

// Keys each once, in order of first appearance.
KeyList distinct(const KeyList& keys) {
  KeyList result;
  std::unordered_set<std::string> seen;
  for (const std::string& key : keys) {
    if (seen.insert(key).second) result.push_back(key);
  }
  return result;
}

}  // namespace

Placement place(const std::vector<BankRow>& rows, const std::vector<Receipt>& receipts,
                const std::vector<Match>& matches, const Policy& policy) {
  // Where two inputs share a key, the later one is found.
  std::unordered_map<std::string, const BankRow*> by_row;
  for (const BankRow& row : rows) by_row[row.key] = &row;
  std::unordered_map<std::string, const Receipt*> by_doc;
  for (const Receipt& receipt : receipts) by_doc[receipt.key] = &receipt;
  Placement out;

  for (const Match& match : matches) place_confirmed(match, by_row, by_doc, policy, out);

  // What the confirmed matches placed takes no further part: nobody's candidate, no
  // part of any split.
  std::vector<const BankRow*> open_rows;
  for (const BankRow& row : rows) {
    if (!out.rows.contains(row.key)) open_rows.push_back(&row);
  }
  std::vector<const Receipt*> open_docs;
  for (const Receipt& receipt : receipts) {
    if (!out.documents.contains(receipt.key)) open_docs.push_back(&receipt);
  }

  // A row meets only the open receipts of its own amount and direction.
  std::unordered_map<AmountDirection, std::vector<const Receipt*>, AmountDirectionHash> index;
  for (const Receipt* receipt : open_docs) {
    if (receipt->amount) index[AmountDirection{*receipt->amount, receipt->direction}].push_back(receipt);
  }
  std::unordered_map<std::string, KeyList> doc_candidates;
  for (const Receipt* receipt : open_docs) doc_candidates[receipt->key];
  std::unordered_map<std::string, KeyList> row_candidates;
  for (const BankRow* row : open_rows) {
    if (!row->direction) continue;
    KeyList candidates;
    if (const auto entry = index.find(AmountDirection{row->amount, *row->direction}); entry != index.end()) {
      for (const Receipt* receipt : entry->second) {
        if (!fits(*row, *receipt, policy)) continue;
        candidates.push_back(receipt->key);
        doc_candidates[receipt->key].push_back(row->key);
      }
    }
    row_candidates[row->key] = std::move(candidates);
  }
  const auto candidates_of = [](const std::unordered_map<std::string, KeyList>& lists, const std::string& key) {
    const auto found = lists.find(key);
    return found == lists.end() ? KeyList{} : found->second;
  };

  // A pair that is each other's only candidate carries the proposal on both sides;
  // where either side has a second candidate, both are ambiguous.
  for (const BankRow* row : open_rows) {
    const KeyList candidates = candidates_of(row_candidates, row->key);
    if (candidates.empty()) continue;
    if (candidates.size() == 1 && candidates_of(doc_candidates, candidates.front()).size() == 1) {
      out.rows.put(Placed{.key = row->key, .bucket = UNMATCHED, .proposal = candidates.front()});
    } else {
      out.rows.put(Placed{.key = row->key, .bucket = AMBIGUOUS, .partners = candidates});
    }
  }
  for (const Receipt* receipt : open_docs) {
    const KeyList candidates = candidates_of(doc_candidates, receipt->key);
    if (candidates.empty()) continue;
    if (candidates.size() == 1 && candidates_of(row_candidates, candidates.front()).size() == 1) {
      out.documents.put(Placed{.key = receipt->key, .bucket = UNMATCHED, .proposal = candidates.front()});
    } else {
      out.documents.put(Placed{.key = receipt->key, .bucket = AMBIGUOUS, .partners = candidates});
    }
  }

  // Splits: only receipts without a candidate of their own and with a total.
  std::vector<const Receipt*> loose;
  for (const Receipt* receipt : open_docs) {
    if (receipt->amount && candidates_of(doc_candidates, receipt->key).empty()) loose.push_back(receipt);
  }
  const LooseByDate loose_by_date(loose);
  OrderedLists in_split;
  for (const BankRow* row : open_rows) {
    if (out.rows.contains(row->key) || !row->direction) continue;
    std::vector<const Receipt*> near;
    for (const std::size_t position : loose_by_date.in_window_of(*row, policy)) {
      if (fits(*row, *loose[position], policy)) near.push_back(loose[position]);
    }
    if (near.size() < 2) continue;
    if (static_cast<std::int64_t>(near.size()) > policy.split_max_candidates) {
      out.rows.put(Placed{.key = row->key, .bucket = UNMATCHED, .note = Note::kTooMany});
      continue;
    }
    std::vector<KeyList> sets = split_sets(near, row->amount, policy);
    if (sets.empty()) continue;
    // The first splits_listed sets; a negative count lists none.
    const auto listed_count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(policy.splits_listed, 0, static_cast<std::int64_t>(sets.size())));
    const bool more = static_cast<std::int64_t>(sets.size()) > policy.splits_listed;
    sets.resize(listed_count);
    for (const KeyList& set : sets) {
      for (const std::string& key : set) in_split.append(key, row->key);
    }
    out.rows.put(Placed{.key = row->key,
                        .bucket = POSSIBLE_SPLIT,
                        .splits = std::move(sets),
                        .note = more ? std::optional(Note::kMoreSplits) : std::nullopt});
  }
  for (const auto& [key, row_keys] : in_split.lists()) {
    out.documents.put(Placed{.key = key, .bucket = POSSIBLE_SPLIT, .partners = distinct(row_keys)});
  }

  // Whatever is left. A money-in row without a candidate or split is out of scope.
  for (const BankRow* row : open_rows) {
    if (out.rows.contains(row->key) || row->direction == Direction::kIn) continue;
    std::optional<Note> note;
    if (!row->direction) {
      note = Note::kNoDirection;
    } else if (!row->date) {
      note = Note::kNoDate;
    }
    out.rows.put(Placed{.key = row->key, .bucket = UNMATCHED, .note = note});
  }
  for (const Receipt* receipt : open_docs) {
    if (out.documents.contains(receipt->key)) continue;
    std::optional<Note> note;
    if (!receipt->amount) {
      note = Note::kNoAmount;
    } else if (!receipt->date) {
      note = Note::kNoDate;
    }
    out.documents.put(Placed{.key = receipt->key, .bucket = UNMATCHED, .note = note});
  }
  return out;
}

}  // namespace cw::matching
