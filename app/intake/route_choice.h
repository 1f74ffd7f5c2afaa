#pragma once
// A person's choice of path for one intake item: the only way a file goes down a path
// the engine did not choose for it. Each choice is one more attempt; earlier ones stay.
#include <optional>
#include <string>

#include "app/intake/seams.h"

namespace cw::intake {

// Checks the item, claims it, records the choice and dispatches it alone; answers the
// item as dispatched. Refuses with ApiError (nothing changed); a store's refusal of the
// new run or batch is the new attempt's refusal, not an error.
IntakeItem choose_route(const Intake& intake, const IntakeItem& item, Route route,
                        const std::optional<std::string>& kind, const std::string& by, const std::string& who,
                        const std::optional<std::string>& currency);

}  // namespace cw::intake
