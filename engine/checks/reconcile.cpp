#include "engine/checks/reconcile.h"

#include <algorithm>

namespace cw {

std::string control_check_id(std::string_view control_id) { return "control_check:" + std::string(control_id); }

std::string disposition_for(std::span<const CheckResult> checks) {
  const bool forbidden = std::any_of(checks.begin(), checks.end(), [](const CheckResult& check) {
    return check.status == FAIL || check.status == NOT_RUN;
  });
  return std::string(forbidden ? DISPOSITION_FAILED : DISPOSITION_PASS);
}

}  // namespace cw
