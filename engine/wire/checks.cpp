/*
 * Turns the outcome of a statement's checks into JSON objects and recomputes per-page totals from
 * the rows to set beside the printed ones. The array from page_comparisons is meant to be handed
 * to check as its extra entries. Apart from one compiled pattern and a fixed table nothing is kept
 * between calls. What matters is when page_comparisons runs: the rows must still hold their page,
 * direction and amount.
 */
#include "engine/wire/checks.h"

#include <array>
#include <map>
#include <optional>
#include <string>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/wire/values.h"

namespace cw::wire {
namespace {

struct PageSide {
  std::string_view control_id;
  std::string_view direction;
  std::string_view unit;
};

// The per-page controls a page's rows can be compared with, by side and unit.
constexpr std::array<PageSide, 4> kPageSides = {{
    {.control_id = TOTAL_DEBITS, .direction = DIRECTION_DEBIT, .unit = "money"},
    {.control_id = DEBIT_COUNT, .direction = DIRECTION_DEBIT, .unit = "count"},
    {.control_id = TOTAL_CREDITS, .direction = DIRECTION_CREDIT, .unit = "money"},
    {.control_id = CREDIT_COUNT, .direction = DIRECTION_CREDIT, .unit = "count"},
}};

// Takes the part of a control id after "page_N.". Null means the rows offer no figure for that
// control, and page_comparisons then skips it. The pointer leads into the constexpr table, so it
// stays valid for the whole run.
const PageSide* page_side(std::string_view control_id) {
  for (const PageSide& side : kPageSides) {
    if (side.control_id == control_id) return &side;
  }
  return nullptr;
}

// Group 1 is the page number and group 2 everything after the first dot: "page_12.x" gives "12"
// and "x". The static compiles the pattern once, on first use.
const Regex& page_control_pattern() {
  static const Regex pattern(R"(page_(\d+)\.(.+))");
  return pattern;
}

// Far beyond any real page; a larger number selects no rows rather than overflowing.
constexpr long long kMaxPageNumber = 1'000'000'000;

// Any Unicode decimal digits, leading zeros allowed.
std::optional<int> page_number_of(std::string_view digits) {
  long long number = 0;
  for (std::size_t pos = 0; pos < digits.size();) {
    const auto [c, length] = decode_utf8(digits, pos);
    pos += length;
    number = number * 10 + decimal_digit_value(c);
    // Tested after each digit, so number is at most 1,000,000,000 before the next multiplication
    // and cannot overflow long long; that limit also fits a 32-bit int. "007" gives 7.
    if (number > kMaxPageNumber) return std::nullopt;
  }
  return static_cast<int>(number);
}

Json comparison(std::string_view control_id, std::string_view unit, const std::string& printed, std::string_view basis,
                const std::string& compared, const std::optional<Decimal>& difference) {
  Json object = object_with_room(6);
  object["control_id"] = control_id;
  object["unit"] = unit;
  object["printed"] = printed;
  object["basis"] = basis;
  object["compared"] = compared;
  object["difference"] = text_or_null(difference);
  return object;
}

}  // namespace

Json check(const CheckResult& check, const Json& extra) {
  const std::optional<Decimal> delta = check.delta();
  Json comparisons = Json::array();
  if (check.printed && check.computed) {
    // An absent or empty control id falls back to the check id here, while the "control_id" member
    // further down keeps what the check holds.
    const std::string& control_id = check.control_id && !check.control_id->empty() ? *check.control_id : check.check_id;
    comparisons.push_back(comparison(control_id, check.check_id == COUNTS_CHECK ? "count" : "money", text(*check.printed),
                                     check.check_id == VALUE_CHECK ? "calculated" : "rows_read", text(*check.computed),
                                     delta->is_zero() ? std::nullopt : delta));
  }
  for (const Json& entry : extra) comparisons.push_back(entry);
  Json object = object_with_room(9);
  object["check_id"] = check.check_id;
  object["status"] = check.status;
  object["reason"] = text_or_null(check.reason);
  object["control_id"] = text_or_null(check.control_id);
  object["printed"] = text_or_null(check.printed);
  object["computed"] = text_or_null(check.computed);
  object["delta"] = text_or_null(delta);
  object["detail"] = text_or_null(check.detail);
  object["comparisons"] = std::move(comparisons);
  return object;
}

Json finding(const Finding& finding) {
  Json object = object_with_room(3);
  object["check_id"] = finding.check_id;
  object["reason"] = finding.reason;
  object["detail"] = text_or_null(finding.detail);
  return object;
}

Json integrity(const IntegrityReport& report) {
  Json checks = Json::array();
  for (const CheckResult& entry : report.checks) checks.push_back(check(entry));
  // Ordered maps: pages ascending, rules in code-point order (UTF-8 byte order is the same).
  std::map<int, int> per_page;
  Json words = Json::array();
  for (const UnaccountedWord& word : report.unaccounted) {
    // A new page starts at 0, so words on pages 3, 1, 3 give page 1 a count of 1 and page 3 a
    // count of 2. Pages without such words get no entry.
    ++per_page[word.page];
    Json entry = object_with_room(3);
    entry["page"] = word.page;
    entry["box"] = box(word.page, word.box);
    entry["shape"] = word.shape;
    words.push_back(std::move(entry));
  }
  Json pages = Json::array();
  for (const auto& [page, count] : per_page) pages.push_back(Json{{"page", page}, {"count", count}});
  std::map<std::string, int> per_rule;
  // Only the number of exclusions per rule goes out; the word ids are dropped.
  for (const auto& [word_id, rule] : report.exclusions) ++per_rule[rule];
  Json exclusions = Json::array();
  for (const auto& [rule, count] : per_rule) exclusions.push_back(Json{{"rule", rule}, {"count", count}});

  Json object = object_with_room(5);
  object["checks"] = std::move(checks);
  object["unaccounted_token_count"] = report.unaccounted.size();
  object["unaccounted_pages"] = std::move(pages);
  object["unaccounted_words"] = std::move(words);
  object["exclusion_counts"] = std::move(exclusions);
  return object;
}

Json page_comparisons(const StatementResult& statement) {
  Json comparisons = Json::array();
  const CheckResult* page_check = statement.check(PAGE_CONTROLS_CHECK);
  if (page_check == nullptr || (page_check->status != PASS && page_check->status != FAIL)) return comparisons;
  for (const BoundControl& control : statement.controls) {
    const std::optional<Match> match = page_control_pattern().fullmatch(control.control_id);
    if (!match || !control.value) continue;
    const PageSide* side = page_side(match->str(2));
    if (side == nullptr) continue;
    const std::optional<int> page = page_number_of(match->str(1));
    // With no matching row, or a page number over the limit, the comparison is still written, with
    // a count or sum of zero.
    int row_count = 0;
    Decimal sum = Decimal::from_parts(0, 2);
    for (const ParsedRow& row : statement.rows) {
      if (page && row.page_number == *page && row.direction.value == side->direction) {
        ++row_count;
        sum += row.amount.value;
      }
    }
    // Both figures become Decimal so that counts and money share one subtraction. Rows adding up
    // to 90.00 against a printed 100.00 give a difference of -10.00; equal figures give null.
    const Decimal printed = control_value_decimal(*control.value);
    const Decimal compared = side->unit == "count" ? Decimal::from_int(row_count) : sum;
    const std::optional<Decimal> difference =
        compared == printed ? std::nullopt : std::optional<Decimal>(compared - printed);
    comparisons.push_back(comparison(control.control_id, side->unit, control_value_text(*control.value), "rows_read",
                                     text(compared), difference));
  }
  return comparisons;
}

}  // namespace cw::wire
