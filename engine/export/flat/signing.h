#pragma once
// What every posting format agrees on for a row: its sign (from the declared
// document kind only, never the product's name), its ASCII text and memo, and
// its stable OFX ids.
#include <string>
#include <string_view>

#include "engine/core/decimal.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::string_view kKindNotEstablished =
    "The account type (bank or card) was not established for a statement, so QuickBooks signs cannot be set. Export "
    "it to Excel or CSV instead.";
inline constexpr std::string_view kNoAccountKey =
    "This run was stored without an account key, so two accounts sharing their last digits could not be told apart "
    "in QuickBooks. Run the statements again to export.";

// BANK_STATEMENT or CARD_STATEMENT; refuses any other kind.
std::string require_kind(const Statement& statement);
// The row as the holder's books see it: money in or a card payment positive,
// money out or a card charge negative. Never a negative zero.
Decimal signed_amount(const Statement& statement, const Row& row);
// Printable ASCII only, no tab or line break; look-alikes for a few letters.
std::string ascii_text(std::string_view text);
// The ASCII description, with MEMO_MARKER in front when marked. Never cut here.
std::string memo(const Statement& statement, const Row& row, bool marked);
// 24 upper-case hex digits from the statement's identity and the row's place,
// direction and amount; the same from every run and export of the statement.
std::string fitid(const Statement& statement, const Row& row);
// The keyed account id; refuses a run stored without an account key.
std::string require_key(const Statement& statement);
// At most 22 characters: a readable part of at most 12, then ten key characters.
std::string account_id(const Statement& statement);

}  // namespace cw
