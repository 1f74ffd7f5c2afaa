/*
 * Carries a running balance through the rows from the printed opening balance, then either hands
 * the balances back or holds the printed ones against them. Both entry points share one sign rule
 * and one gate, that some row prints a balance. The check makes two passes: first over the rows,
 * with their balances and the openings of the pages they stand on, then over openings on pages
 * without rows. It returns at the first disagreement, so an earlier failure hides later ones.
 */
#include "engine/checks/running_balance.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/checks/control_helpers.h"
#include "engine/checks/vocabulary.h"

namespace cw {

namespace {

bool prints_a_balance(const ParsedStatement& parsed) {
  return std::any_of(parsed.rows.begin(), parsed.rows.end(),
                     [](const ReadRow& row) { return row.balance().has_value(); });
}

// Rows hold the amount and its direction apart: a debit of 30.00 becomes -30.00 here. Every walk
// takes its sign from this function, so the walks cannot drift apart.
Decimal signed_amount(const ReadRow& row) {
  const Decimal& amount = row.amount().value();
  return row.is_debit() ? -amount : amount;
}

}  // namespace

std::vector<Decimal> balance_from_rows(const ParsedStatement& parsed) {
  const ReadControl* opening = parsed.control(OPENING_BALANCE);
  if (opening == nullptr || !prints_a_balance(parsed)) return {};
  std::vector<Decimal> balances;
  balances.reserve(parsed.rows.size());
  Decimal running = statement_checks::decimal(*opening);
  for (const ReadRow& row : parsed.rows) {
    running += signed_amount(row);
    balances.push_back(running);
  }
  return balances;
}

}  // namespace cw

namespace cw::statement_checks {

CheckResult running_balance_check(const ParsedStatement& parsed) {
  const std::string check_id(RUNNING_BALANCE_CHECK);
  // Decided before the opening balance is looked at: nothing printed, nothing to walk.
  if (!prints_a_balance(parsed)) {
    return CheckResult{.check_id = check_id, .status = std::string(NOT_APPLICABLE), .reason = "no_printed_balances"};
  }
  const ReadControl* opening = parsed.control(OPENING_BALANCE);
  if (opening == nullptr) {
    return CheckResult{.check_id = check_id,
                       .status = std::string(NOT_RUN),
                       .reason = std::string(REQUIRED_CONTROL_MISSING),
                       .control_id = std::string(OPENING_BALANCE)};
  }

  Decimal running = decimal(*opening);
  // The last printed balance that agreed, or the opening balance before there is one; used only to
  // tell a reversed direction from another disagreement.
  Decimal previous = running;
  std::optional<int> current_page;
  for (std::size_t index = 0; index < parsed.rows.size(); ++index) {
    const ReadRow& row = parsed.rows[index];
    // An empty current_page differs from any page, so the first row's page is tested too. The test
    // comes before the row's amount is added, because the forward balance stands for the rows
    // before it.
    if (current_page != row.page()) {
      current_page = row.page();
      const ReadControl* forward = parsed.control(OPENING_BALANCE, row.page());
      if (forward != nullptr && decimal(*forward) != running) {
        return CheckResult{.check_id = check_id,
                           .status = std::string(FAIL),
                           .reason = "page_balance_forward_disagrees",
                           .control_id = std::string(OPENING_BALANCE),
                           .printed = decimal(*forward),
                           .computed = running,
                           .detail = "page=" + std::to_string(row.page())};
      }
    }
    const Decimal signed_value = signed_amount(row);
    running += signed_value;
    // The amount is already in the walk, so a row without a balance still counts towards the next
    // printed one.
    if (!row.balance()) continue;
    const Decimal& printed = row.balance()->value();
    if (printed == running) {
      previous = printed;
      continue;
    }
    // A balance that moved by exactly the amount, the other way, names the direction.
    const bool reversed = !signed_value.is_zero() && printed - previous == -signed_value;
    // With 100.00 printed before and a debit of 30.00, the walk reaches 70.00; a printed 130.00
    // has moved by +30.00, the opposite of -30.00, and is reported as a direction. Zero amounts
    // are kept out because they have no direction to reverse.
    return CheckResult{.check_id = check_id,
                       .status = std::string(FAIL),
                       .reason = reversed ? "direction_disagrees_with_balance" : "running_balance_disagrees",
                       .printed = printed,
                       .computed = running,
                       .detail = "row=" + std::to_string(index) + ";page=" + std::to_string(row.page())};
  }
  // A page printing no row (its closing line alone) still prints its balance forward:
  // held against the balance the rows of the pages before it leave.
  for (const ReadControl& control : parsed.controls) {
    if (control.control_id != OPENING_BALANCE || !control.page) continue;
    const int page = *control.page;
    const bool has_rows =
        std::any_of(parsed.rows.begin(), parsed.rows.end(), [&](const ReadRow& row) { return row.page() == page; });
    if (has_rows) continue;
    Decimal carried = decimal(*opening);
    for (const ReadRow& row : parsed.rows) {
      // Relies on rows standing in page order. With an opening of 100.00, +20.00 and -5.00 on page
      // 1 and no row on page 2, page 2 must carry 115.00, whatever page 3 holds.
      if (row.page() > page) break;
      carried += signed_amount(row);
    }
    if (decimal(control) == carried) continue;
    return CheckResult{.check_id = check_id,
                       .status = std::string(FAIL),
                       .reason = "page_balance_forward_disagrees",
                       .control_id = std::string(OPENING_BALANCE),
                       .printed = decimal(control),
                       .computed = carried,
                       .detail = "page=" + std::to_string(page)};
  }
  return CheckResult{.check_id = check_id, .status = std::string(PASS)};
}

}  // namespace cw::statement_checks
