/*
 * Turns a statement's coded rows into transactions and their qbXML requests, and gathers what
 * stands in the way as problems instead of stopping at the first. plan_statement checks the rows
 * and picks a verb from the sign; txn_requests then builds and order-checks the requests.
 * with_names takes a finished plan, swaps the account names and builds the requests anew, since
 * the old ones hold the old names. A plan with a problem left in it is not postable, though its
 * transactions can still be read.
 */
#include "engine/quickbooks/plan.h"

#include <algorithm>

#include "engine/core/unicode.h"
#include "engine/export/flat/signing.h"
#include "engine/export/marked.h"
#include "engine/export/refusal.h"
#include "engine/quickbooks/transport.h"

namespace cw::quickbooks {
namespace {

struct PlanEntry {
  PlanReason reason;
  std::string_view code;
  std::string_view sentence;
};

// A PlanReason needs an entry here, or entry_of throws when its code or sentence is asked for.
// Codes must hold no colon, because plan_sentence compares just the part of a reason before the
// first one.
constexpr PlanEntry kPlanReasons[] = {
    {PlanReason::uncoded, "row_not_coded", "This row has no confirmed account, so it is not posted."},
    {PlanReason::not_pass, "statement_did_not_pass",
     "This statement did not pass its checks. It is posted only with the override, and every memo is then marked "
     "NOT RECONCILED."},
    {PlanReason::chain_not_pass, "chain_across_periods_did_not_pass",
     "This statement passed its own checks, but the chain across periods did not (a duplicate period, a missing "
     "period, or an opening that disagrees with the previous closing). It is posted only with the override, and "
     "every memo is then marked NOT RECONCILED."},
    {PlanReason::no_kind, "account_type_not_established",
     "Whether this is a bank or a card account was not established, so signs cannot be set."},
    {PlanReason::no_date, "row_date_not_read", "This row's date was not read, so it is not posted."},
    {PlanReason::no_account, "posting_account_not_mapped", "Choose the bank or card account in QuickBooks to post into."},
    {PlanReason::tax_coded, "tax_coded_line_not_posted",
     "This row is coded with a sales tax code. QuickBooks Canada would add tax on top of the bank's amount, so "
     "tax-coded rows are not posted directly yet. Export IIF or QBO instead, or remove the tax code."},
    {PlanReason::no_gross_code, "non_taxable_code_not_named",
     "Name the company file's non-taxable sales tax code. Without it QuickBooks applies each account's default code "
     "and may add tax on top of the bank's amount."},
};

const PlanEntry& entry_of(PlanReason reason) {
  for (const PlanEntry& entry : kPlanReasons) {
    if (entry.reason == reason) return entry;
  }
  throw InvalidValue("unknown plan reason");
}

Problem problem(std::string source, PlanReason reason) { return Problem{std::move(source), std::string(code(reason))}; }

Problem qbxml_problem(const std::string& source, const QbxmlError& error) {
  return Problem{source, std::string(QBXML_PREFIX) + error.what()};
}

// The sign becomes a choice of element, since the amount itself is sent without one. Zero counts
// as money out, so a 0.00 row on a bank statement becomes a CHECK. A kind other than
// BANK_STATEMENT is taken as a card, which relies on the caller having passed it through
// require_kind.
std::string_view verb_for(std::string_view kind, const Decimal& amount) {
  const bool in = amount > Decimal();
  if (kind == BANK_STATEMENT) return in ? DEPOSIT : CHECK;
  return in ? CARD_CREDIT : CARD_CHARGE;
}

// An account without an entry in the map keeps the name it came with.
std::string named(const std::map<std::string, std::string>& names, const std::string& account) {
  const auto found = names.find(account);
  return found == names.end() ? account : found->second;
}

}  // namespace

std::string_view code(PlanReason reason) { return entry_of(reason).code; }
std::string_view sentence(PlanReason reason) { return entry_of(reason).sentence; }

std::optional<std::string_view> plan_sentence(std::string_view reason) {
  // Without a colon, find gives npos and the whole reason is compared. A reason such as
  // "qbxml:some message" is cut to "qbxml", which matches no code here and gives nullopt.
  const std::string_view head = reason.substr(0, reason.find(':'));
  for (const PlanEntry& entry : kPlanReasons) {
    if (entry.code == head) return entry.sentence;
  }
  return std::nullopt;
}

std::optional<std::string_view> problem_sentence(std::string_view reason) {
  if (const auto found = plan_sentence(reason)) return found;
  return session_sentence(reason);
}

// One problem on a single row blocks the whole plan, so a statement is not posted in part. An
// empty plan is not postable either, even with no problems.
bool Plan::postable() const { return problems.empty() && (!txns.empty() || !journals.empty()); }

std::vector<std::pair<std::string, int>> Plan::counts() const {
  std::vector<std::pair<std::string, int>> out;
  for (const Txn& txn : txns) {
    // A linear search keeps the verbs in the order they first appear; a sorted map would lose it.
    const auto same = std::find_if(out.begin(), out.end(), [&](const auto& entry) { return entry.first == txn.verb; });
    if (same == out.end()) {
      out.emplace_back(txn.verb, 1);
    } else {
      ++same->second;
    }
  }
  if (!journals.empty()) out.emplace_back(std::string(JOURNAL), static_cast<int>(journals.size()));
  return out;
}

Decimal Plan::movement() const {
  Decimal total = Decimal::from_int(0, 2);
  for (const Txn& txn : txns) {
    // Transaction amounts carry no sign, so the verb decides it: a deposit of 50.00 and a check of
    // 20.00 give 30.00. Journals are left out of the total.
    if (txn.verb == DEPOSIT || txn.verb == CARD_CREDIT) {
      total += txn.amount();
    } else {
      total -= txn.amount();
    }
  }
  return total;
}

// A transaction that fails gives a problem under its own source and no request, and the rest go
// on. The requests can therefore be fewer than the transactions, and an index into one list must
// not be used on the other.
std::pair<std::vector<std::string>, std::vector<Problem>> txn_requests(const std::vector<Txn>& txns) {
  std::vector<std::string> requests;
  std::vector<Problem> problems;
  for (const Txn& txn : txns) {
    try {
      std::string request = build_txn(txn);
      check_order(request);
      requests.push_back(std::move(request));
    } catch (const QbxmlError& error) {
      problems.push_back(qbxml_problem(txn.source, error));
    }
  }
  return {std::move(requests), std::move(problems)};
}

std::string posting_memo(const Statement& statement, const Row& row) {
  return reconciled(statement) ? row.description : std::string(MEMO_MARKER) + row.description;
}

Plan plan_statement(const Statement& statement, const Codes& codes, const std::optional<std::string>& posting_account,
                    bool override, const std::optional<std::string>& gross_tax_code) {
  const std::string& ref = statement.ref;
  std::optional<std::string> gross;
  if (gross_tax_code) {
    // A code that is empty once stripped counts as not given, so it leads to no_gross_code and is
    // not sent as a blank name.
    const std::string_view trimmed = strip(*gross_tax_code);
    if (!trimmed.empty()) gross = std::string(trimmed);
  }
  const bool clean = reconciled(statement);
  std::vector<Problem> problems;
  if (!clean && !override) {
    // A statement can have the PASS disposition and still not be reconciled; the chain reason
    // tells that case apart from a failure of its own checks.
    problems.push_back(problem(ref, statement.disposition == "PASS" ? PlanReason::chain_not_pass : PlanReason::not_pass));
  }
  const bool has_account = posting_account && !posting_account->empty();
  if (!has_account) problems.push_back(problem(ref, PlanReason::no_account));
  std::string kind;
  // Without a kind neither signs nor verbs can be set, so planning ends here. The problems found
  // so far are kept, but the rows are not looked at.
  try {
    kind = require_kind(statement);
  } catch (const ExportRefused&) {
    problems.push_back(problem(ref, PlanReason::no_kind));
    return Plan{.txns = {}, .journals = {}, .problems = std::move(problems), .override = override};
  }
  std::vector<Txn> txns;
  for (const Row& row : statement.rows) {
    const std::string source = ref + "#" + std::to_string(row.index);
    const auto coded = codes.find(row.index);
    const Coding* coding = coded == codes.end() ? nullptr : &coded->second;
    // The checks run date, account, tax code, and the first that fails skips the row, so a row
    // gets at most one problem from them. A row with neither date nor coding is reported for its
    // date alone.
    if (!row.date) {
      problems.push_back(problem(source, PlanReason::no_date));
      continue;
    }
    if (coding == nullptr || coding->account.empty()) {
      problems.push_back(problem(source, PlanReason::uncoded));
      continue;
    }
    if (coding->tax_code && !coding->tax_code->empty()) {
      problems.push_back(problem(source, PlanReason::tax_coded));
      continue;
    }
    const Decimal amount = signed_amount(statement, row);
    const std::string memo = posting_memo(statement, row);
    const std::string verb(verb_for(kind, amount));
    txns.push_back(Txn{.verb = verb,
                       .when = *row.date,
                       .account = has_account ? *posting_account : "",
                       .lines = {Line{.account = coding->account,
                                      .amount = amount.abs(),
                                      .memo = memo,
                                      .tax_code = verb == DEPOSIT ? std::nullopt : gross}},
                       .memo = memo,
                       .ref_number = std::nullopt,
                       .payee = coding->payee,
                       .source = source});
  }
  // Reported once for the statement and not per row. A plan made up of deposits alone needs no
  // code.
  if (!gross && std::any_of(txns.begin(), txns.end(), [](const Txn& txn) { return txn.verb != DEPOSIT; })) {
    problems.push_back(problem(ref, PlanReason::no_gross_code));
  }
  auto [requests, faults] = txn_requests(txns);
  problems.insert(problems.end(), faults.begin(), faults.end());
  return Plan{.txns = std::move(txns),
              .journals = {},
              .problems = std::move(problems),
              .override = override,
              .requests = std::move(requests),
              .gross_tax_code = gross};
}

// Works on copies, so the given plan stays as it was. Requests come out with transactions first
// and journals after, each group in its old order.
Plan with_names(const Plan& plan, const std::map<std::string, std::string>& names) {
  std::vector<Txn> txns;
  for (Txn txn : plan.txns) {
    txn.account = named(names, txn.account);
    for (Line& line : txn.lines) line.account = named(names, line.account);
    txns.push_back(std::move(txn));
  }
  std::vector<Journal> journals;
  for (Journal entry : plan.journals) {
    for (JournalLine& line : entry.lines) line.account = named(names, line.account);
    journals.push_back(std::move(entry));
  }
  auto [requests, txn_faults] = txn_requests(txns);
  std::vector<Problem> problems;
  for (const Problem& kept : plan.problems) {
    // Earlier qbXML problems belong to the old requests. Building again finds those that still
    // hold, so keeping them would list a fault twice or leave one the new name has cured. Other
    // problems do not depend on the names and stay.
    if (!kept.reason.starts_with(QBXML_PREFIX)) problems.push_back(kept);
  }
  problems.insert(problems.end(), txn_faults.begin(), txn_faults.end());
  for (const Journal& entry : journals) {
    try {
      std::string request = build_journal(entry);
      check_order(request);
      requests.push_back(std::move(request));
    } catch (const QbxmlError& error) {
      problems.push_back(qbxml_problem(entry.source, error));
    }
  }
  return Plan{.txns = std::move(txns),
              .journals = std::move(journals),
              .problems = std::move(problems),
              .override = plan.override,
              .requests = std::move(requests),
              .gross_tax_code = plan.gross_tax_code};
}

// Journals come without a statement, so no row or reconciliation checks apply; an entry can fail
// just on its build or its element order. A failed entry stays in journals but has no request.
Plan plan_journals(const std::vector<Journal>& entries) {
  Plan plan{.txns = {}, .journals = entries, .problems = {}, .override = false};
  for (const Journal& entry : entries) {
    try {
      std::string request = build_journal(entry);
      check_order(request);
      plan.requests.push_back(std::move(request));
    } catch (const QbxmlError& error) {
      plan.problems.push_back(qbxml_problem(entry.source, error));
    }
  }
  return plan;
}

}  // namespace cw::quickbooks
