#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ledger/publish/records.h"

namespace cw::publish::internal {

// The plan token: SHA-256 over the canonical JSON of [connection, kind, override] and
// then of each item, first 24 hex digits.
std::string token(std::string_view connection_id, std::string_view kind, const std::vector<Planned>& items,
                  bool override);

}  // namespace cw::publish::internal
