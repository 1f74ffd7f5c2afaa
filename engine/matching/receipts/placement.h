#pragma once
// Puts every statement row in scope and every receipt of one client in exactly one
// bucket: confirmed matches derived again, proposals where a row and a receipt are
// each other's only candidate, ambiguity where there are several, and the split sets
// of receipts that add up to a row without a candidate.
#include <vector>

#include "engine/matching/receipts/records.h"

namespace cw::matching {

// Every money-out row and every row of unknown direction is placed; a money-in row
// only where a confirmed match names it, a credit note is its candidate or it may be
// a split. Every receipt is placed. Rows, receipts and matches keep their input
// order in every list; nothing is sorted. Keys are expected unique on each side.
Placement place(const std::vector<BankRow>& rows, const std::vector<Receipt>& receipts,
                const std::vector<Match>& matches, const Policy& policy);

}  // namespace cw::matching
