#pragma once
// A run's confirmed codes as the coding routes store them in its "codes" side
// file: {"statements": {ref: {row index in text: {account, tax_code?, payee?}}}}.
// Read as stored; no head is looked up or changed.
#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "engine/export/flat/options.h"

namespace cw::quickbooks_api {

// No side file is no codes. A row key that is not a whole number, or a code
// without its account or with another member, throws InvalidValue.
Codes stored_codes(RunStore& runs, const RunMeta& meta);

}  // namespace cw::quickbooks_api
