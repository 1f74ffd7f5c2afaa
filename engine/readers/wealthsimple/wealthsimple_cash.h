#pragma once
// The Wealthsimple Cash monthly statement, read only on the declared OCR route (its
// text layers are refused at input). What the reader's parts share is in
// internal/wealthsimple_cash.h.
#include "engine/readers/reader.h"

namespace cw::wealthsimple_cash {

extern const Reader ROUTE_READER;

}  // namespace cw::wealthsimple_cash
