#pragma once
// The check of a person's confirmation against the current placement, and the count
// of a month's rows that no person has matched.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/matching/receipts/records.h"

namespace cw::matching {

// Why a confirmation may not stand, in the order the checks are made.
enum class Refusal : int {
  kRowNotInScope = 0,
  kRowMatched = 1,
  kChooseOnce = 2,
  kReceiptMatched = 3,
  kNotCandidate = 4,
  kNotListedSet = 5,
};
// The sentence shown to the person, as it stands.
std::string_view refusal_sentence(Refusal refusal);

// None when the person may confirm `row` as paid by `receipts` (in the order
// chosen); otherwise the first check that fails. A chosen receipt still held by a
// confirmed match that no longer holds or lost its other side counts as matched:
// that match must be undone before the receipt can be matched again.
std::optional<Refusal> confirmable(const BankRow& row, const std::vector<Receipt>& receipts, const Placement& placement,
                                   const Policy& policy);

// The rows in scope dated in `month` ("YYYY-MM") that are not matched and not set
// aside. A row without a month (absent from `month_of_row`, or none there) counts in
// no month.
std::int64_t unmatched_rows(const Placement& placement,
                            const std::unordered_map<std::string, std::optional<std::string>>& month_of_row,
                            std::string_view month, const std::vector<std::string>& set_aside);

}  // namespace cw::matching
