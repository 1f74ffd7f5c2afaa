/*
 * Tests a source by exact match against MODEL_SOURCES; an absent source fails.
 */
#include "engine/ledger/model_inputs.h"

#include <algorithm>

namespace cw::ledger {

bool model_may_use(std::optional<std::string_view> source) {
  return source && std::find(MODEL_SOURCES.begin(), MODEL_SOURCES.end(), *source) != MODEL_SOURCES.end();
}

}  // namespace cw::ledger
