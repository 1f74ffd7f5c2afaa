#pragma once
// Duplicate flags across one listing of a firm's inbox: items of one client that share
// a file, a statement or an invoice, found by their keys on every listing and never
// stored. The keys travel in each view's private "_keys" member and leave with it.
#include <string_view>

#include "app/intake/run_reads.h"
#include "app/intake/seams.h"
#include "engine/core/json.h"

namespace cw::intake {

inline constexpr std::string_view KEYS_MEMBER = "_keys";

// The key pairs [kind, key] a finished result gives the item's file `ref`: route
// "statement" over a run result, any other over a documents result. Empty without a
// duplicate key.
Json result_keys(const Intake& intake, const IntakeItem& item, std::string_view route, const Json& result,
                 std::string_view ref);
// The same, keying each result once for all the views `reads` serves.
Json result_keys(const Intake& intake, const IntakeItem& item, std::string_view route, const Json& result,
                 std::string_view ref, RunReads& reads);
// Appends a duplicate entry to each view for every group of the same (client, kind,
// key) it shares with another item, turns a "ready" or "exported" one "duplicate",
// and removes "_keys" from every view.
void pair_results(Json& views);

}  // namespace cw::intake
