/*
 * Measures one client-month from its statement and document records and puts the result into words
 * and JSON. month_readiness selects the month's records once and fills the figures from that
 * selection, except for chain gaps, which it looks for in all statements not set aside. The
 * verdicts, the blocking count and the sentence are not stored: they are worked out from the
 * figures at each call, so they follow any figure changed later.
 */
#include "engine/readiness/readiness/readiness.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace cw::readiness {

namespace {

Json text_json(const Text& value) { return value ? Json(*value) : Json(nullptr); }

// Null keeps a count that was not measured apart from a measured zero.
Json count_json(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(nullptr); }

Json texts_json(const std::vector<std::string>& texts) {
  Json out = Json::array();
  for (const std::string& text : texts) out.push_back(text);
  return out;
}

std::string digits(std::int64_t value) { return std::to_string(value); }

// The month's own statements counted by period: a keyless account stands alone.
std::vector<std::string> repeated_periods(const std::vector<const StatementRecord*>& mine) {
  using PeriodKey = std::tuple<std::string, Text, Text>;
  // The map finds a period's group, while the vector keeps groups in the order first seen, so the
  // labels come out in record order rather than key order.
  std::map<PeriodKey, std::size_t> group_of;
  std::vector<std::pair<std::string, std::size_t>> groups;  // first label, size
  for (const StatementRecord* record : mine) {
    const Text key = record->account.key();
    // With no usable key the record's own id takes its place, so two keyless statements with the
    // same dates are not called repeats of each other. Absent dates compare equal, so two
    // statements of one key that both lack dates do count as a repeat.
    const PeriodKey period{key && !key->empty() ? *key : record->record_id, record->period_start, record->period_end};
    // The current size of `groups` is the index a new group will get; for a period already known
    // it is ignored and the stored index is used.
    const auto [it, fresh] = group_of.try_emplace(period, groups.size());
    if (fresh) groups.emplace_back(record->account.label(), 0);
    ++groups[it->second].second;
  }
  std::vector<std::string> out;
  // A label is listed once per repeated period, not per extra copy: three statements for one
  // period give one entry.
  for (const auto& [label, size] : groups)
    if (size >= 2) out.push_back(label);
  return out;
}

}  // namespace

bool StatementsLine::met() const {
  // The leading test matters because two absent counts compare equal: without it, an unconfirmed
  // list would pass the comparison. A confirmed list with nobody active holds 0 and can be met.
  return expected && received == expected && unlinked.empty() && unexpected.empty() && reconciled == statements &&
         missing_periods.empty() && repeated.empty();
}

bool DocumentsLine::met() const { return other == 0 && duplicate_flags == 0; }

// Without any recorded check the second condition is waived. With checks on 3 of 5 reconciled
// statements, those 3 must have nothing to review, and the other 2 do not hold the line back.
bool BooksLine::met() const { return exported == reconciled && (!checked || nothing_to_review == *checked); }

bool Readiness::expects_anything() const {
  return (statements.expected && *statements.expected > 0) || statements.statements > 0 || documents.received > 0;
}

bool Readiness::ready() const {
  // The first test keeps an empty month from being ready, since its zero counts could otherwise
  // meet every line. Receipts that were not measured count as 0 and do not block.
  return expects_anything() && statements.met() && documents.met() && uncoded == 0 && books.met() &&
         receipts_unmatched.value_or(0) == 0;
}

std::int64_t Readiness::blocking() const {
  const StatementsLine& s = statements;
  // Adds up items of different kinds. An unconfirmed list counts 1 and uncoded rows count 1
  // however many there are, while each listed account, statement or gap, each other document and
  // each duplicate flag counts by itself. With a confirmed list, one account not received, 2
  // duplicate flags, 40 uncoded rows and 2 of 3 reconciled statements exported, the sum is 1 + 2 +
  // 1 + 1 = 5. Zero alone does not mean ready: a month with nothing expected or received can give
  // 0.
  return (s.expected ? 0 : 1) + static_cast<std::int64_t>(s.not_received.size() + s.unlinked.size() +
                                                          s.unexpected.size() + s.not_reconciled.size() +
                                                          s.missing_periods.size() + s.repeated.size()) +
         documents.other + documents.duplicate_flags + (uncoded != 0 ? 1 : 0) + (books.reconciled - books.exported) +
         (books.checked.value_or(0) - books.nothing_to_review) + receipts_unmatched.value_or(0);
}

std::string Readiness::sentence() const {
  const StatementsLine& s = statements;
  // The empty month is tested first because ready() is false for it too, and it would otherwise
  // read as not ready.
  std::string head = !expects_anything() ? "Nothing expected or received this month"
                     : ready()           ? "Ready to close"
                                         : "Not ready to close";
  const std::vector<std::string> parts = {
      s.expected ? digits(s.received.value_or(0)) + " of " + digits(*s.expected) + " expected accounts received"
                 : "expected accounts not confirmed",
      digits(s.reconciled) + " of " + digits(s.statements) + " statements reconciled",
      digits(static_cast<std::int64_t>(s.missing_periods.size())) + " missing periods found by the chain",
      digits(documents.reconciled + documents.no_controls) + " of " + digits(documents.received) +
          " documents reconciled or with nothing to check against",
      digits(documents.duplicate_flags) + " duplicate flags",
      digits(uncoded) + " rows without a confirmed head",
      digits(books.exported) + " of " + digits(books.reconciled) + " reconciled statements exported or posted",
  };
  std::vector<std::string> tail;
  if (!receipts_unmatched) tail.emplace_back(RECEIPTS_NOT_MEASURED);
  // One of these branches adds a sentence in either case, so the text never ends at the separator
  // written after the parts.
  if (!books.checked) {
    tail.emplace_back(BOOKS_NOT_RUN);
  } else {
    tail.push_back("Books check recorded on " + digits(*books.checked) + " of " + digits(books.reconciled) +
                   " reconciled statements: " + digits(books.nothing_to_review) + " with nothing to review, " +
                   digits(books.to_review) + " items to review, " + digits(books.not_compared) +
                   " not run or unreadable.");
  }
  std::string out = head + ": ";
  for (std::size_t at = 0; at < parts.size(); ++at) out += (at ? ", " : "") + parts[at];
  out += ". ";
  for (std::size_t at = 0; at < tail.size(); ++at) out += (at ? " " : "") + tail[at];
  return out;
}

std::vector<StatementRecord> counted(const std::vector<StatementRecord>& records) {
  std::vector<StatementRecord> out;
  for (const StatementRecord& record : records)
    if (!record.set_aside) out.push_back(record);
  return out;
}

Json failure_json(const Failure& failure) {
  Json out = Json::object();
  out["source"] = failure.source;
  out["check_id"] = failure.check_id;
  out["status"] = failure.status;
  out["reason"] = text_json(failure.reason);
  out["control_id"] = text_json(failure.control_id);
  out["difference"] = text_json(failure.difference);
  return out;
}

Readiness month_readiness(const std::string& client_id, const std::string& month,
                          const std::vector<StatementRecord>& statements, const std::vector<DocumentRecord>& documents,
                          const std::optional<std::vector<ExpectedAccount>>& expected) {
  // These pointers refer to the caller's vector, which must stay unchanged during the call. The
  // result holds copies and none of the pointers.
  std::vector<const StatementRecord*> live;
  for (const StatementRecord& record : statements)
    if (!record.set_aside) live.push_back(&record);
  std::vector<const StatementRecord*> mine;
  for (const StatementRecord* record : live)
    if (record->month() == month && !record->held_in(month)) mine.push_back(record);

  StatementsLine line;
  // Gaps are searched in every live record, not just the month's own, because the statement that
  // carries a gap may belong to another month: a March gap recorded on an April statement is
  // listed for March.
  for (const StatementRecord* record : live) {
    if (!record->gap || record->held_in(month)) continue;
    const auto gap_months = record->gap->months();
    if (std::find(gap_months.begin(), gap_months.end(), month) == gap_months.end()) continue;
    line.missing_periods.push_back(
        GapView{record->record_id, record->account.label(), record->gap->after, record->gap->before});
  }
  for (const StatementRecord* record : mine) {
    if (record->reconciled) continue;
    std::vector<Json> failures;
    for (const Failure& failure : record->failures) failures.push_back(failure_json(failure));
    line.not_reconciled.push_back(NotReconciled{record->record_id, record->run_id, record->ref,
                                                record->account.label(), record->period_start, record->period_end,
                                                record->disposition, std::move(failures)});
  }
  line.repeated = repeated_periods(mine);
  line.statements = static_cast<std::int64_t>(mine.size());
  // The loop above added one entry for each unreconciled statement, so the rest are reconciled: 5
  // statements with 2 entries give 3.
  line.reconciled = line.statements - static_cast<std::int64_t>(line.not_reconciled.size());
  // With no confirmed list, both counts stay absent and no account is called unexpected or
  // unlinked.
  if (expected) {
    std::vector<const ExpectedAccount*> active;
    for (const ExpectedAccount& entry : *expected)
      if (entry.expected_in(month)) active.push_back(&entry);
    // Only entries active this month supply keys, so a statement from an account already closed is
    // reported as unexpected.
    std::set<std::string> keys;
    for (const ExpectedAccount* entry : active)
      if (entry->account_key && !entry->account_key->empty()) keys.insert(*entry->account_key);
    std::int64_t received = 0;
    // Counts entries, not statements: two statements of one account make it received once. Of 4
    // active entries, with 2 matched, 1 keyed but without a statement and 1 without a key,
    // expected is 4, received is 2, and not_received and unlinked hold one label each.
    for (const ExpectedAccount* entry : active) {
      const bool keyed = entry->account_key && !entry->account_key->empty();
      bool seen = false;
      if (entry->account_key)
        for (const StatementRecord* record : mine) seen = seen || record->account.key() == entry->account_key;
      if (seen) {
        ++received;
      } else if (keyed) {
        line.not_received.push_back(entry->label);
      }
      if (!keyed) line.unlinked.push_back(entry->label);
    }
    for (const StatementRecord* record : mine) {
      const Text key = record->account.key();
      // Added per statement, so an unexpected account with two statements is listed twice. A
      // statement without a key cannot be matched and lands here as well.
      if (!key || !keys.contains(*key)) line.unexpected.push_back(record->account.label());
    }
    line.expected = static_cast<std::int64_t>(active.size());
    line.received = received;
  }

  DocumentsLine docs_line;
  std::vector<std::string> document_ids;
  for (const DocumentRecord& document : documents) {
    if (document.set_aside || document.month() != month || document.held_in(month)) continue;
    ++docs_line.received;
    if (document.disposition == PASS) ++docs_line.reconciled;
    if (document.disposition == NO_CONTROLS) ++docs_line.no_controls;
    docs_line.duplicate_flags += document.duplicate_flags;
    document_ids.push_back(document.record_id);
  }
  // Whatever is neither passed nor without controls falls here, whichever disposition it has: 10
  // received, 6 passed and 3 without controls leave 1.
  docs_line.other = docs_line.received - docs_line.reconciled - docs_line.no_controls;

  std::int64_t uncoded = 0;
  for (const StatementRecord* record : mine) uncoded += record->uncoded;

  BooksLine books;
  std::int64_t checks = 0;
  for (const StatementRecord* record : mine) {
    // Counted before the reconciled test, so `posted` can include unreconciled statements. The
    // counts after that test cover reconciled ones only, which keeps `exported` from exceeding
    // `reconciled` and the differences in blocking() from going negative.
    if (record->posted()) ++books.posted;
    if (!record->reconciled) continue;
    ++books.reconciled;
    if (record->exported()) ++books.exported;
    if (!record->books_check) continue;
    ++checks;
    if (record->books_check->nothing_to_review()) ++books.nothing_to_review;
    // This adds up items, whereas the counters around it add one per statement.
    books.to_review += record->books_check->to_review;
    if (!record->books_check->compared()) ++books.not_compared;
  }
  // Zero checks are left absent rather than stored as 0, which makes the sentence say the books
  // check was not run instead of giving figures for it.
  if (checks > 0) books.checked = checks;

  std::vector<std::string> record_ids;
  for (const StatementRecord* record : mine) record_ids.push_back(record->record_id);
  record_ids.insert(record_ids.end(), document_ids.begin(), document_ids.end());
  // Receipts are not measured here, so their count is handed on as absent. The record ids list
  // statements first, then documents, each in input order.
  return Readiness{client_id, month, std::move(line), docs_line, uncoded, books, std::nullopt, std::move(record_ids)};
}

Json readiness_json(const Readiness& r) {
  const StatementsLine& s = r.statements;
  Json statements = Json::object();
  statements["expected"] = count_json(s.expected);
  statements["received"] = count_json(s.received);
  statements["statements"] = s.statements;
  statements["reconciled"] = s.reconciled;
  Json not_reconciled = Json::array();
  for (const NotReconciled& entry : s.not_reconciled) {
    Json item = Json::object();
    item["record_id"] = entry.record_id;
    item["run_id"] = entry.run_id;
    item["ref"] = entry.ref;
    item["account"] = entry.account;
    item["period_start"] = text_json(entry.period_start);
    item["period_end"] = text_json(entry.period_end);
    item["disposition"] = entry.disposition;
    Json failures = Json::array();
    // The failures were already turned into JSON when the month was measured, so they are copied
    // as they stand.
    for (const Json& failure : entry.failures) failures.push_back(failure);
    item["failures"] = std::move(failures);
    not_reconciled.push_back(std::move(item));
  }
  statements["not_reconciled"] = std::move(not_reconciled);
  statements["not_received"] = texts_json(s.not_received);
  statements["unexpected"] = texts_json(s.unexpected);
  statements["unlinked"] = texts_json(s.unlinked);
  statements["repeated"] = texts_json(s.repeated);
  Json gaps = Json::array();
  for (const GapView& gap : s.missing_periods) {
    Json item = Json::object();
    item["record_id"] = gap.record_id;
    item["account"] = gap.account;
    item["after"] = gap.after;
    item["before"] = gap.before;
    gaps.push_back(std::move(item));
  }
  statements["missing_periods"] = std::move(gaps);
  statements["met"] = s.met();

  const DocumentsLine& d = r.documents;
  Json documents = Json::object();
  documents["received"] = d.received;
  documents["reconciled"] = d.reconciled;
  documents["no_controls"] = d.no_controls;
  documents["other"] = d.other;
  documents["duplicate_flags"] = d.duplicate_flags;
  documents["met"] = d.met();

  Json coding = Json::object();
  coding["uncoded"] = r.uncoded;
  coding["met"] = r.uncoded == 0;
  Json receipts = Json::object();
  receipts["unmatched"] = count_json(r.receipts_unmatched);
  // States outright what a null `unmatched` implies, so a reader need not take null for zero.
  receipts["measured"] = r.receipts_unmatched.has_value();

  const BooksLine& b = r.books;
  Json books = Json::object();
  books["exported"] = b.exported;
  books["reconciled"] = b.reconciled;
  books["posted"] = b.posted;
  books["checked"] = count_json(b.checked);
  books["nothing_to_review"] = b.nothing_to_review;
  books["to_review"] = b.to_review;
  books["not_compared"] = b.not_compared;
  books["met"] = b.met();

  Json out = Json::object();
  out["client_id"] = r.client_id;
  out["month"] = r.month;
  // The verdicts are computed from `r` at this point, so the written JSON is a snapshot in which
  // they agree with the figures beside them.
  out["ready_to_close"] = r.ready();
  out["expects_anything"] = r.expects_anything();
  out["blocking"] = r.blocking();
  out["sentence"] = r.sentence();
  out["statements"] = std::move(statements);
  out["documents"] = std::move(documents);
  out["coding"] = std::move(coding);
  out["receipts"] = std::move(receipts);
  out["books"] = std::move(books);
  return out;
}

}  // namespace cw::readiness
