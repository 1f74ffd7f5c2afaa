#pragma once
// EQ Bank account statements, read from their text layer: the instance the registry
// lists. What its tests drive is in internal/eqbank_account.h.
#include "engine/readers/reader.h"

namespace cw::eqbank_account {

extern const Reader READER;

}  // namespace cw::eqbank_account
