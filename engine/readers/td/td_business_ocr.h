#pragma once
// TD "Statement of Account" business chequing pages read from OCR boxes: the scan
// route's instance and the declared OCR route's of a refused text layer. What their
// tests drive is in internal/td_business_ocr.h.
#include "engine/readers/reader.h"

namespace cw::td_business_ocr {

extern const Reader READER;
extern const Reader ROUTE_READER;

}  // namespace cw::td_business_ocr
