#pragma once
// The transaction-table header of the tax agency's transaction printout, both words on one line.
#include "engine/core/regex.h"

namespace cw::documents::cra {

// Searched within one line, case-insensitive, with Unicode word boundaries and white space.
inline const Regex& header() {
  static const Regex pattern("(?i)\\bDate\\s+posted\\b.*\\bAmount\\b");
  return pattern;
}

}  // namespace cw::documents::cra
