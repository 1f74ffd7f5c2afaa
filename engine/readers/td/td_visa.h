#pragma once
// TD's business Visa statement on the card template: its layout record and the three
// reader instances (text layer, OCR, and OCR after a refused text layer). Its period
// and account parsers are in internal/td_visa.h.
#include "engine/readers/card/card_layout.h"
#include "engine/readers/card/card_statement.h"

namespace cw::td_visa {

extern const card::CardLayout TD_VISA_LAYOUT;
extern const card::CardStatement READER;
extern const card::CardStatement OCR_READER;
extern const card::CardStatement ROUTE_READER;

}  // namespace cw::td_visa
