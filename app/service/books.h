#pragma once
// What the document-batch routes ask of the supplier and duplicate service, when
// one is present: its view added to a batch's result, the coding decisions a
// person confirmed, and the documents an export wrote.
#include <string>
#include <string_view>
#include <vector>

#include "app/service/auth.h"
#include "app/store/run_meta.h"
#include "engine/core/json.h"

namespace cw {

class Books {
 public:
  virtual ~Books() = default;
  // A new documents object: each document's duplicate state and books view added,
  // no figure, check or disposition changed. May refuse with an ApiError.
  virtual Json enrich(const Principal& who, const RunMeta& meta, const Json& wire) = 0;
  // The same for an export, each document also carrying, under "duplicate_partners", the
  // documents its duplicate flags name as a person knows them.
  virtual Json enrich_for_export(const Principal& who, const RunMeta& meta, const Json& wire) = 0;
  // The batch's stored bill codes; the number of decisions recorded. May refuse
  // with an ApiError.
  virtual int record_decisions(const Principal& who, const RunMeta& meta, const Json& codes) = 0;
  // The documents an export wrote, in order; best effort, never throws.
  virtual void exported(const Principal& who, const RunMeta& meta, const std::vector<std::string>& refs,
                        std::string_view fmt) = 0;
};

}  // namespace cw
