#include "engine/export/xero/cheque_number.h"

#include "engine/core/regex.h"

namespace cw {

std::optional<std::string> cheque_number(std::string_view description) {
  static const Regex pattern(ROW_NUMBER);
  const std::optional<Match> match = pattern.search(description);
  if (!match) return std::nullopt;
  return match->str(1);
}

}  // namespace cw
