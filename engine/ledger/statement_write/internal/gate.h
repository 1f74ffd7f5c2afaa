#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ledger/books_check.h"
#include "engine/ledger/statement_write/internal/shared.h"
#include "engine/ledger/statement_write/records.h"

namespace cw::statement_write::internal {

// Runs every step whatever the earlier ones found. The statement's period dates and kind
// must be known: a call without a period date throws InvalidValue.
Gate ledger_gate(const Statement& statement, const books_check::LedgerAccount& ledger, const Written& written,
                 const std::vector<std::string>& opening_accounts, const books_check::Policy& policy,
                 const Recorder& problem, const std::optional<Marking>& marking);

}  // namespace cw::statement_write::internal
