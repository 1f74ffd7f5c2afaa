#pragma once
// ATB Financial consolidated statements: several accounts of one customer in one
// input, one statement per account section. The three instances the registry lists
// read one layout and differ in the routes they accept. What the tests drive is in
// internal/atb_consolidated.h.
#include "engine/readers/reader.h"

namespace cw::atb_consolidated {

extern const Reader READER;
extern const Reader OCR_READER;
extern const Reader ROUTE_READER;

}  // namespace cw::atb_consolidated
