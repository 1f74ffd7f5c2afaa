#pragma once
// What a run's confirmed codes teach its client: the rows the client could have
// confirmed (a head its chart holds, a tax code it has), written into its history
// under one scope per statement of the run.
#include <optional>
#include <string>

#include "app/coding_api/frame.h"
#include "engine/categorise/base.h"
#include "engine/categorise/chart.h"
#include "engine/wire/view.h"

namespace cw::coding_api {

// The money direction of a row for the account the statement is of; none when
// the statement's kind was not declared as a bank or card statement.
std::optional<categorise::Direction> direction_of(const Statement& statement, const Row& row);

// The stored rows the client could have confirmed, each with its head as the
// chart prints it; refuses nothing.
Json fitting(const Json& rows, const clients::ClientProfile& profile, const std::optional<categorise::Chart>& chart);

// Replaces what this statement of this run taught the client by `rows`.
void learn(CodingApi& api, const Principal& who, const std::string& client_id, const std::string& run_id,
           const Statement& statement, const Json& rows);

// The scope every statement of a run teaches under.
std::string run_scope(const std::string& run_id);

}  // namespace cw::coding_api
