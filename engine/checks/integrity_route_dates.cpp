// Route confirmation, the reader contract and the dates of the rows.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/checks/integrity.h"
#include "engine/checks/vocabulary.h"
#include "engine/core/date.h"

namespace cw::statement_checks {

namespace {

// A value that is a row's description, or equal to one field for field.
bool is_description(const StatementValue& value, const ParsedStatement& parsed) {
  if (value.kind == ValueKind::kDescription) return true;
  // Without text there is nothing to match, and the dereference below needs it.
  if (!value.text) return false;
  // Text, rule and words must all match the same row, so a value that merely repeats a
  // description's wording from other words is still treated as a figure.
  return std::any_of(parsed.rows.begin(), parsed.rows.end(), [&](const ReadRow& row) {
    const TextValue& description = row.description();
    return description.value() == *value.text && description.rule() == *value.rule &&
           description.words() == *value.words;
  });
}

CheckResult result(std::string_view check_id, std::string_view status, std::optional<std::string> reason,
                   std::optional<std::string> detail) {
  return CheckResult{.check_id = std::string(check_id),
                     .status = std::string(status),
                     .reason = std::move(reason),
                     .detail = std::move(detail)};
}

}  // namespace

CheckResult route_check(std::span<const StatementValue> values, const ParsedStatement& parsed,
                        const WordDocument& document) {
  // Ids go into sets, so a word feeding several values counts once per set. A word shared by a
  // description and a figure lands in both sets and still fails the check.
  std::set<SharedText> unconfirmed;
  std::set<SharedText> descriptive;
  for (const StatementValue& value : values) {
    std::set<SharedText>& target = is_description(value, parsed) ? descriptive : unconfirmed;
    for (const Word& word : *value.words) {
      if (!word.confirmed) target.insert(word.word_id);
    }
  }
  const std::string detail =
      "words=" + std::to_string(unconfirmed.size()) + ";description_words=" + std::to_string(descriptive.size());
  if (!unconfirmed.empty()) {
    // On the OCR routes a word's confirmation comes from the second OCR pass.
    const bool ocr_route =
        document.acquisition == ACQUISITION_OCR || document.acquisition == ACQUISITION_OCR_TEXT_REFUSED;
    return result(ROUTE, FAIL, std::string(ocr_route ? OCR_PASSES_DISAGREE : "route_unconfirmed_value"), detail);
  }
  // An unconfirmed description is noted but never decides: it is text, not a figure.
  return result(ROUTE, PASS, std::nullopt, descriptive.empty() ? std::nullopt : std::optional<std::string>(detail));
}

CheckResult reader_contract_check(const ParsedStatement& parsed, const WordDocument& document) {
  // Breaches are gathered rather than stopping at the first. The set keeps equal texts once, so a
  // control duplicated on two pages is named a single time.
  std::set<std::string> violations;
  // The page is part of the key: one control on pages 1 and 2 makes two keys, while two copies
  // that both lack a page share one and count as duplicates.
  std::map<std::pair<std::string, std::optional<int>>, int> keys;
  for (const ReadControl& control : parsed.controls) ++keys[{control.control_id, control.page}];
  for (const auto& [key, count] : keys) {
    if (count > 1) violations.insert("duplicate_control=" + key.first);
  }
  // The pages nest: rows must lie on transaction pages, transaction pages among the claimed ones,
  // and claimed pages in the document.
  const std::set<int> claimed(parsed.pages.begin(), parsed.pages.end());
  const std::set<int> transaction(parsed.transaction_pages.begin(), parsed.transaction_pages.end());
  if (std::any_of(claimed.begin(), claimed.end(), [&](int page) { return !document.has_page(page); })) {
    violations.insert("page_outside_document");
  }
  if (std::any_of(transaction.begin(), transaction.end(), [&](int page) { return !claimed.contains(page); })) {
    violations.insert("transaction_page_not_claimed");
  }
  if (std::any_of(parsed.rows.begin(), parsed.rows.end(),
                  [&](const ReadRow& row) { return !transaction.contains(row.page()); })) {
    violations.insert("row_outside_transaction_pages");
  }
  // A control without a page passes here. One with a page may sit on any claimed page, not just a
  // transaction page.
  if (std::any_of(parsed.controls.begin(), parsed.controls.end(),
                  [&](const ReadControl& control) { return control.page && !claimed.contains(*control.page); })) {
    violations.insert("control_outside_statement");
  }
  if (violations.empty()) return result(READER_CONTRACT, PASS, std::nullopt, std::nullopt);
  // A std::set of ASCII texts is already in code-point order.
  std::string detail;
  for (const std::string& violation : violations) detail += (detail.empty() ? "" : ";") + violation;
  return result(READER_CONTRACT, FAIL, "reader_contract_violated", detail);
}

CheckResult dates_check(const ParsedStatement& parsed, std::span<const int> tail) {
  const ReadIdentity& identity = parsed.identity;
  // Both ends are needed to place a row. NOT_RUN is no softer than FAIL once it reaches
  // disposition_for.
  if (!identity.period_start || !identity.period_end) {
    return result(DATES, NOT_RUN, "period_not_read", std::nullopt);
  }
  const Date& start = identity.period_start->value();
  const Date& end = identity.period_end->value();
  // Equal dates pass this test, giving a period of one day.
  if (start > end) return result(DATES, FAIL, "period_start_after_period_end", std::nullopt);
  // The tail holds positions in parsed.rows, as tail_rows returns them, so the rows must keep
  // their order between the two calls.
  const std::set<int> admitted(tail.begin(), tail.end());
  int outside = 0;
  for (std::size_t index = 0; index < parsed.rows.size(); ++index) {
    const Date& date = parsed.rows[index].date().value();
    // Both period ends count as inside. For 1 to 31 March, a row of 31 March is fine and one of 2
    // April is counted unless its index was admitted.
    if ((date < start || date > end) && !admitted.contains(static_cast<int>(index))) ++outside;
  }
  if (outside > 0) return result(DATES, FAIL, "row_date_outside_period", "rows=" + std::to_string(outside));
  if (tail.empty()) return result(DATES, PASS, std::nullopt, std::nullopt);
  return result(DATES, PASS, std::nullopt, std::string(ROW_DATED_AFTER_PERIOD) + "=" + std::to_string(tail.size()));
}

std::vector<int> tail_rows(const ParsedStatement& parsed, int tail_days) {
  const ReadIdentity& identity = parsed.identity;
  // An unread period yields no tail, leaving dates_check to report it; the reversed period below
  // is handled the same way.
  if (tail_days == 0 || !identity.period_start || !identity.period_end) return {};
  const Date& end = identity.period_end->value();
  if (identity.period_start->value() > end) return {};
  // With an end of 31 March and tail_days of 3, last is 3 April: rows of 1 to 3 April are
  // returned, while 31 March and 4 April are not.
  const Date last = add_days(end, tail_days);
  std::vector<int> indices;
  for (std::size_t index = 0; index < parsed.rows.size(); ++index) {
    const Date& date = parsed.rows[index].date().value();
    if (date > end && date <= last) indices.push_back(static_cast<int>(index));
  }
  return indices;
}

}  // namespace cw::statement_checks
