#pragma once
// The lookups the document-batch routes share: the caller's batch, its stored
// result once read, its side files, and the shape of the bill-codes body.
#include <string>
#include <string_view>

#include "app/service/service_core.h"
#include "app/service/shape.h"

namespace cw {

inline constexpr std::string_view BATCH_GONE = "That batch no longer exists. It may have been deleted.";
inline constexpr std::string_view BATCH_BUSY = "This batch is still being processed.";
// The most codes one PUT stores and the most documents one export leaves out.
inline constexpr std::size_t MAX_CODES = 2000;
inline constexpr std::size_t MAX_EXCLUDED = 2000;

// The caller's batch, or 404 BATCH_GONE.
RunMeta batch_meta(const ServiceCore& core, const Principal& who, const std::string& batch_id);
// The stored documents object of a done batch; 409 with the failure sentence for a
// failed batch, 409 BATCH_BUSY otherwise.
Json batch_result(const ServiceCore& core, const RunMeta& meta);
// A side file of the batch; an empty object when it is absent or holds nothing.
Json side_object(RunStore& store, const RunMeta& meta, std::string_view name);

// {"codes": {<document ref>: <one invoice's coding>}}, at most MAX_CODES codes.
const Shape& bill_codes_shape();

// PUT codes and the export, registered in that order.
void add_document_export_routes(Router& router, const ServiceCore& core);

}  // namespace cw
