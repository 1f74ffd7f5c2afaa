#pragma once
// RBC business Visa and Mastercard statements on the card template: RBC's layout
// record and the three reader instances (text layer, OCR, and OCR after a refused text
// layer). Its period and account parsers are in internal/rbc_card.h.
#include "engine/readers/card/card_layout.h"
#include "engine/readers/card/card_statement.h"

namespace cw::rbc_card {

extern const card::CardLayout RBC_CARD_LAYOUT;
extern const card::CardStatement READER;
extern const card::CardStatement OCR_READER;
extern const card::CardStatement ROUTE_READER;

}  // namespace cw::rbc_card
