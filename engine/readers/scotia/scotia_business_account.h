#pragma once
// Scotiabank business account e-statements, read from their text layer or from a scan:
// the two instances the registry lists. What the tests drive is in
// internal/scotia_business_account.h.
#include <set>
#include <string>

#include "engine/core/regex.h"
#include "engine/readers/reader.h"

namespace cw::scotia_business {

// One instance per acquisition route. The line tolerance decides how the route's words
// group into printed lines, and which legal-name pattern detection asks for.
struct ScotiaBusinessAccount : Reader {
  double tolerance;
  const Regex* legal_name;

  ScotiaBusinessAccount(std::string reader_id, std::set<Acquisition> acquisitions, SupportStatus status,
                        double line_tolerance);
};

extern const ScotiaBusinessAccount READER;
extern const ScotiaBusinessAccount OCR_READER;

}  // namespace cw::scotia_business
