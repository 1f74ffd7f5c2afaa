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

bool has_finding(const StatementResult& result, std::string_view text) {
  return findings(result).find(text) != std::string::npos;
}

}  // namespace cw::testing
