#include "engine/ledger/statement_write/gate.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/export/flat/signing.h"
#include "engine/ledger/statement_write/internal/gate.h"
#include "engine/quickbooks/overlap.h"

namespace cw::statement_write {

using books_check::LedgerAccount;
using books_check::LedgerTxn;

std::optional<LedgerTxn> opening_entry(const LedgerAccount& ledger, const Date& start, const Decimal& printed_opening,
                                       const std::vector<std::string>& opening_accounts,
                                       const std::unordered_set<std::string>& exclude) {
  if (opening_accounts.empty()) return std::nullopt;
  const LedgerTxn* candidate = nullptr;
  std::size_t count = 0;
  for (const LedgerTxn& txn : ledger.txns) {
    if (txn.when != start || txn.foreign || !txn.counter_account) continue;
    if (std::find(opening_accounts.begin(), opening_accounts.end(), *txn.counter_account) == opening_accounts.end()) {
      continue;
    }
    if (exclude.count(ledger_key(txn.txn_id))) continue;
    candidate = &txn;
    ++count;
  }
  if (count != 1) return std::nullopt;
  const Decimal base = ledger.balance_before_start.value_or(Decimal());
  if (base + candidate->amount != printed_opening) return std::nullopt;
  return *candidate;
}

namespace internal {

Gate ledger_gate(const Statement& statement, const LedgerAccount& ledger, const Written& written,
                 const std::vector<std::string>& opening_accounts, const books_check::Policy& policy,
                 const Recorder& problem, const std::optional<Marking>& marking) {
  if (!statement.period_start || !statement.period_end) throw InvalidValue("the ledger gate needs both period dates");
  const Date start = *statement.period_start;
  const Date end = *statement.period_end;
  const auto in_period = [&](const Date& when) { return start <= when && when <= end; };

  std::unordered_set<std::string> ours;
  for (const auto& [index, id] : written) ours.insert(id);

  const std::optional<Decimal> printed_opening = holder(statement, statement.opening);
  const std::optional<LedgerTxn> opening =
      printed_opening ? opening_entry(ledger, start, *printed_opening, opening_accounts, ours) : std::nullopt;

  std::vector<LedgerTxn> others;
  for (const LedgerTxn& txn : ledger.txns) {
    if (ours.count(ledger_key(txn.txn_id))) continue;
    if (opening && txn.txn_id == opening->txn_id) continue;
    others.push_back(txn);
  }
  std::vector<quickbooks::BookTxn> register_txns;
  for (const LedgerTxn& txn : others) {
    if (in_period(txn.when)) register_txns.push_back(quickbooks::BookTxn{txn.txn_id, txn.when, txn.amount});
  }
  if (!register_txns.empty()) problem(Code::kLedgerHoldsPeriod);

  // Written rows: two rows naming one transaction, then each row against the ledger.
  if (ours.size() < written.size()) problem(Code::kWrittenRowDiffers);
  for (const auto& [index, id] : written) {
    const std::string source = statement.ref + "#" + std::to_string(index);
    const auto row = std::find_if(statement.rows.begin(), statement.rows.end(),
                                  [index = index](const Row& r) { return r.index == index; });
    std::vector<const LedgerTxn*> held;
    for (const LedgerTxn& txn : ledger.txns) {
      if (ledger_key(txn.txn_id) == id) held.push_back(&txn);
    }
    if (row == statement.rows.end() || held.size() != 1 || held.front()->when != row->date ||
        held.front()->amount != signed_amount(statement, *row)) {
      problem(Code::kWrittenRowDiffers, source);
    }
  }

  // Balances: a missing balance before the period is never taken as zero.
  const std::optional<Decimal>& before = ledger.balance_before_start;
  Decimal shown;
  bool dated_before = false;
  for (const LedgerTxn& txn : ledger.txns) {
    if (in_period(txn.when)) shown += txn.amount;
    if (txn.when < start) dated_before = true;
  }
  std::optional<Decimal> walk_from;
  if (before) {
    walk_from = *before + (opening ? opening->amount : Decimal());
    if (!ledger.balance_at_end || *ledger.balance_at_end != *before + shown) problem(Code::kLedgerBalanceMoves);
  } else if (opening && ledger.balance_at_end && *ledger.balance_at_end == shown && !dated_before) {
    walk_from = opening->amount;
  } else {
    problem(Code::kLedgerBalanceUnread);
  }

  // The books check of the rows still to write, against the ledger less this write's own.
  Statement remaining = statement;
  std::vector<Row> unwritten;
  for (const Row& row : statement.rows) {
    if (!written.count(row.index)) unwritten.push_back(row);
  }
  remaining.rows = std::move(unwritten);
  LedgerAccount without_ours = ledger;
  without_ours.txns = others;
  const books_check::BooksCheck result = books_check::check_books(remaining, without_ours, {}, policy);
  if (result.status == books_check::NOT_RUN) {
    problem(Code::kBooksCheckNotRun);
  } else {
    const bool review = std::any_of(result.items.begin(), result.items.end(), [](const books_check::Item& item) {
      return item.bucket == books_check::AMBIGUOUS || item.bucket == books_check::SPLIT ||
             item.bucket == books_check::UNSUPPORTED;
    });
    if (review) problem(Code::kBooksCheckReview);
    const bool paired = std::any_of(result.items.begin(), result.items.end(), [](const books_check::Item& item) {
      return item.side == books_check::STATEMENT_SIDE && item.bucket == books_check::MATCHED;
    });
    if (paired) problem(Code::kRowInLedger);
  }

  std::optional<std::string> overlap;
  if (walk_from) {
    const quickbooks::Overlap walk = quickbooks::check_overlap(statement, *walk_from, register_txns);
    overlap = std::string(quickbooks::name(walk.status));
    if (walk.status != quickbooks::OverlapStatus::no_overlap) problem(Code::kOverlapDisagrees);
  }

  return Gate{marking,
              opening ? std::optional<std::string>(opening->txn_id) : std::nullopt,
              overlap,
              books_check::report(result, statement.ref),
              walk_from,
              ledger.balance_before_start,
              ledger.balance_at_end};
}

}  // namespace internal

}  // namespace cw::statement_write
