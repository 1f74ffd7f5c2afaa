#pragma once
// The heading of a QuickBooks Employee Paystub page; only pages with it are paystub pages.
#include "engine/core/regex.h"

namespace cw::documents::paystubs {

// Searched within one line, case-insensitive, with Unicode word boundaries and white space.
inline const Regex& marker() {
  static const Regex pattern("(?i)\\bEmployee\\s+Paystub\\b");
  return pattern;
}

}  // namespace cw::documents::paystubs
