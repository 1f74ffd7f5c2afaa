#include "engine/quickbooks/held.h"

#include <optional>

#include "engine/export/flat/signing.h"
#include "engine/quickbooks/plan.h"

namespace cw::quickbooks {
namespace {

struct Key {
  Date when;
  Decimal amount;
  std::string memo;
};

bool holds(const BookTxn& txn, const Key& key) {
  return txn.when == key.when && txn.amount == key.amount && txn.memo == key.memo;
}

// The first unclaimed transaction of `books` holding `key`; claims it.
std::optional<std::size_t> claim(const std::vector<BookTxn>& books, std::vector<bool>& claimed, const Key& key) {
  for (std::size_t i = 0; i < books.size(); ++i) {
    if (claimed[i] || !holds(books[i], key)) continue;
    claimed[i] = true;
    return i;
  }
  return std::nullopt;
}

}  // namespace

std::string memo_as_kept(std::string_view memo) { return ascii_text(memo).substr(0, MEMO_LIMIT); }

Decimal register_amount(const Txn& txn) {
  const Decimal amount = txn.amount();
  return txn.verb == CHECK || txn.verb == CARD_CHARGE ? -amount : amount;
}

std::vector<std::int64_t> held_rows(const Statement& statement, const std::vector<BookTxn>& books,
                                    const std::vector<Posted>& earlier) {
  std::vector<bool> claimed(books.size(), false);
  std::set<std::int64_t> held;
  for (const Row& row : statement.rows) {
    const std::string source = statement.ref + "#" + std::to_string(row.index);
    for (const Posted& post : earlier) {
      if (post.source != source) continue;
      for (std::size_t i = 0; i < books.size(); ++i) {
        if (claimed[i] || books[i].txn_id != post.txn_id) continue;
        claimed[i] = true;
        // Voided, the transaction reads as zero and holds the row no more: the
        // row may be posted again. (A row of 0.00 then may be too: it moves no money.)
        if (!books[i].amount.is_zero()) held.insert(row.index);
      }
    }
  }
  // Only a statement whose signs are established has amounts to compare; the plan
  // refuses the others.
  const bool signed_rows = statement.document_kind == BANK_STATEMENT || statement.document_kind == CARD_STATEMENT;
  for (const Row& row : statement.rows) {
    if (held.contains(row.index) || !row.date || !signed_rows) continue;
    const Key key{*row.date, signed_amount(statement, row), memo_as_kept(posting_memo(statement, row))};
    if (claim(books, claimed, key)) held.insert(row.index);
  }
  std::vector<std::int64_t> out;
  for (const Row& row : statement.rows) {
    if (held.contains(row.index)) out.push_back(row.index);
  }
  return out;
}

std::vector<Posted> holding(const std::vector<Txn>& txns, const std::vector<BookTxn>& books,
                            const std::set<std::string>& taken) {
  std::vector<bool> claimed(books.size(), false);
  for (std::size_t i = 0; i < books.size(); ++i) claimed[i] = taken.contains(books[i].txn_id);
  std::vector<Posted> out;
  for (const Txn& txn : txns) {
    const Key key{txn.when, register_amount(txn), memo_as_kept(txn.memo)};
    if (const std::optional<std::size_t> found = claim(books, claimed, key)) {
      out.push_back(Posted{txn.source, books[*found].txn_id});
    }
  }
  return out;
}

}  // namespace cw::quickbooks
