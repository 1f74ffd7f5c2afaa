/*
 * Flattens the findings and dispositions of a run into plain text, one finding to a line, so that
 * a test can print them on failure or search them.
 */
#include "tests/support/run_findings.h"

namespace cw::testing {

std::string findings(const StatementResult& result) {
  std::string text;
  for (const std::string& finding : result.finding_texts()) text += finding + "\n";
  return text;
}

std::string detailed_findings(const StatementResult& result) {
  std::string text;
  for (const Finding& finding : result.findings) text += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  return text;
}

// A plain substring search over the joined lines: part of a finding is enough to match, details
// are not searched, and an empty `text` matches even a statement without findings.
bool has_finding(const StatementResult& result, std::string_view text) {
  return findings(result).find(text) != std::string::npos;
}

std::string verdict(const RunResult& result) {
  if (result.statements.empty()) return "NOT READ";
  std::string text;
  // The comma goes before every disposition but the first, so two statements read "PASS,FAILED".
  for (const StatementResult& statement : result.statements) text += (text.empty() ? "" : ",") + statement.disposition;
  return text;
}

std::string run_findings(const RunResult& result) {
  std::string text;
  for (const InputResult& input : result.inputs) text += "input:" + input.reason.value_or("accepted") + "\n";
  for (const Finding& finding : result.findings) text += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  for (const StatementResult& statement : result.statements) {
    for (const Finding& finding : statement.findings) text += finding.as_text() + " " + finding.detail.value_or("") + "\n";
  }
  return text;
}

}  // namespace cw::testing
