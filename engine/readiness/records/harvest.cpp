/*
 * Turns a run's statements into period records, combining the run's own results with confirmed
 * codes, books-check reports and the records filed before. The wire overload of statement_records
 * only reads the run and passes it on; the Run overload does the work through failures_of,
 * coded_rows and books_check_of. It does not set held_after_lock: hold_on_arrival does that on the
 * built records, by way of held_on_arrival. A bad books report is recorded as unreadable and does
 * not stop the harvest.
 */
#include "engine/readiness/records/harvest.h"

#include <algorithm>
#include <limits>

#include "engine/core/date.h"
#include "engine/wire/view.h"
#include "engine/wire/wire_reader.h"
#include "engine/ledger/books_check.h"

namespace cw::readiness {

namespace {

Text iso_or_null(const std::optional<Date>& date) { return date ? Text(iso(*date)) : std::nullopt; }

// Lists failed and not-run checks first, then findings, then chain findings, each group in the
// statement's order. Checks with any other status are left out.
std::vector<Failure> failures_of(const Statement& statement) {
  std::vector<Failure> out;
  for (const Check& check : statement.checks) {
    if (check.status == FAIL) {
      out.push_back(Failure{"check", check.check_id, std::string(FAIL), check.reason, check.control_id,
                            check.delta ? Text(check.delta->plain()) : std::nullopt});
    } else if (check.status == NOT_RUN) {
      // No difference is given here, so it stays none; only a failed check can carry its delta.
      out.push_back(Failure{"check", check.check_id, std::string(NOT_RUN), check.reason, check.control_id});
    }
  }
  for (const StatementFinding& finding : statement.findings)
    out.push_back(Failure{"finding", finding.check_id, "FINDING", finding.reason});
  for (const ChainFinding& finding : statement.chain_findings)
    out.push_back(Failure{"chain", "chain", finding.status, finding.reason});
  return out;
}

// `codes` is looked up by statement reference and then by row index as decimal text, as in
// codes["S1"]["4"]["account"]. Counting goes over the statement's rows, so a code for a row that
// does not exist adds nothing and the result never exceeds the row count.
std::int64_t coded_rows(const Statement& statement, const Json& codes) {
  const Json* heads = nullptr;
  if (codes.is_object()) {
    const auto it = codes.find(statement.ref);
    if (it != codes.end() && it->is_object()) heads = &*it;
  }
  if (!heads) return 0;
  std::int64_t count = 0;
  for (const Row& row : statement.rows) {
    const auto entry = heads->find(std::to_string(row.index));
    if (entry == heads->end() || !entry->is_object()) continue;
    const auto account = entry->find("account");
    if (account != entry->end() && stored::truthy(*account)) ++count;
  }
  return count;
}

// A whole, non-negative count of a report's bucket, or none.
std::optional<std::int64_t> bucket_count(const Json& value) {
  // Unsigned values come first because is_number_integer is true for them as well, and reading one
  // above the signed maximum as signed would turn it negative.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(value.get<std::uint64_t>());
  }
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0) return std::nullopt;
  return value.get<std::int64_t>();
}

}  // namespace

std::vector<std::string> held_on_arrival(const std::set<std::string>& affected, const std::set<std::string>& locked,
                                         const std::optional<EarlierPlace>& before) {
  std::set<std::string> held;
  for (const std::string& month : affected) {
    // A month that is no longer locked drops out here, even if the earlier record was held from
    // it.
    if (!locked.contains(month)) continue;
    // With January and February both affected and locked, and an earlier record that counted in
    // January only and was not held, January stays counted and February is held. Had January been
    // in the earlier held list, both would be held.
    const bool counted_before =
        before && before->affected.contains(month) &&
        std::find(before->held.begin(), before->held.end(), month) == before->held.end();
    if (!counted_before) held.insert(month);
  }
  return {held.begin(), held.end()};
}

BooksCheck books_check_of(const Json& report) {
  if (!report.is_object()) return BooksCheck{std::string(UNREADABLE), 0};
  const auto checked_at = report.find("checked_at");
  // Read before the other members so that a report found unreadable further down still keeps its
  // time.
  const Text at = checked_at == report.end() ? std::nullopt : when_of(*checked_at);
  const BooksCheck unreadable{std::string(UNREADABLE), 0, at};
  const auto status = report.find("status");
  const auto counts = report.find("counts");
  if (status == report.end() || !status->is_string() ||
      !books_check::status_from_name(status->get_ref<const std::string&>()))
    return unreadable;
  if (counts == report.end() || !counts->is_object()) return unreadable;
  std::int64_t sum = 0;
  for (const Json& side : *counts) {
    if (!side.is_object()) return unreadable;
    // Only the buckets listed in TO_REVIEW are added up, over every side. An absent bucket adds
    // nothing, but one with a bad count makes the whole report unreadable, since a partial sum
    // would understate the work.
    for (books_check::Bucket bucket : books_check::TO_REVIEW) {
      const auto member = side.find(std::string(books_check::bucket_name(bucket)));
      if (member == side.end()) continue;
      const auto count = bucket_count(*member);
      // Compares against the room left, because adding first could overflow the signed sum.
      if (!count || *count > std::numeric_limits<std::int64_t>::max() - sum) return unreadable;
      sum += *count;
    }
  }
  const std::string& status_text = status->get_ref<const std::string&>();
  // A status of nothing to review contradicts a positive count, so neither is kept.
  if (status_text == books_check::status_name(books_check::NOTHING_TO_REVIEW) && sum > 0) return unreadable;
  const auto reason = report.find("reason");
  // A reason that reason_of rejects is dropped and the check stays readable; BooksCheck::from_json
  // is stricter and calls such a stored check unreadable.
  return BooksCheck{status_text, sum, at, reason == report.end() ? std::nullopt : reason_of(*reason, status_text)};
}

std::vector<StatementRecord> statement_records(const Json& wire, const std::string& run_id, const Json& codes,
                                               const std::string& now, const PreviousRecords* previous,
                                               const Json* books, bool books_unreadable) {
  return statement_records(from_wire(wire), run_id, codes, now, previous, books, books_unreadable);
}

std::vector<StatementRecord> statement_records(const Run& run, const std::string& run_id, const Json& codes,
                                               const std::string& now, const PreviousRecords* previous,
                                               const Json* books, bool books_unreadable) {
  // Null reports mean there are none; any other non-object, such as an array, counts as unreadable
  // for every statement.
  const bool reports_unreadable = books_unreadable || (books && !books->is_null() && !books->is_object());

  std::vector<StatementRecord> out;
  for (const Statement& statement : run.statements) {
    std::optional<Gap> gap;
    // A gap needs both ends: the predecessor's last day and this statement's first. If the
    // predecessor ended 2024-01-31 and this one starts 2024-04-01, Gap::months later yields
    // February and March.
    if (statement.chain_reason == PERIOD_GAP && statement.period_start && statement.predecessor_ref &&
        !statement.predecessor_ref->empty()) {
      const Statement* before = find_statement(run, *statement.predecessor_ref);
      if (before && before->period_end) gap = Gap{iso(*before->period_end), iso(*statement.period_start)};
    }
    const std::string record_id = run_id + "/" + statement.ref;
    const StatementRecord* earlier = nullptr;
    if (previous) {
      const auto it = previous->find(record_id);
      if (it != previous->end()) earlier = &it->second;
    }
    std::optional<BooksCheck> books_check;
    // Unreadable reports win over an earlier check, so a stale result is not shown as current. A
    // report for this statement comes next, and only without one is the earlier check carried
    // over.
    if (reports_unreadable) {
      books_check = BooksCheck{std::string(UNREADABLE), 0};
    } else if (books && books->is_object() && books->contains(statement.ref)) {
      books_check = books_check_of(books->at(statement.ref));
    } else if (earlier) {
      books_check = earlier->books_check;
    }
    const auto rows = static_cast<std::int64_t>(statement.rows.size());
    // Uncoded is the rows less the coded ones, so 10 rows with 7 coded give 3. Events and
    // set-aside come from the earlier record, so harvesting a run again keeps what people did.
    out.push_back(StatementRecord{
        record_id, run_id, statement.ref,
        Account{statement.institution, statement.product, statement.currency, statement.account_key_id,
                statement.account_masked},
        iso_or_null(statement.period_start), iso_or_null(statement.period_end), statement.disposition,
        reconciled(statement), statement.chain_status, statement.chain_reason, failures_of(statement), gap, rows,
        std::max<std::int64_t>(0, rows - coded_rows(statement, codes)), now,
        earlier ? earlier->events : std::vector<Event>{}, earlier ? earlier->set_aside : std::nullopt,
        books_check});
  }
  return out;
}

StatementRecord with_event(const StatementRecord& record, const Event& event) {
  StatementRecord copy = record;
  copy.events.push_back(event);
  return copy;
}

// Sorts pointers instead of records, which stay in place in the caller's vector. When several
// records share a key, the account details of the latest harvest are the ones returned.
std::vector<std::pair<std::string, Account>> accounts_seen(const std::vector<StatementRecord>& records) {
  std::vector<const StatementRecord*> order;
  for (const StatementRecord& record : records) order.push_back(&record);
  std::stable_sort(order.begin(), order.end(), [](const StatementRecord* a, const StatementRecord* b) {
    // Times are compared as text, which gives time order only while they share one format and
    // offset. The stable sort keeps input order for equal times.
    return a->harvested_at > b->harvested_at;
  });
  std::vector<std::pair<std::string, Account>> out;
  for (const StatementRecord* record : order) {
    const Text key = record->account.key();
    // An account without a key cannot be told apart from others, so it is not listed.
    if (!key) continue;
    const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& entry) { return entry.first == *key; });
    if (!seen) out.emplace_back(*key, record->account);
  }
  return out;
}

}  // namespace cw::readiness
