#pragma once
// TD "Statement of Account" business chequing statements read from their text layer:
// the instance the registry lists. What its tests drive is in internal/td_business.h.
#include "engine/readers/reader.h"

namespace cw::td_business {

extern const Reader READER;

}  // namespace cw::td_business
