/*
 * Suggests a head for a transaction from earlier confirmations that share its vendor key. The
 * constructor files each usable confirmation under that key and its direction, evidence gathers
 * the entries that bear on one query, and suggest weighs them. A single agreed head is judged
 * first, then a dominant one, then agreement among the latest entries; failing those, the answer
 * names no head and lists the choices. The thresholds come from the policy given at construction.
 */
#include "engine/categorise/memory.h"

#include <algorithm>

#include "engine/categorise/ordered_counts.h"
#include "engine/categorise/text.h"

namespace cw::categorise {
namespace {

using Entry = ExactMemory::Entry;

// The head's most frequent tax code; equal counts go to the smallest code.
std::optional<std::string> tax_for(const std::vector<Entry>& entries, const std::string& account) {
  // Only entries coded to this head count, and those without a tax code cast no vote, so a head
  // never confirmed with a code yields none.
  OrderedMap<int> counts;
  for (const Entry& entry : entries) {
    if (entry.account == account && entry.tax_code && !entry.tax_code->empty()) ++counts[*entry.tax_code];
  }
  const std::pair<std::string, int>* best = nullptr;
  for (const auto& candidate : counts.entries()) {
    if (best == nullptr || candidate.second > best->second ||
        (candidate.second == best->second && candidate.first < best->first)) {
      best = &candidate;
    }
  }
  if (best == nullptr) return std::nullopt;
  return best->first;
}

// The heads of the last n entries by date, undated first, then by position.
std::vector<std::string> latest(std::vector<Entry> entries, int n) {
  // Undated entries sort to the front so that dated ones fill the end, where the latest are taken.
  // With n = 2, an undated entry, 5 January and 9 January give the heads of the two dated ones.
  // The position settles equal dates, because evidence hands over entries grouped by direction
  // rather than in list order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.when.has_value() != b.when.has_value()) return !a.when.has_value();
    if (a.when && *a.when != *b.when) return *a.when < *b.when;
    return a.order < b.order;
  });
  // A negative n takes nothing, and an n beyond the list takes all of it.
  const std::size_t take = std::min(entries.size(), static_cast<std::size_t>(std::max(n, 0)));
  std::vector<std::string> heads;
  for (std::size_t index = entries.size() - take; index < entries.size(); ++index) heads.push_back(entries[index].account);
  return heads;
}

std::string plural(int count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace

ExactMemory::ExactMemory(const std::vector<Confirmation>& confirmations, ExactPolicy policy) : policy_(policy) {
  for (std::size_t order = 0; order < confirmations.size(); ++order) {
    const Confirmation& confirmation = confirmations[order];
    std::string key = vendor_key(confirmation.description);
    // Without a vendor key or a head there is nothing to look up or suggest, so the row is
    // skipped. It still uses up its order number, which stays the position in the full list.
    if (key.empty() || confirmation.account.empty()) continue;
    std::vector<DirectionEntries>& directions = keys_[std::move(key)];
    // An absent direction is a group of its own, kept apart from in and out.
    auto found = std::find_if(directions.begin(), directions.end(),
                              [&](const DirectionEntries& held) { return held.direction == confirmation.direction; });
    if (found == directions.end()) found = directions.insert(directions.end(), {confirmation.direction, {}});
    found->entries.push_back({confirmation.when, order, confirmation.account, confirmation.tax_code});
  }
}

std::vector<Entry> ExactMemory::evidence(const std::string& key, std::optional<Direction> direction) const {
  std::vector<Entry> merged;
  const auto found = keys_.find(key);
  if (found == keys_.end()) return merged;
  const std::vector<DirectionEntries>& directions = found->second;
  // An unknown direction takes every group. It must return here: the loop below would look for the
  // absent direction twice and count those entries double.
  if (!direction) {
    for (const DirectionEntries& held : directions) merged.insert(merged.end(), held.entries.begin(), held.entries.end());
    return merged;
  }
  // Entries of the asked direction come first, then those with none recorded; entries of the
  // opposite direction are left out, so a refund does not draw on payments.
  for (const std::optional<Direction> wanted : {direction, std::optional<Direction>()}) {
    for (const DirectionEntries& held : directions) {
      if (held.direction == wanted) merged.insert(merged.end(), held.entries.begin(), held.entries.end());
    }
  }
  return merged;
}

std::optional<Suggestion> ExactMemory::suggest(std::string_view description, std::optional<Direction> direction) const {
  const std::vector<Entry> entries = evidence(vendor_key(description), direction);
  if (entries.empty()) return std::nullopt;
  const int uses = static_cast<int>(entries.size());
  OrderedMap<int> counts;
  for (const Entry& entry : entries) ++counts[entry.account];
  const std::pair<std::string, int>* top = nullptr;
  for (const auto& head : counts.entries()) {
    // Equal counts go to the smaller name, which keeps the result independent of the order of
    // confirmations.
    if (top == nullptr || head.second > top->second || (head.second == top->second && head.first < top->first)) {
      top = &head;
    }
  }
  const int distinct = static_cast<int>(counts.size());
  if (distinct == 1) {
    // Too few agreeing confirmations give no suggestion at all, not an inconsistent one.
    if (uses < policy_.min_uses) return std::nullopt;
    return Suggestion{top->first, tax_for(entries, top->first), Source::kExact,
                      "confirmed " + plural(uses, "time") + " for this client", std::nullopt, uses};
  }
  // The cast keeps the share fractional: 3 of 4 is 0.75, where integer division would give 0. The
  // uses reported are all the entries weighed, not just those for the winning head.
  if (uses >= policy_.min_uses_mixed && static_cast<double>(top->second) / uses >= policy_.dominance) {
    return Suggestion{top->first, tax_for(entries, top->first), Source::kExact,
                      "confirmed " + std::to_string(top->second) + " of " + std::to_string(uses) + " times for this client",
                      std::nullopt, uses};
  }
  // Most confirmed first; equal counts in order of first appearance.
  std::vector<std::pair<std::string, int>> order = counts.entries();
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const std::vector<std::string> last = latest(entries, policy_.recent);
  // The window must be full, so two entries cannot satisfy a recent of 3, and the empty check
  // protects front() when recent is 0. With recent 2 and dominance 0.8, A, A, A, B, B gives A a
  // share of only 0.6, so B is suggested and A becomes the alternative.
  if (static_cast<int>(last.size()) == policy_.recent && !last.empty() &&
      std::all_of(last.begin(), last.end(), [&](const std::string& head) { return head == last.front(); })) {
    std::vector<std::string> alternatives;
    for (const auto& [head, count] : order) {
      if (head != last.front()) alternatives.push_back(head);
    }
    return Suggestion{last.front(), tax_for(entries, last.front()), Source::kExact,
                      "the last " + std::to_string(policy_.recent) + " confirmations for this client agree (coded " +
                          std::to_string(distinct) + " ways over " + std::to_string(uses) + " rows)",
                      std::nullopt, uses, std::move(alternatives)};
  }
  std::vector<std::string> alternatives;
  for (const auto& [head, count] : order) alternatives.push_back(head);
  // The account stays empty, so bulk() is false and a person has to choose; every head seen is
  // offered.
  return Suggestion{std::nullopt, std::nullopt, Source::kInconsistent,
                    "coded to " + std::to_string(distinct) + " different accounts for this client before; choose one",
                    std::nullopt, uses, std::move(alternatives)};
}

}  // namespace cw::categorise
