/*
 * Answers questions about results by walking the records' own vectors, with no index and nothing
 * cached. Lookups compare ids exactly and return the first match, or null when there is none. The
 * pointer leads into the record's vector, so it must not outlive the record or a change to that
 * vector.
 */
#include "engine/model/results.h"

#include <algorithm>

#include "engine/core/unicode.h"

namespace cw {

// Negative when the computed figure falls short: printed 100.00 and computed 98.50 give -1.50. A
// missing side gives no value, which is not the same as a zero difference.
std::optional<Decimal> CheckResult::delta() const {
  if (!printed || !computed) return std::nullopt;
  return *computed - *printed;
}

std::string word_shape(std::string_view text) {
  std::string shape;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [c, length] = decode_utf8(text, pos);
    if (is_digit(c)) {
      shape += '9';
    } else if (is_alpha(c)) {
      shape += 'a';
    } else {
      // Copies the character's whole byte sequence, so a multi-byte sign is not cut. "1,250.00 CR"
      // becomes "9,999.99 aa".
      shape.append(text.substr(pos, length));
    }
    pos += length;
  }
  return shape;
}

const CheckResult* IntegrityReport::check(std::string_view check_id) const {
  for (const CheckResult& entry : checks) {
    if (entry.check_id == check_id) return &entry;
  }
  return nullptr;
}

std::vector<std::string> IntegrityReport::unaccounted_token_ids() const {
  std::vector<std::string> ids;
  ids.reserve(unaccounted.size());
  for (const UnaccountedWord& word : unaccounted) ids.push_back(word.token_id);
  return ids;
}

// NOT_APPLICABLE and NOT_ASSESSED do not stand in the way, and neither does an empty list of
// checks.
bool IntegrityReport::forbids_pass() const {
  return std::any_of(checks.begin(), checks.end(),
                     [](const CheckResult& entry) { return entry.status == FAIL || entry.status == NOT_RUN; });
}

// Searches the statement's own checks, not those inside its integrity report.
const CheckResult* StatementResult::check(std::string_view check_id) const {
  for (const CheckResult& entry : checks) {
    if (entry.check_id == check_id) return &entry;
  }
  return nullptr;
}

std::vector<std::string> StatementResult::finding_texts() const {
  std::vector<std::string> texts;
  texts.reserve(findings.size());
  for (const Finding& finding : findings) texts.push_back(finding.as_text());
  return texts;
}

const BoundControl* StatementResult::control(std::string_view control_id) const {
  for (const BoundControl& entry : controls) {
    if (entry.control_id == control_id) return &entry;
  }
  return nullptr;
}

Decimal StatementResult::total(std::string_view direction) const {
  Decimal sum = Decimal::from_parts(0, 2);
  for (const ParsedRow& row : rows) {
    if (row.direction.value == direction) sum += row.amount.value;
  }
  return sum;
}

bool RunResult::inventory_complete() const {
  for (const InputResult& input : inputs) {
    if (!input.accepted) return false;
  }
  for (const InputResult& input : inputs) {
    int pages = 0;
    // The dot keeps "doc1" from claiming the statements of "doc10" while still matching "doc1.2".
    const std::string prefix = input.document_ref + ".";
    for (const StatementResult& statement : statements) {
      if (statement.document_ref == input.document_ref || statement.document_ref.starts_with(prefix)) {
        pages += statement.page_count;
      }
    }
    // Two statements of 3 and 2 pages that share one page claim 5; less 1 shared claim, that
    // matches an input of 4 pages.
    if (pages - input.shared_page_claims != input.page_count) return false;
  }
  return true;
}

const StatementResult* RunResult::statement(std::string_view document_ref) const {
  for (const StatementResult& entry : statements) {
    if (entry.document_ref == document_ref) return &entry;
  }
  return nullptr;
}

const ChainResult* RunResult::chain(std::string_view document_ref) const {
  for (const ChainResult& entry : chains) {
    if (entry.document_ref == document_ref) return &entry;
  }
  return nullptr;
}

}  // namespace cw
