/*
 * Tests a statement's printed figures against sums and counts of its rows. Each check looks up the
 * controls it needs, returns early with a reason if one is absent, and otherwise compares exact
 * decimals with no tolerance. The entry point, checks, runs them in a fixed order, or answers for
 * all of them at once when there is no control to compare with.
 */
#include "engine/checks/control_checks.h"

#include <array>
#include <string>

#include "engine/checks/control_helpers.h"
#include "engine/checks/page_controls.h"
#include "engine/checks/reconcile.h"
#include "engine/checks/running_balance.h"
#include "engine/checks/vocabulary.h"

namespace cw::statement_checks {

namespace {

// Unlike missing, this never asks the reader about roles, so an absent balance cannot be excused
// as not applicable.
CheckResult required_missing(std::string_view check_id, std::string_view control_id) {
  return CheckResult{.check_id = std::string(check_id),
                     .status = std::string(NOT_RUN),
                     .reason = std::string(REQUIRED_CONTROL_MISSING),
                     .control_id = std::string(control_id)};
}

// Lets a row count be compared directly with a printed figure, which decimal() returns as a
// Decimal even for counts.
Decimal count_as_decimal(std::size_t count) { return Decimal::from_int(static_cast<std::int64_t>(count)); }

}  // namespace

CheckResult value_check(const ParsedStatement& parsed, const Reader& reader) {
  // Both balances are needed whatever roles the reader declares: without them nothing is proven.
  const ReadControl* opening = parsed.control(OPENING_BALANCE);
  // The opening balance is tested first, so when both are absent only the opening one is named.
  if (opening == nullptr) return required_missing(VALUE_CHECK, OPENING_BALANCE);
  const ReadControl* closing = parsed.control(CLOSING_BALANCE);
  if (closing == nullptr) return required_missing(VALUE_CHECK, CLOSING_BALANCE);
  // The flag picks the side: false sums credits, true sums debits. Opening 100.00 with credits of
  // 50.00 and debits of 30.00 computes 120.00, which passes only against a printed closing balance
  // of 120.00.
  const Decimal computed = decimal(*opening) + sum(parsed.rows, false) - sum(parsed.rows, true);
  const Decimal printed = decimal(*closing);
  const bool agrees = computed == printed;
  return CheckResult{
      .check_id = std::string(VALUE_CHECK),
      .status = std::string(agrees ? PASS : FAIL),
      .reason = agrees ? std::nullopt : std::optional<std::string>("value_disagrees_with_printed_closing"),
      .printed = printed,
      .computed = computed,
  };
}

CheckResult counts_check(const ParsedStatement& parsed, const Reader& reader) {
  // The credit count is not looked at once the debit count is found missing.
  const ReadControl* debit_count = parsed.control(DEBIT_COUNT);
  if (debit_count == nullptr) return missing(COUNTS_CHECK, DEBIT_COUNT, reader);
  const ReadControl* credit_count = parsed.control(CREDIT_COUNT);
  if (credit_count == nullptr) return missing(COUNTS_CHECK, CREDIT_COUNT, reader);

  std::size_t read_debits = 0;
  for (const ReadRow& row : parsed.rows) read_debits += row.is_debit() ? 1 : 0;
  // Each row is either a debit or a credit, so the remainder needs no second pass.
  const std::size_t read_credits = parsed.rows.size() - read_debits;
  const Decimal printed_debits = decimal(*debit_count);
  const Decimal printed_credits = decimal(*credit_count);
  const Decimal rows_read = count_as_decimal(parsed.rows.size());

  // The sides are compared separately, because equal totals can hide a swap. Three debits and two
  // credits against a printed two and three fail, although printed and computed both read 5; the
  // detail "debits=3/2;credits=2/3" gives read before printed and shows the difference.
  if (count_as_decimal(read_debits) != printed_debits || count_as_decimal(read_credits) != printed_credits) {
    return CheckResult{
        .check_id = std::string(COUNTS_CHECK),
        .status = std::string(FAIL),
        .reason = "counts_disagree_with_rows_read",
        .printed = printed_debits + printed_credits,
        .computed = rows_read,
        .detail = "debits=" + std::to_string(read_debits) + "/" + printed_debits.to_string() +
                  ";credits=" + std::to_string(read_credits) + "/" + printed_credits.to_string(),
    };
  }
  // Both sides agree at this point, so the printed counts add up to the rows read and one figure
  // serves for both.
  return CheckResult{
      .check_id = std::string(COUNTS_CHECK), .status = std::string(PASS), .printed = rows_read, .computed = rows_read};
}

CheckResult total_check(const ParsedStatement& parsed, const Reader& reader, std::string_view control_id) {
  const std::string check_id = control_check_id(control_id);
  const ReadControl* total = parsed.control(control_id);
  if (total == nullptr) return missing(check_id, control_id, reader);
  const Decimal printed = decimal(*total);
  // Any id other than TOTAL_DEBITS sums the credit side, so callers should pass only one of the
  // two total ids.
  const Decimal computed = sum(parsed.rows, control_id == TOTAL_DEBITS);
  const bool agrees = computed == printed;
  return CheckResult{
      .check_id = check_id,
      .status = std::string(agrees ? PASS : FAIL),
      .reason = agrees ? std::nullopt : std::optional<std::string>("control_disagrees_with_rows"),
      .control_id = std::string(control_id),
      .printed = printed,
      .computed = computed,
  };
}

std::vector<CheckResult> checks(const ParsedStatement& parsed, const Reader& reader) {
  // Answered before the single checks run, since they would name particular missing controls, and
  // some could come out as not applicable. Here each one is NOT_RUN with the same reason and no
  // control named.
  if (parsed.controls.empty()) {
    // A statement that printed nothing to prove it against cannot pass.
    const std::array<std::string, 6> ids = {std::string(VALUE_CHECK),           std::string(COUNTS_CHECK),
                                            control_check_id(TOTAL_DEBITS),     control_check_id(TOTAL_CREDITS),
                                            std::string(RUNNING_BALANCE_CHECK), std::string(PAGE_CONTROLS_CHECK)};
    std::vector<CheckResult> results;
    // The ids above follow the order of the normal return below, so a position means the same
    // check in both cases; keep the two lists in step.
    for (const std::string& id : ids) {
      results.push_back(
          CheckResult{.check_id = id, .status = std::string(NOT_RUN), .reason = std::string(NO_PRINTED_CONTROLS)});
    }
    return results;
  }
  return {value_check(parsed, reader),
          counts_check(parsed, reader),
          total_check(parsed, reader, TOTAL_DEBITS),
          total_check(parsed, reader, TOTAL_CREDITS),
          running_balance_check(parsed),
          page_controls_check(parsed, reader)};
}

}  // namespace cw::statement_checks
