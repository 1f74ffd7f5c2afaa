#pragma once
// The one rule that turns checks into a disposition (the check ids are in the model's vocabulary).
#include <span>
#include <string>
#include <string_view>

#include "engine/model/results.h"

namespace cw {

// VALUE_CHECK: opening balance plus the credits read minus the debits read, against
// the printed closing. COUNTS_CHECK: printed debit and credit counts against the rows
// read on each side.

// FAILED when any check is FAIL or NOT_RUN, else PASS; only statuses are read.
std::string disposition_for(std::span<const CheckResult> checks);

}  // namespace cw
