/*
 * Assembles one statement result into its JSON object, either as a value in memory or written
 * straight to a stream. Both forms first compute what depends on all the rows, then convert the
 * rows one at a time, then add the remaining members. Each has a const overload that leaves the
 * statement intact and a moving overload that releases every row after its conversion. Because of
 * that release, nothing after the row loop may read a row's content.
 */
#include "engine/wire/statement.h"

#include "engine/core/handed_over.h"
#include "engine/wire/checks.h"
#include "engine/wire/values.h"

namespace cw {

// None has two causes: no profile id, or a directory that gives no kind for it. With an id
// present, reader_doc_kind must be set, as calling an empty std::function throws.
std::optional<DocKind> document_kind(const std::optional<std::string>& profile_id, const WireDirectory& directory) {
  if (!profile_id) return std::nullopt;
  return directory.reader_doc_kind(profile_id);
}

namespace wire {

// Counts the rows itself but takes the amount from the statement's own total. A row whose
// direction is neither debit nor credit adds to neither count. Both sides are written even without
// rows, with "0" as the count; counts are strings, like the amounts.
Json row_totals(const StatementResult& statement) {
  Json totals = object_with_room(2);
  for (const std::string_view direction : {DIRECTION_DEBIT, DIRECTION_CREDIT}) {
    int count = 0;
    for (const ParsedRow& row : statement.rows) {
      if (row.direction.value == direction) ++count;
    }
    Json side = object_with_room(2);
    side["count"] = std::to_string(count);
    side["amount"] = text(statement.total(direction));
    totals[std::string(direction)] = std::move(side);
  }
  return totals;
}

std::optional<std::string> detected_institution(const StatementResult& statement, const WireDirectory& directory) {
  for (const Finding& entry : statement.findings) {
    if (entry.check_id == DETECT_FINDING) return directory.institution_from_description(entry.detail);
  }
  return std::nullopt;
}

namespace {

// Result is deduced as const StatementResult& from the const overload and as StatementResult from
// the moving one. That type alone decides, at compile time, whether rows are released.
template <typename Result>
Json statement_of(Result&& statement, const std::optional<Bytes>& account_key, const WireDirectory& directory,
                  RowEvidence evidence) {
  // Needs the page numbers, directions and amounts of the rows, so it too has to precede the loop
  // that may release them.
  const Json comparisons = page_comparisons(statement);
  // Read from the rows, so made before they go.
  Json totals = row_totals(statement);
  Json rows = Json::array();
  // With three rows and two balances, positions 0 and 1 get theirs and position 2 gets null.
  // Surplus balances are ignored.
  for (std::size_t position = 0; position < statement.rows.size(); ++position) {
    // Paired by position: the n-th row written takes the n-th balance, if there is one.
    const std::optional<Decimal> from_rows = position < statement.balance_from_rows.size()
                                                 ? std::optional<Decimal>(statement.balance_from_rows[position])
                                                 : std::nullopt;
    rows.push_back(row(statement.rows[position], from_rows, evidence));
    // The row's JSON is complete by now, so its content can go. The row itself has to stay in the
    // vector, since the loop goes on indexing by position up to rows.size().
    if constexpr (handed_over<Result>) release(statement.rows[position]);
  }
  Json controls = Json::array();
  for (const BoundControl& entry : statement.controls) controls.push_back(control(entry));
  Json checks = Json::array();
  for (const CheckResult& entry : statement.checks) {
    // Only the page-controls check carries the per-page comparisons; when that array is empty it
    // shows just its own figures.
    checks.push_back(entry.check_id == PAGE_CONTROLS_CHECK ? check(entry, comparisons) : check(entry));
  }
  Json findings = Json::array();
  for (const Finding& entry : statement.findings) findings.push_back(finding(entry));

  // The room matches the 23 members assigned below. write_statement_of uses the same names in the
  // same order, so a member added, renamed or moved here has to change there too.
  Json object = object_with_room(23);
  object["document_ref"] = statement.document_ref;
  object["content_digest"] = statement.content_digest;
  object["disposition"] = statement.disposition;
  // A statement without an identity keeps the key with null, so the set of keys does not vary.
  object["identity"] = statement.identity ? identity(*statement.identity, account_key) : Json(nullptr);
  object["profile_id"] = text_or_null(statement.profile_id);
  object["variant_id"] = text_or_null(statement.variant_id);
  object["acquisition_mode"] = text_or_null(statement.acquisition_mode);
  object["calibration_strategy"] = text_or_null(statement.calibration_strategy);
  object["direction_strategy"] = text_or_null(statement.direction_strategy);
  object["control_scope"] = text_or_null(statement.control_scope);
  object["support_status"] = text_or_null(statement.support_status);
  object["rows"] = std::move(rows);
  // Kept empty: part of the v1 contract that nothing fills.
  object["unreadable_rows"] = Json::array();
  object["controls"] = std::move(controls);
  object["checks"] = std::move(checks);
  object["integrity"] = integrity(statement.integrity);
  object["findings"] = std::move(findings);
  object["page_count"] = statement.page_count;
  object["fingerprint_landmarks_missing"] = Json::array();
  object["fingerprint_candidate_profile_ids"] = Json::array();
  object["row_totals"] = std::move(totals);
  object["detected_institution"] = text_or_null(detected_institution(statement, directory));
  const std::optional<DocKind> kind = document_kind(statement.profile_id, directory);
  object["document_kind"] = kind ? Json(std::string(to_name(*kind))) : Json(nullptr);
  return object;
}

// The members of statement_of, in its order, each written as soon as it is made.
template <typename Result>
void write_statement_of(JsonStream& out, Result&& statement, const std::optional<Bytes>& account_key,
                        const WireDirectory& directory, RowEvidence evidence) {
  const Json comparisons = page_comparisons(statement);
  // Read from the rows, so made before they go.
  const Json totals = row_totals(statement);
  out.begin_object();
  out.key("document_ref").text(statement.document_ref);
  out.key("content_digest").text(statement.content_digest);
  out.key("disposition").text(statement.disposition);
  out.key("identity").value(statement.identity ? identity(*statement.identity, account_key) : Json(nullptr));
  out.key("profile_id").value(text_or_null(statement.profile_id));
  out.key("variant_id").value(text_or_null(statement.variant_id));
  out.key("acquisition_mode").value(text_or_null(statement.acquisition_mode));
  out.key("calibration_strategy").value(text_or_null(statement.calibration_strategy));
  out.key("direction_strategy").value(text_or_null(statement.direction_strategy));
  out.key("control_scope").value(text_or_null(statement.control_scope));
  out.key("support_status").value(text_or_null(statement.support_status));
  out.key("rows").begin_array();
  for (std::size_t position = 0; position < statement.rows.size(); ++position) {
    const std::optional<Decimal> from_rows = position < statement.balance_from_rows.size()
                                                 ? std::optional<Decimal>(statement.balance_from_rows[position])
                                                 : std::nullopt;
    // Writes to the stream directly, so no array of row objects builds up as it does in
    // statement_of.
    write_row(out, statement.rows[position], from_rows, evidence);
    if constexpr (handed_over<Result>) release(statement.rows[position]);
  }
  out.end_array();
  out.key("unreadable_rows").begin_array();
  out.end_array();
  out.key("controls").begin_array();
  for (const BoundControl& entry : statement.controls) out.value(control(entry));
  out.end_array();
  out.key("checks").begin_array();
  for (const CheckResult& entry : statement.checks) {
    out.value(entry.check_id == PAGE_CONTROLS_CHECK ? check(entry, comparisons) : check(entry));
  }
  out.end_array();
  out.key("integrity").value(integrity(statement.integrity));
  out.key("findings").begin_array();
  for (const Finding& entry : statement.findings) out.value(finding(entry));
  out.end_array();
  out.key("page_count").integer(statement.page_count);
  out.key("fingerprint_landmarks_missing").begin_array();
  out.end_array();
  out.key("fingerprint_candidate_profile_ids").begin_array();
  out.end_array();
  out.key("row_totals").value(totals);
  out.key("detected_institution").value(text_or_null(detected_institution(statement, directory)));
  const std::optional<DocKind> kind = document_kind(statement.profile_id, directory);
  if (kind) {
    out.key("document_kind").text(to_name(*kind));
  } else {
    out.key("document_kind").null();
  }
  out.end_object();
}

}  // namespace

void write_statement(JsonStream& out, const StatementResult& statement, const std::optional<Bytes>& account_key,
                     const WireDirectory& directory, RowEvidence evidence) {
  // The argument is a const lvalue, so the rows stay untouched and the caller can go on using the
  // statement.
  write_statement_of(out, statement, account_key, directory, evidence);
}

void write_statement(JsonStream& out, StatementResult&& statement, const std::optional<Bytes>& account_key,
                     const WireDirectory& directory, RowEvidence evidence) {
  // A named && parameter is itself an lvalue: without std::move, Result would be deduced as
  // StatementResult& and not as StatementResult.
  write_statement_of(out, std::move(statement), account_key, directory, evidence);
}

Json statement(const StatementResult& statement, const std::optional<Bytes>& account_key, const WireDirectory& directory,
               RowEvidence evidence) {
  return statement_of(statement, account_key, directory, evidence);
}

Json statement(StatementResult&& statement, const std::optional<Bytes>& account_key, const WireDirectory& directory,
               RowEvidence evidence) {
  // The other members are only read, so after the call just the rows have lost their content.
  return statement_of(std::move(statement), account_key, directory, evidence);
}

}  // namespace wire
}  // namespace cw
