#pragma once
// One claimed item taken to the point where it can be dispatched: its files scanned,
// a photo rewritten as pixels only, its same-bytes key taken and the engine's one
// routing decision recorded, in that order, so the key and the decision are taken on
// the file exactly as it will be dispatched. The record itself is the caller's to write.
#include <filesystem>
#include <functional>

#include "app/intake/seams.h"
#include "engine/intake/route/route.h"

namespace cw::intake {

// The engine's routing decision for one stored file.
using RouteDecider = std::function<RouteDecision(const std::filesystem::path& path)>;

// Leaves the item "refused" (with its code), "not_identified" (decision set) or still
// "processing" (decision set, ready). An item in any other state is left as it is. An
// error a step raises passes out, with what the steps before it set kept on the item.
void prepare(
    const Intake& intake, IntakeItem& item,
    const RouteDecider& decide = [](const std::filesystem::path& path) { return decide_route(path); });

// True when the item's files may be read; false when the scan refused the item.
bool scan_item(const Intake& intake, IntakeItem& item);
// A photo rewritten from its pixels alone as "file.png", a capture's pages joined as
// "file.pdf"; a photo that cannot or should not be read refused, its bytes deleted.
void normalise_item(const Intake& intake, IntakeItem& item);

}  // namespace cw::intake
