/*
 * Judges one read statement and gathers everything found into a single StatementResult. Identity
 * and the control checks come first, then the integrity report, whose tolerance for late-dated
 * rows depends on the control checks. Findings are appended stage by stage, and the disposition is
 * settled from the same results. Rows are bound only after every step that reads them, because a
 * statement that was handed over loses its rows while they are bound.
 */
#include "engine/checks/check_statement.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/checks/binding.h"
#include "engine/checks/control_checks.h"
#include "engine/checks/identity_binding.h"
#include "engine/checks/integrity.h"
#include "engine/checks/reconcile.h"
#include "engine/checks/restated.h"
#include "engine/checks/running_balance.h"
#include "engine/checks/statement_values.h"
#include "engine/checks/visible_values.h"
#include "engine/checks/vocabulary.h"
#include "engine/core/handed_over.h"

namespace cw {

namespace {

using namespace statement_checks;

// A check that could not run counts against the statement just as a failed one does;
// NOT_APPLICABLE does not.
bool forbids(const CheckResult& check) { return check.status == FAIL || check.status == NOT_RUN; }

// Rows dated in the reader's tail count only on a statement whose balances prove out
// and whose reader kept its contract; otherwise they are rows outside the period.
IntegrityReport admitted_integrity(const ParsedStatement& parsed, const WordDocument& document, const Reader& reader,
                                   const std::vector<CheckResult>& control_checks, std::vector<int>& tail) {
  const bool value_passed = std::any_of(control_checks.begin(), control_checks.end(), [](const CheckResult& check) {
    return check.check_id == VALUE_CHECK && check.status == PASS;
  });
  // tail is the caller's own vector, so clearing it here also stops the caller from reporting
  // those rows as accepted late ones.
  if (!value_passed) tail.clear();
  IntegrityReport report = integrity(parsed, document, reader, tail);
  if (tail.empty()) return report;
  // The contract result exists only once integrity has run, so the tail is first tried and then
  // withdrawn if the contract did not pass. An absent contract result counts as not passed.
  const CheckResult* contract = report.check(READER_CONTRACT);
  if (contract != nullptr && contract->status == PASS) return report;
  tail.clear();
  // The first report was made with the tail admitted, so it cannot be kept; the checks run again
  // with an empty tail.
  return integrity(parsed, document, reader, tail);
}

// Page 3 with the detail "x" gives "page=3;x"; either part alone stands without a separator. With
// no page and a missing or empty detail the result is nullopt, not an empty string.
std::optional<std::string> read_finding_detail(const ReadFinding& finding) {
  std::vector<std::string> parts;
  if (finding.page) parts.push_back("page=" + std::to_string(*finding.page));
  if (finding.detail && !finding.detail->empty()) parts.push_back(*finding.detail);
  if (parts.empty()) return std::nullopt;
  return parts.size() == 1 ? parts[0] : parts[0] + ";" + parts[1];
}

// Leaves the read rows untouched, for a caller that keeps its statement.
std::vector<ParsedRow> bound_rows(const std::vector<ReadRow>& read_rows, const Context& ctx) {
  std::vector<ParsedRow> rows;
  rows.reserve(read_rows.size());
  for (std::size_t index = 0; index < read_rows.size(); ++index) {
    rows.push_back(row(static_cast<int>(index), read_rows[index], ctx));
  }
  return rows;
}

// The same rows, bound from the last and each read row given back as soon as it is
// bound, so a long statement's words are not held twice.
std::vector<ParsedRow> bound_rows_given_back(std::vector<ReadRow>& read_rows, const Context& ctx) {
  std::vector<ParsedRow> rows;
  rows.reserve(read_rows.size());
  while (!read_rows.empty()) {
    // The last element's position is its original index, so row numbers are right although binding
    // runs backwards: three rows are bound as 2, 1, 0. Taking from the back also means no
    // remaining row has to be shifted.
    rows.push_back(row(static_cast<int>(read_rows.size() - 1), read_rows.back(), ctx));
    read_rows.pop_back();
  }
  // pop_back leaves the vector's capacity in place, so the emptied vector itself is passed on as
  // well.
  release(read_rows);
  // Puts the rows back in statement order, so each row's place in the list equals its row_index
  // again.
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// Parsed is deduced as a const reference for a kept statement and as a plain type for one handed
// over. Inside the body parsed is an lvalue either way, so nothing is consumed until the rows are
// bound.
template <typename Parsed>
StatementResult checked(Parsed&& parsed, const Reader& reader, const WordDocument& document, const RunContext& run,
                        const std::string& statement_ref, const std::optional<std::string>& currency_assertion) {
  const Context ctx{.reader = reader, .document = document, .statement_ref = statement_ref};
  IdentityOutcome established = statement_checks::identity(parsed, ctx, run, currency_assertion);
  // Only the findings are moved out; established.identity is still needed for the disposition and
  // the result.
  std::vector<Finding> findings = std::move(established.findings);

  const std::vector<CheckResult> control_checks = checks(parsed, reader);
  std::vector<int> tail = tail_rows(parsed, period_tail_days(reader));
  IntegrityReport report = admitted_integrity(parsed, document, reader, control_checks, tail);

  for (const CheckResult& check : control_checks) {
    // A forbidding check without a reason adds no finding, though it can still affect the
    // disposition.
    if (!forbids(check) || !check.reason) continue;
    // A missing control has no detail of its own: the finding names the control.
    const bool has_detail = check.detail && !check.detail->empty();
    findings.push_back(Finding{
        .check_id = check.check_id, .reason = *check.reason, .detail = has_detail ? check.detail : check.control_id});
  }
  for (const CheckResult& check : report.checks) {
    if (!forbids(check) || !check.reason) continue;
    findings.push_back(Finding{.check_id = check.check_id, .reason = *check.reason, .detail = check.detail});
  }
  // Late rows are listed one by one only when the dates check accepted them; a tail holding index
  // 7 gives "row=7". These findings do not lower the disposition by themselves.
  const CheckResult* dates = report.check(DATES);
  if (dates != nullptr && dates->status == PASS) {
    for (const int index : tail) {
      findings.push_back(Finding{.check_id = std::string(DATES),
                                 .reason = std::string(ROW_DATED_AFTER_PERIOD),
                                 .detail = "row=" + std::to_string(index)});
    }
  }
  const std::vector<Finding> restated = restated_findings(parsed);
  findings.insert(findings.end(), restated.begin(), restated.end());
  for (const ReadFinding& finding : parsed.read_findings) {
    findings.push_back(Finding{
        .check_id = std::string(READ_FINDING_CHECK), .reason = finding.reason, .detail = read_finding_detail(finding)});
  }

  // Must run while parsed still has its rows, as must restated_findings above and
  // balance_from_rows below.
  std::vector<Finding> unseen = unseen_values(parsed, document);
  findings.insert(findings.end(), unseen.begin(), unseen.end());

  // Each later rule can only lower the disposition the control checks allow.
  std::string disposition = disposition_for(control_checks);
  if (report.forbids_pass() || !parsed.read_findings.empty() || !restated.empty() || !unseen.empty()) {
    disposition = std::string(DISPOSITION_FAILED);
  }
  // Placed last so that it overrides a failure: a statement with both a failed check and no
  // identity ends as unidentified.
  if (!established.identity) disposition = std::string(DISPOSITION_UNIDENTIFIED);

  std::vector<Decimal> from_rows = balance_from_rows(parsed);
  std::vector<ParsedRow> rows;
  // Decided at compile time, because the branch that empties parsed.rows would not compile for a
  // const statement.
  if constexpr (handed_over<Parsed>) {
    rows = bound_rows_given_back(parsed.rows, ctx);
  } else {
    rows = bound_rows(parsed.rows, ctx);
  }
  std::vector<BoundControl> controls;
  controls.reserve(parsed.controls.size());
  for (const ReadControl& control : parsed.controls) controls.push_back(bound(control, reader, ctx));

  // The report and findings are moved only here, after the disposition has been worked out from
  // them. The control checks are const and are copied. page_count counts the pages the statement
  // claims, not the pages of the document.
  return StatementResult{
      .document_ref = statement_ref,
      .content_digest = document.content_digest,
      .disposition = std::move(disposition),
      .identity = std::move(established.identity),
      .profile_id = reader.id,
      .variant_id = reader.id + "." + document.acquisition,
      .acquisition_mode = document.acquisition,
      .calibration_strategy = std::string(CALIBRATION_READER),
      .direction_strategy = std::string(DIRECTION_COLUMN),
      .control_scope = std::string(reader.page_controls ? "page" : "statement"),
      .support_status = std::string(to_name(reader.status)),
      .rows = std::move(rows),
      .controls = std::move(controls),
      .checks = control_checks,
      .integrity = std::move(report),
      .findings = std::move(findings),
      .page_count = static_cast<int>(parsed.pages.size()),
      .balance_from_rows = std::move(from_rows),
  };
}

}  // namespace

StatementResult check_statement(const ParsedStatement& parsed, const Reader& reader, const WordDocument& document,
                                const RunContext& run, const std::string& statement_ref,
                                const std::optional<std::string>& currency_assertion) {
  return checked(parsed, reader, document, run, statement_ref, currency_assertion);
}

StatementResult check_statement(ParsedStatement&& parsed, const Reader& reader, const WordDocument& document,
                                const RunContext& run, const std::string& statement_ref,
                                const std::optional<std::string>& currency_assertion) {
  // Without std::move the named parameter would be an lvalue, and the rows would not be given back
  // during binding.
  return checked(std::move(parsed), reader, document, run, statement_ref, currency_assertion);
}

}  // namespace cw
