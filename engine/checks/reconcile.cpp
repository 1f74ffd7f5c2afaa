/*
 * Scans the checks once for a forbidding status; an empty list has none and therefore passes.
 */
#include "engine/checks/reconcile.h"

#include <algorithm>

namespace cw {

std::string disposition_for(std::span<const CheckResult> checks) {
  const bool forbidden = std::any_of(checks.begin(), checks.end(), [](const CheckResult& check) {
    return check.status == FAIL || check.status == NOT_RUN;
  });
  return std::string(forbidden ? DISPOSITION_FAILED : DISPOSITION_PASS);
}

}  // namespace cw
