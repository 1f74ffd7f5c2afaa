#pragma once
// BMO Business Banking statements of one deposit account, read from their text layer:
// the instance the registry lists. What its tests drive is in
// internal/bmo_business_statement.h.
#include "engine/readers/reader.h"

namespace cw::bmo_business_statement {

extern const Reader READER;

}  // namespace cw::bmo_business_statement
