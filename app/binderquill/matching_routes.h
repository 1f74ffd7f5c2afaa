#pragma once
// The plain functions of receipt matching that need the service or a placement,
// and the registration of the matching view's route.
#include <set>
#include <string>
#include <string_view>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/matching_rows.h"
#include "app/service/auth.h"
#include "app/service/router.h"
#include "engine/core/json.h"
#include "engine/matching/receipts/records.h"

namespace cw::binderquill {

// The month of the client's first row with key `row`, gathered afresh.
RowMonth row_month(const Binderquill& books, const Principal& who, std::string_view client_id, std::string_view row);

// The receipt keys a row is linked to: its partners, its proposal and every
// receipt of its listed splits; empty for a row the placement does not hold.
std::set<std::string> partners(const matching::Placement& placement, const std::string& row_key);

// {"rows": {...}, "documents": {...}}, each with "matched", "unmatched",
// "ambiguous", "possible_split" and "proposals", over the listed objects.
Json bucket_counts(const Json& rows, const Json& docs);

// GET /api/clients/{client_id}/matching.
void add_matching_routes(Router& router, Binderquill& books, const AuthProvider& auth);

}  // namespace cw::binderquill
