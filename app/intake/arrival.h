#pragma once
// One arrival turned into work for the engine: every received item prepared, then
// the statements sent as one run (so the chain across periods sees them together)
// and the documents as one batch per kind, each outcome recorded on every item as a
// new attempt.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/intake/prepare.h"
#include "app/intake/seams.h"

namespace cw::intake {

// Claims the arrival's received items and prepares, writes and dispatches them. An
// error while dispatching a group passes out, leaving that group and the later ones
// "processing" for the recovery.
void process_arrival(
    const Intake& intake, std::string_view tenant, std::string_view arrival_id,
    const RouteDecider& decide = [](const std::filesystem::path& path) { return decide_route(path); });

// One run (route "statement", no kind) or one batch of `kind` for the items, in order;
// each item gets an attempt and is written "dispatched", a store's refusal recorded
// as the attempt's refusal. Any other error passes out with nothing recorded.
void dispatch(const Intake& intake, std::span<IntakeItem> items, Route route, const std::optional<std::string>& kind,
              Source source, const std::optional<std::string>& by);

}  // namespace cw::intake
