/*
 * Gives StatementRows its copy-on-write behaviour and answers plain questions about a statement,
 * such as which checks failed and whether it is clean. The lookups scan in order and return
 * pointers into the statement or run passed in, so a result is valid only while that object lives
 * and its vector is unchanged.
 */
#include "engine/wire/view.h"

#include <algorithm>

#include "engine/model/results.h"

namespace cw {

const std::vector<Row>& StatementRows::none() {
  static const std::vector<Row> empty;
  return empty;
}

// After this the rows have one owner, so changes do not reach other copies of the statement.
// Absent rows become a new empty list, because none() is shared and must stay empty.
std::vector<Row>& StatementRows::edit() {
  if (rows_ == nullptr) {
    rows_ = std::make_shared<std::vector<Row>>();
  } else if (rows_.use_count() > 1) {
    rows_ = std::make_shared<std::vector<Row>>(*rows_);
  }
  return *rows_;
}

bool is_chain_clean(std::string_view status) {
  return std::find(CHAIN_CLEAN.begin(), CHAIN_CLEAN.end(), status) != CHAIN_CLEAN.end();
}

bool reconciled(const Statement& statement) {
  return statement.disposition == DISPOSITION_PASS && statement.chain_findings.empty();
}

std::string result_text(const Statement& statement) {
  std::string text = statement.disposition;
  for (const ChainFinding& finding : statement.chain_findings) {
    const std::string reason = finding.reason.value_or("");
    text += "; chain " + finding.status + " " + (reason.empty() ? std::string("no reason") : reason);
  }
  return text;
}

bool was_read(const Statement& statement) { return statement.disposition != DISPOSITION_UNSUPPORTED; }

const Check* find_check(const Statement& statement, std::string_view check_id) {
  for (const Check& check : statement.checks) {
    if (check.check_id == check_id) return &check;
  }
  return nullptr;
}

std::vector<Check> failed_checks(const Statement& statement) {
  std::vector<Check> failed;
  for (const Check& check : statement.checks) {
    if (check.status != PASS && check.status != NOT_APPLICABLE) failed.push_back(check);
  }
  return failed;
}

const Statement* find_statement(const Run& run, std::string_view ref) {
  for (const Statement& statement : run.statements) {
    if (statement.ref == ref) return &statement;
  }
  return nullptr;
}

}  // namespace cw
