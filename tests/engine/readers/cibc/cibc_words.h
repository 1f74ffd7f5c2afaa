#pragma once
// Hand-placed words for the CIBC readers' tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "tests/support/word_at.h"

namespace cw::testing {

using Line = std::vector<Word>;

// A word from x0, `width` points wide, 8 points tall.
inline Word at(std::string_view text, double x0, double y0, double width = 20.0) {
  return word_at(text, x0, y0, width, 8.0);
}
// A figure ending at x1, 30 points wide.
inline Word ending(std::string_view text, double x1, double y0, double width = 30.0) {
  return word_at(text, x1 - width, y0, width, 8.0);
}

inline void append(Line& into, const Line& more) { into.insert(into.end(), more.begin(), more.end()); }

// "reason" or "reason:detail" of each finding, in order, joined by ", ".
inline std::string finding_list(const ParsedStatement& statement, std::string_view leave_out = "") {
  std::string text;
  for (const ReadFinding& finding : statement.read_findings) {
    if (finding.reason == leave_out) continue;
    if (!text.empty()) text += ", ";
    text += finding.reason;
    if (finding.detail) text += ":" + *finding.detail;
  }
  return text;
}

}  // namespace cw::testing
