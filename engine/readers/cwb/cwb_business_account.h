#pragma once
// Canadian Western Bank "Statement of Accounts", read only from OCR words after the
// input's text layer was refused: the instance the registry lists. What its tests
// drive is in internal/cwb_business_account.h.
#include "engine/readers/reader.h"

namespace cw::cwb_business_account {

extern const Reader ROUTE_READER;

}  // namespace cw::cwb_business_account
