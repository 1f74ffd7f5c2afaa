#pragma once
// The heading a QuickBooks PD7A Summary prints; a file none of whose lines has it is not a PD7A summary.
#include "engine/core/regex.h"

namespace cw::documents::pd7a {

// Searched within one line, case-insensitive, with Unicode word boundaries and white space.
inline const Regex& marker() {
  static const Regex pattern("(?i)\\bPD7A\\s+Summary\\b");
  return pattern;
}

}  // namespace cw::documents::pd7a
