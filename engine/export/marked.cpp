/*
 * Builds the status text of a row in a marked export and defuses cell texts that a spreadsheet
 * would read as formulas.
 */
#include "engine/export/marked.h"

namespace cw {

std::string row_status(const Statement& statement, const std::vector<std::string>& flags) {
  std::string status = "NOT RECONCILED (" + result_text(statement) + ")";
  // Two flags "a" and "b" add "; flagged by a, b"; no flags add nothing.
  for (std::size_t at = 0; at < flags.size(); ++at) {
    status += (at == 0 ? "; flagged by " : ", ") + flags[at];
  }
  return status;
}

std::string neutralise(std::string_view text) {
  if (!text.empty()) {
    switch (text.front()) {
      case '=':
      case '+':
      case '-':
      case '@':
      case '\t':
      case '\r':
        return "'" + std::string(text);
      default:
        break;
    }
  }
  return std::string(text);
}

}  // namespace cw
