#pragma once
// ATB Financial BusinessCard monthly statements: one layout read on three routes, the
// text layer (supported), a scan and a refused text layer (both experimental). The
// parts its tests drive are in internal/atb_card.h.
#include "engine/readers/reader.h"

namespace cw::atb_card {

extern const Reader READER;
extern const Reader OCR_READER;
extern const Reader ROUTE_READER;

}  // namespace cw::atb_card
