#pragma once
// One client-month counted from its period records: what stands between the month and
// closing. Nothing is re-checked or inferred; a count that could not be measured is
// none, never 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/readiness/readiness/expected.h"
#include "engine/readiness/records/documents.h"
#include "engine/readiness/records/records.h"

namespace cw::readiness {

// The document dispositions the documents line counts by name.
inline constexpr std::string_view PASS = "PASS";
inline constexpr std::string_view NO_CONTROLS = "NO_CONTROLS";

inline constexpr std::string_view RECEIPTS_NOT_MEASURED = "Receipt matching is not measured yet.";
// A sentence; unrelated to the books check's not-run status.
inline constexpr std::string_view BOOKS_NOT_RUN = "Books check: not run on this month's statements.";

struct NotReconciled {
  std::string record_id;
  std::string run_id;
  std::string ref;
  std::string account;
  Text period_start;
  Text period_end;
  std::string disposition;
  std::vector<Json> failures;

  bool operator==(const NotReconciled&) const = default;
};

struct GapView {
  std::string record_id;
  std::string account;
  std::string after;
  std::string before;

  bool operator==(const GapView&) const = default;
};

struct StatementsLine {
  // Both none while no person confirmed the expected list.
  std::optional<std::int64_t> expected;
  std::optional<std::int64_t> received;
  std::int64_t statements = 0;
  std::int64_t reconciled = 0;
  std::vector<NotReconciled> not_reconciled;
  std::vector<std::string> not_received;
  std::vector<std::string> unexpected;
  std::vector<GapView> missing_periods;
  std::vector<std::string> unlinked;
  std::vector<std::string> repeated = {};

  bool met() const;
  bool operator==(const StatementsLine&) const = default;
};

struct DocumentsLine {
  std::int64_t received = 0;
  std::int64_t reconciled = 0;
  std::int64_t no_controls = 0;
  std::int64_t other = 0;
  std::int64_t duplicate_flags = 0;

  bool met() const;
  bool operator==(const DocumentsLine&) const = default;
};

struct BooksLine {
  std::int64_t exported = 0;
  std::int64_t reconciled = 0;
  std::int64_t posted = 0;
  // None when no reconciled statement of the month carries a check; never 0.
  std::optional<std::int64_t> checked = std::nullopt;
  std::int64_t nothing_to_review = 0;
  std::int64_t to_review = 0;
  std::int64_t not_compared = 0;

  bool met() const;
  bool operator==(const BooksLine&) const = default;
};

struct Readiness {
  std::string client_id;
  std::string month;
  StatementsLine statements;
  DocumentsLine documents;
  std::int64_t uncoded = 0;
  BooksLine books;
  // None while the receipt matching service has given no count for the month.
  std::optional<std::int64_t> receipts_unmatched = std::nullopt;
  std::vector<std::string> record_ids = {};

  bool expects_anything() const;
  bool ready() const;
  // How many things stand between the month and closing, for sorting.
  std::int64_t blocking() const;
  // The counts in words, headed by whether the month is ready to close.
  std::string sentence() const;
  bool operator==(const Readiness&) const = default;
};

// The records not set aside by a person, in order.
std::vector<StatementRecord> counted(const std::vector<StatementRecord>& records);

// `statements` and `documents` are the client's records of every month; `expected` is
// the confirmed list (or the copy frozen at the month's lock), none if never confirmed.
Readiness month_readiness(const std::string& client_id, const std::string& month,
                          const std::vector<StatementRecord>& statements, const std::vector<DocumentRecord>& documents,
                          const std::optional<std::vector<ExpectedAccount>>& expected);

// One named failure of a statement record as the readiness object shows it.
Json failure_json(const Failure& failure);

// The JSON object of one client-month.
Json readiness_json(const Readiness& r);

}  // namespace cw::readiness
