#include "engine/export/xero/cheque_number.h"

#include "engine/core/regex.h"

namespace cw {

std::optional<std::string> cheque_number(std::string_view description) {
  static const Regex pattern("(?i)\\b(?:chq|cheque|check|ch)\\s*[#.:]?\\s*0*(\\d{1,12})\\b");
  const std::optional<Match> match = pattern.search(description);
  if (!match) return std::nullopt;
  return match->str(1);
}

}  // namespace cw
