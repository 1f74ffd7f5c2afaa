#pragma once
// QuickBooks account names for the posting files, exactly as the client's chart
// gives them: never transliterated or trimmed, refused by sentence when a format
// cannot carry them, never filled in silently.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/decimal.h"
#include "engine/export/flat/options.h"
#include "engine/export/refusal.h"
#include "engine/wire/view.h"

namespace cw {

// `what` is "bank account name" or "account name". Refuses C0 controls and DEL.
std::string plain_name(const std::string& name, std::string_view what);
// As plain_name, and refuses a character Windows-1252 cannot carry.
std::string cp1252_name(const std::string& name, std::string_view what);
// The refusal for a client without a chart of accounts (built, not raised).
ExportRefused no_chart();
// The client's QuickBooks bank or card account for the statement.
std::string posting_account(const Statement& statement, const ExportOptions& options);
// The confirmed head's QuickBooks name, or the uncategorised account for the
// row's sign; none when neither applies. Refuses a head missing from the chart.
std::optional<std::string> offset_account(const Statement& statement, const Row& row, const Decimal& amount,
                                          const ExportOptions& options, const Codes& codes);
// The refusal counting rows left without an account (built, not raised).
ExportRefused uncoded(std::int64_t count);

}  // namespace cw
