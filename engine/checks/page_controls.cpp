/*
 * Holds the printed count and total of each side against the rows read on the same page. Rows are
 * first grouped by page, then each transaction page is walked with the debit side before the
 * credit side. The first finding ends the walk, so a result describes one side of one page, and a
 * pass means no side produced a finding.
 */
#include "engine/checks/page_controls.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/checks/control_helpers.h"
#include "engine/checks/vocabulary.h"

namespace cw::statement_checks {

namespace {

struct Side {
  bool debit;
  std::string_view count_id;
  std::string_view total_id;
};

// The order matters: when both sides of a page are wrong, the debit finding is the one reported.
constexpr std::array<Side, 2> kSides = {
    Side{.debit = true, .count_id = DEBIT_COUNT, .total_id = TOTAL_DEBITS},
    Side{.debit = false, .count_id = CREDIT_COUNT, .total_id = TOTAL_CREDITS},
};

CheckResult page_result(std::string_view status, std::string_view reason, std::string_view control_id,
                        std::string detail) {
  return CheckResult{.check_id = std::string(PAGE_CONTROLS_CHECK),
                     .status = std::string(status),
                     .reason = std::string(reason),
                     .control_id = std::string(control_id),
                     .detail = std::move(detail)};
}

// The side's finding, or none when the side is in order.
std::optional<CheckResult> check_side(const ParsedStatement& parsed, int page,
                                      const std::vector<const ReadRow*>& page_rows, const Side& side) {
  const ReadControl* count = parsed.control(side.count_id, page);
  const ReadControl* total = parsed.control(side.total_id, page);
  std::size_t side_rows = 0;
  Decimal computed = Decimal::from_parts(0, 2);
  for (const ReadRow* row : page_rows) {
    if (row->is_debit() != side.debit) continue;
    ++side_rows;
    computed += row->amount().value();
  }
  const std::string page_part = "page=" + std::to_string(page);
  const std::string rows_read = std::to_string(side_rows);

  // A box that prints a zero count may leave the total out.
  if (count != nullptr && total == nullptr && decimal(*count).is_zero()) {
    if (side_rows == 0) return std::nullopt;
    return page_result(FAIL, "page_control_disagrees_with_rows", side.count_id,
                       page_part + ";count=" + rows_read + "/0");
  }
  // When both controls are missing, the count is the one named.
  if (count == nullptr || total == nullptr) {
    return page_result(NOT_RUN, REQUIRED_CONTROL_MISSING, count == nullptr ? side.count_id : side.total_id, page_part);
  }
  const Decimal printed_count = decimal(*count);
  const Decimal printed_total = decimal(*total);
  // Count and total must both match exactly. Three rows against a printed count of 4 fail with
  // "count=3/4" even if the totals agree; the result still names the total's control and carries
  // both totals.
  if (Decimal::from_int(static_cast<std::int64_t>(side_rows)) != printed_count || computed != printed_total) {
    CheckResult result = page_result(FAIL, "page_control_disagrees_with_rows", side.total_id,
                                     page_part + ";count=" + rows_read + "/" + printed_count.to_string());
    result.printed = printed_total;
    result.computed = computed;
    return result;
  }
  return std::nullopt;
}

}  // namespace

CheckResult page_controls_check(const ParsedStatement& parsed, const Reader& reader) {
  if (!reader.page_controls) {
    return CheckResult{.check_id = std::string(PAGE_CONTROLS_CHECK),
                       .status = std::string(NOT_APPLICABLE),
                       .reason = "not_declared_by_layout"};
  }
  // Grouped once, so a long statement is not rescanned for every page.
  std::map<int, std::vector<const ReadRow*>> rows_by_page;
  // The map holds pointers into parsed.rows, valid while that vector is left unchanged.
  for (const ReadRow& row : parsed.rows) rows_by_page[row.page()].push_back(&row);
  const std::vector<const ReadRow*> no_rows;
  for (const int page : parsed.transaction_pages) {
    const auto found = rows_by_page.find(page);
    // A transaction page without rows is still checked, against an empty list, so a box printing a
    // nonzero count there fails or is reported as incomplete.
    const std::vector<const ReadRow*>& page_rows = found == rows_by_page.end() ? no_rows : found->second;
    for (const Side& side : kSides) {
      if (auto finding = check_side(parsed, page, page_rows, side)) return *finding;
    }
  }
  return CheckResult{.check_id = std::string(PAGE_CONTROLS_CHECK), .status = std::string(PASS)};
}

}  // namespace cw::statement_checks
