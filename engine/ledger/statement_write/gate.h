#pragma once
// Whether a ledger account is free for a statement's period: nothing in the period but
// this write's own transactions and one allowed opening entry, the balance moved by
// nothing unseen, the books check clean, and the overlap walk meeting the printed
// opening. Pure; every refusal goes to the planner's recorder.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/ledger/books_check.h"
#include "engine/ledger/statement_write/records.h"

namespace cw::statement_write {

// The transaction with which the ledger recorded the account's opening balance, dated
// on the period's first day against an opening-balance account, when it alone is such
// and brings the balance before the period (zero when none) to the printed opening in
// the holder's sign.
std::optional<books_check::LedgerTxn> opening_entry(const books_check::LedgerAccount& ledger, const Date& start,
                                                    const Decimal& printed_opening,
                                                    const std::vector<std::string>& opening_accounts,
                                                    const std::unordered_set<std::string>& exclude = {});

}  // namespace cw::statement_write
