/*
 * Judges whether the receipts a person chose for a bank row may be confirmed as its match, words
 * each refusal, and counts a month's rows still unmatched. The checks and the count read a
 * placement made beforehand and change nothing, so an answer is only as current as that placement.
 */
#include "engine/matching/receipts/confirmation.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "engine/matching/receipts/rules.h"

namespace cw::matching {
namespace {

// The position is the refusal's value, so the order must follow the Refusal enum.
constexpr std::array<std::string_view, 6> kSentences = {
    "That row is not one a receipt can be matched to.",
    "That row is already matched. Undo its match first.",
    "Choose each receipt once.",
    "A receipt chosen is already matched. Undo its match first.",
    "That receipt is not a candidate for the row: the amount, the direction, the date window and any card end "
    "digits must all agree.",
    "Only a listed set of receipts can be confirmed as one payment.",
};

// Held by a confirmed match, whether or not that match still stands: a second match
// naming it would be passed over by the next placement and never show.
bool held_by_match(const Placed& placed) {
  return placed.bucket == MATCHED || placed.note == Note::kNoLongerHolds || placed.note == Note::kSourceGone;
}

}  // namespace

std::string_view refusal_sentence(Refusal refusal) { return kSentences.at(static_cast<std::size_t>(refusal)); }

std::optional<Refusal> confirmable(const BankRow& row, const std::vector<Receipt>& receipts, const Placement& placement,
                                   const Policy& policy) {
  const Placed* row_entry = placement.rows.find(row.key);
  if (row_entry == nullptr) return Refusal::kRowNotInScope;
  if (row_entry->bucket == MATCHED) return Refusal::kRowMatched;

  std::vector<std::string> chosen;
  for (const Receipt& receipt : receipts) chosen.push_back(receipt.key);
  // An empty choice gets the same refusal as a repeated one.
  if (chosen.empty()) return Refusal::kChooseOnce;
  if (std::unordered_set<std::string>(chosen.begin(), chosen.end()).size() != chosen.size()) {
    return Refusal::kChooseOnce;
  }
  for (const std::string& key : chosen) {
    // A receipt the placement does not list passes this step and is left to the candidate or set
    // test below.
    const Placed* entry = placement.documents.find(key);
    if (entry != nullptr && held_by_match(*entry)) return Refusal::kReceiptMatched;
  }

  if (receipts.size() == 1) {
    return is_candidate(row, receipts.front(), policy) ? std::nullopt : std::optional(Refusal::kNotCandidate);
  }
  // Only the listing is checked: the totals and the window were tested when it was made.
  std::sort(chosen.begin(), chosen.end());
  // Each listed set is copied to be sorted, so the order of choosing does not matter: b, a matches
  // a listed a, b.
  for (std::vector<std::string> set : row_entry->splits) {
    std::sort(set.begin(), set.end());
    if (set == chosen) return std::nullopt;
  }
  return Refusal::kNotListedSet;
}

std::int64_t unmatched_rows(const Placement& placement,
                            const std::unordered_map<std::string, std::optional<std::string>>& month_of_row,
                            std::string_view month, const std::vector<std::string>& set_aside) {
  const std::unordered_set<std::string> aside(set_aside.begin(), set_aside.end());
  std::int64_t count = 0;
  for (const Placed& placed : placement.rows) {
    if (placed.bucket == MATCHED || aside.contains(placed.key)) continue;
    const auto found = month_of_row.find(placed.key);
    // A row with no known month is not counted, since an empty optional never equals the month
    // asked for.
    if (found != month_of_row.end() && found->second == month) ++count;
  }
  return count;
}

}  // namespace cw::matching
