#pragma once
// A client's receipt-matching file, matching.json: the receipts-expected setting,
// confirmed matches, rows set aside, the counts per month and the log of actions.
#include "engine/core/json.h"

namespace cw::binderquill {

// Adds each missing one of the five keys with its default, after the keys present.
void add_matching_defaults(Json& data);
// Whether a completed object has the shape this service writes.
bool matching_shape(const Json& data);
// Keeps the newest MAX_LOG entries of the log, in order.
void bound_log(Json& data);

}  // namespace cw::binderquill
