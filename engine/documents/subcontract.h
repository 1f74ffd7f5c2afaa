#pragma once
// The heading of a sub-contract pay stub; only pages with it are stub pages.
#include "engine/core/regex.h"

namespace cw::documents::subcontract {

// Searched within one line, case-insensitive, with Unicode word boundaries and white space.
inline const Regex& marker() {
  static const Regex pattern("(?i)sub\\s*contract\\s*pay\\s*stub");
  return pattern;
}

}  // namespace cw::documents::subcontract
