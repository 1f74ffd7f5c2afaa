#pragma once
// The statement's identity, bound to the words it was printed on, or the one finding
// that says why it was not established.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/checks/binding.h"
#include "engine/model/identity.h"
#include "engine/model/inputs.h"
#include "engine/model/results.h"
#include "engine/readers/contract.h"

namespace cw::statement_checks {

struct IdentityOutcome {
  // None when the identity was not established.
  std::optional<StatementIdentity> identity;
  // At most one finding; exactly one whenever there is no identity.
  std::vector<Finding> findings;
};

// Nothing is inferred: only where no currency is printed may the caller's assertion
// supply it, and a printed currency that differs from the assertion is a conflict.
IdentityOutcome identity(const ParsedStatement& parsed, const Context& ctx, const RunContext& run,
                         const std::optional<std::string>& currency_assertion);

}  // namespace cw::statement_checks
