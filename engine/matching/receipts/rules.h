#pragma once
// When one statement row and one receipt may be one payment, and whether a person's
// confirmed match still agrees with the current figures.
#include <vector>

#include "engine/matching/receipts/records.h"

namespace cw::matching {

// Everything but the amount agrees: the row's direction is known and equals the
// receipt's, the row's date lies in the receipt's window (days_before before its
// printed date to days_after after, both ends inside), and card end digits do not
// contradict each other where both sides print them.
bool fits(const BankRow& row, const Receipt& receipt, const Policy& policy);

// The receipt has a total equal to the row's amount, and fits.
bool is_candidate(const BankRow& row, const Receipt& receipt, const Policy& policy);

// The confirmed match derived again from the figures alone (the match record is not
// read): one receipt that is a candidate, or receipts that each have a total and fit
// the row and whose totals add exactly to its amount.
bool holds(const Match& match, const BankRow& row, const std::vector<Receipt>& receipts, const Policy& policy);

}  // namespace cw::matching
