#pragma once
// The integrity checks: whether the way a statement was read holds together, apart
// from what it printed. Always six, in a fixed order.
#include <span>
#include <vector>

#include "engine/checks/statement_values.h"
#include "engine/model/results.h"
#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/reader.h"

namespace cw::statement_checks {

// Every figure re-reads to its value under its grammar, and every row date re-derives.
CheckResult provenance_check(std::span<const StatementValue> values, const ParsedStatement& parsed,
                             const Reader& reader);
// No word feeds two figures (the final-balance-row closing balance apart).
CheckResult injectivity_check(std::span<const StatementValue> values, const ParsedStatement& parsed);

struct Coverage {
  CheckResult check;
  // The money words nothing accounts for, page after page in money-word order.
  std::vector<Word> unaccounted;
};
// Every money word on the claimed pages is used by a value, a row, a label or an exclusion.
Coverage coverage_check(std::span<const StatementValue> values, const ParsedStatement& parsed,
                        const WordDocument& document);

// No value other than a description rests on a word a second reading left unconfirmed.
CheckResult route_check(std::span<const StatementValue> values, const ParsedStatement& parsed,
                        const WordDocument& document);
// One figure per control and page; rows and controls only on the statement's pages.
CheckResult reader_contract_check(const ParsedStatement& parsed, const WordDocument& document);
// Every row dated inside the printed period or admitted through the tail.
CheckResult dates_check(const ParsedStatement& parsed, std::span<const int> tail);

// Indices of the rows dated after the period end and at most tail_days after it.
std::vector<int> tail_rows(const ParsedStatement& parsed, int tail_days);

// The six checks in order, the unaccounted words and the exclusions.
IntegrityReport integrity(const ParsedStatement& parsed, const WordDocument& document, const Reader& reader,
                          std::span<const int> tail);

}  // namespace cw::statement_checks
