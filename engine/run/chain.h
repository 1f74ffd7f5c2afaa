#pragma once
// The chain axis of a run: whether each statement joins the statement before it of
// the same account, under the cadence its reader declares. Reads statement results,
// never changes them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/results.h"

namespace cw {

inline constexpr std::string_view CHAIN_INVENTORY_INCOMPLETE = "chain_inventory_incomplete";
inline constexpr std::string_view DUPLICATE_PERIOD = "duplicate_period";
inline constexpr std::string_view NO_PREDECESSOR_IN_RUN = "no_predecessor_in_run";
inline constexpr std::string_view PERIOD_GAP = "period_gap";
inline constexpr std::string_view CONTROL_NOT_AVAILABLE = "chain_control_not_available";
inline constexpr std::string_view OPENING_DISAGREES = "opening_disagrees_with_predecessor_closing";
inline constexpr std::string_view JOINS_PREDECESSOR = "joins_predecessor";
inline constexpr std::string_view CADENCE_NOT_ESTABLISHED = "cadence_not_established";

// Reader id -> its declared period join.
using PeriodJoins = std::map<std::string, PeriodJoin, std::less<>>;

// One chain result per statement, in the order of `statements`. No predecessor is
// ever called absent unless the inventory is complete.
std::vector<ChainResult> assess_chains(const std::vector<StatementResult>& statements, bool inventory_complete,
                                       const PeriodJoins& joins = {});

}  // namespace cw
