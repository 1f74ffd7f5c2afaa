#pragma once
// Leaving a possible duplicate out of an export. Only a document the batch flagged
// can be left out; anything else is refused by sentence, never dropped quietly.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/export/refusal.h"

namespace cw::documents {

inline constexpr std::string_view ONLY_FLAGGED_EXCLUDED =
    "Only a document flagged as a possible duplicate can be left out of an export.";

// An exclusion that names a document not held back as a possible duplicate.
class ExclusionRefused : public ExportRefused {
 public:
  ExclusionRefused() : ExportRefused(std::string(ONLY_FLAGGED_EXCLUDED)) {}
  std::string_view type_name() const override { return "ExclusionRefused"; }
};

// Held back as a possible duplicate: by its duplicate state when the service added
// one, else by any duplicate pair on its records (which only a person can lift).
bool duplicate_flagged(const Json& document);

// A copy of the batch less the excluded documents, every other key carried through.
// Throws ExclusionRefused at the first ref that is not in the batch or not flagged.
Json without(const Json& wire, const std::vector<std::string>& excluded);

}  // namespace cw::documents
