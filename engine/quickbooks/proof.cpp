/*
 * Pairs statement rows with register lines, taking a register transaction at most once, and lists
 * what is left over on both sides. proof_against_books and books_account first go through guard,
 * which checks the open company file and settles the account's name, and then read the register;
 * prove works on the lines it is given and needs no connection. Pairing is greedy, so the order in
 * which statements and rows are visited decides which of them gets a line that would fit several.
 */
#include "engine/quickbooks/proof.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/export/flat/signing.h"
#include "engine/quickbooks/resolve.h"
#include "engine/quickbooks/session.h"

namespace cw::quickbooks {
namespace {

struct Guarded {
  Company company;
  std::string account;
};

// The company file open and the posting account as the chart names it, or a refusal.
Guarded guard(Transport& transport, const std::string& expected_file, std::string_view posting_account) {
  Company found = company(transport);
  // The file is checked before the chart of accounts is read, so a wrong company file is reported
  // as that and not as a missing account.
  if (!same_file(found.file, expected_file)) throw ProofRefused(std::string(code(Reason::company_mismatch)));
  // The answer holds a list when several accounts fit, nothing when none does, and otherwise the
  // one name. The first two must be ruled out before std::get takes the string.
  const Resolution answer = resolve_account(posting_account, accounts(transport));
  if (std::holds_alternative<std::vector<std::string>>(answer)) {
    throw ProofRefused(std::string(code(Reason::account_ambiguous)));
  }
  if (std::holds_alternative<std::monostate>(answer)) throw ProofRefused(std::string(code(Reason::account_missing)));
  const std::string& name = std::get<std::string>(answer);
  // An account whose sent form differs from its name in the chart is refused here, before the name
  // is used to ask for the register.
  if (sent_form(name) != name) throw ProofRefused(std::string(code(Reason::name_changes_when_sent)));
  return Guarded{.company = std::move(found), .account = name};
}

}  // namespace

std::string_view name(ProofStatus status) {
  switch (status) {
    case ProofStatus::matched: return "matched";
    case ProofStatus::matched_not_cleared: return "matched_not_cleared";
    case ProofStatus::not_in_books: return "not_in_quickbooks";
    case ProofStatus::after_books: return "after_books_to";
  }
  return "";
}

// Rows after books_to do not count against the proof, while a match that is not cleared does. With
// no lines and nothing in books_only the result is true.
bool Proof::passed() const {
  return books_only.empty() && std::all_of(lines.begin(), lines.end(), [](const ProofLine& line) {
           return line.status == ProofStatus::matched || line.status == ProofStatus::after_books;
         });
}

Proof prove(const std::vector<Statement>& statements, const std::vector<RegisterLine>& register_lines,
            const std::optional<Date>& books_to) {
  std::vector<const Statement*> dated;
  for (const Statement& statement : statements) {
    if (statement.period_start && statement.period_end) dated.push_back(&statement);
  }
  std::vector<const Statement*> ordered = dated;
  // Statements that end earlier choose first, and equal end dates keep the order given.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Statement* a, const Statement* b) { return *a->period_end < *b->period_end; });
  // Shared by all the statements, so where two periods overlap the same transaction cannot prove a
  // row in both.
  std::set<std::string> used;
  Proof proof;
  for (const Statement* statement : ordered) {
    const Date start = *statement->period_start;
    const Date end = *statement->period_end;
    std::vector<const Row*> rows;
    for (const Row& row : statement->rows) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) {
      if (a->date && b->date) return *a->date < *b->date;
      // Undated rows go last, so a row that can name its day gets its line before one that would
      // accept a line from anywhere in the period.
      return a->date.has_value() && !b->date.has_value();
    });
    for (const Row* row : rows) {
      const std::string source = statement->ref + "#" + std::to_string(row->index);
      // This needs a date: an undated row is still looked for in the register even when books_to
      // is set.
      if (books_to && row->date && *row->date > *books_to) {
        proof.lines.push_back(ProofLine{source, ProofStatus::after_books});
        continue;
      }
      const Decimal amount = signed_amount(*statement, *row);
      std::vector<const RegisterLine*> candidates;
      std::vector<const RegisterLine*> exact;
      for (const RegisterLine& line : register_lines) {
        // The amount must be equal with its sign, and both ends of the period are included. The
        // row's own date does not limit the candidates; it only marks the exact ones.
        if (used.contains(line.txn_id) || line.amount != amount || line.when < start || line.when > end) continue;
        candidates.push_back(&line);
        if (row->date && line.when == *row->date) exact.push_back(&line);
      }
      // A line of the same day is preferred, but one from elsewhere in the period will do, as when
      // a payment was entered on another day than the bank shows.
      const std::vector<const RegisterLine*>& pool = exact.empty() ? candidates : exact;
      if (pool.empty()) {
        proof.lines.push_back(ProofLine{source, ProofStatus::not_in_books});
        continue;
      }
      const RegisterLine* chosen = pool.front();
      for (const RegisterLine* line : pool) {
        // false sorts before true, so cleared lines come first, and the smallest txn_id settles a
        // tie whatever order the register came in. Between an uncleared "A1" and a cleared "B2",
        // "B2" is chosen.
        const auto key = [](const RegisterLine* l) { return std::make_pair(!l->cleared, std::string_view(l->txn_id)); };
        if (key(line) < key(chosen)) chosen = line;
      }
      used.insert(chosen->txn_id);
      proof.lines.push_back(ProofLine{source, chosen->cleared ? ProofStatus::matched : ProofStatus::matched_not_cleared,
                                      chosen->txn_id});
    }
  }
  if (!dated.empty()) {
    // The span runs from the earliest start to the latest end, gaps included: with statements for
    // January and March, an unmatched transaction in February is listed too.
    Date first = *dated.front()->period_start;
    Date last = *dated.front()->period_end;
    for (const Statement* statement : dated) {
      first = std::min(first, *statement->period_start);
      last = std::max(last, *statement->period_end);
    }
    // Past books_to the rows are not looked for, so unmatched register lines after that date are
    // not listed either.
    const Date limit = books_to ? std::min(last, *books_to) : last;
    for (const RegisterLine& line : register_lines) {
      if (!used.contains(line.txn_id) && first <= line.when && line.when <= limit) proof.books_only.push_back(line.txn_id);
    }
  }
  return proof;
}

Proof proof_against_books(Transport& transport, const std::vector<Statement>& statements,
                          const std::string& expected_file, std::string_view posting_account,
                          const std::optional<Date>& books_to) {
  const Guarded guarded = guard(transport, expected_file, posting_account);
  std::vector<Statement> dated;
  for (const Statement& statement : statements) {
    if (statement.period_start && statement.period_end) dated.push_back(statement);
  }
  // One statement without its period refuses the whole proof, and so does an empty list. prove()
  // on its own would leave such statements out without a word.
  if (dated.empty() || dated.size() < statements.size()) {
    throw ProofRefused(std::string(code(Reason::period_not_read)));
  }
  Date start = *dated.front().period_start;
  Date end = *dated.front().period_end;
  for (const Statement& statement : dated) {
    start = std::min(start, *statement.period_start);
    end = std::max(end, *statement.period_end);
  }
  // The register is read once over the full span, and prove() then narrows it to each statement's
  // period.
  Proof proof = prove(dated, register_lines(transport, guarded.account, start, end), books_to);
  proof.company = guarded.company;
  return proof;
}

books_check::LedgerAccount books_account(Transport& transport, const Statement& statement, const std::string& expected_file,
                            std::string_view posting_account, int margin_days) {
  // Runs before the period check, so a wrong file or account is reported first.
  const std::string account = guard(transport, expected_file, posting_account).account;
  if (!statement.period_start || !statement.period_end) throw ProofRefused(std::string(code(Reason::period_not_read)));
  // The period is widened outwards on both sides: 10 to 20 April with a margin of 5 reads 5 to 25
  // April.
  const Date start = add_days(*statement.period_start, -margin_days);
  const Date end = add_days(*statement.period_end, margin_days);
  std::vector<books_check::LedgerTxn> txns;
  for (const RegisterLine& line : register_lines(transport, account, start, end)) {
    txns.push_back(books_check::LedgerTxn{.txn_id = line.txn_id, .when = line.when, .amount = line.amount, .kind = "register"});
  }
  // Currency and both balances are left unset. read_from and read_to give the widened dates, so a
  // reader can tell how far the lines reach.
  return books_check::LedgerAccount{.account_id = account,
                       .currency = std::nullopt,
                       .balance_at_end = std::nullopt,
                       .balance_before_start = std::nullopt,
                       .txns = std::move(txns),
                       .read_from = start,
                       .read_to = end,
                       .complete = true};
}

}  // namespace cw::quickbooks
