#pragma once
// The rows of a statement the company file already holds, found one by one: a
// transaction of the posting account on the row's date, for the row's amount, with
// the memo the row is posted with, or one whose TxnID an earlier post of the
// statement recorded for the row. Unlike the walk, this does not depend on the
// balance, which a void or a charge entered by hand moves.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/quickbooks/overlap.h"
#include "engine/quickbooks/qbxml.h"
#include "engine/wire/view.h"

namespace cw::quickbooks {

// One transaction in the company file and the plan source it was posted from.
struct Posted {
  std::string source;
  std::string txn_id;
  bool operator==(const Posted&) const = default;
};

// The memo as QuickBooks keeps it from a request: printable ASCII, cut to MEMO_LIMIT.
std::string memo_as_kept(std::string_view memo);
// The transaction's amount as the register reads it (money out negative).
Decimal register_amount(const Txn& txn);

// The indexes of the statement's rows that `books` holds, in statement order; each
// transaction of `books` answers for one row at most. `earlier` is what earlier
// posts of this statement recorded.
std::vector<std::int64_t> held_rows(const Statement& statement, const std::vector<BookTxn>& books,
                                    const std::vector<Posted>& earlier);

// For each of `txns`, in order, the first transaction of `books` not yet taken
// (its id neither in `taken` nor claimed by an earlier one of `txns`) on its date,
// for its amount, with its memo as kept.
std::vector<Posted> holding(const std::vector<Txn>& txns, const std::vector<BookTxn>& books,
                            const std::set<std::string>& taken);

}  // namespace cw::quickbooks
