#pragma once
// The CIBC credit-card statement: one layout read on three routes, the text layer
// (supported), a scan and a refused text layer (both experimental). The parts its
// tests drive are in internal/cibc_card.h.
#include "engine/readers/reader.h"

namespace cw::cibc_card {

extern const Reader READER;
extern const Reader ROUTE_READER;
extern const Reader OCR_READER;

}  // namespace cw::cibc_card
