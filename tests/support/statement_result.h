#pragma once
// A statement result with nothing read: its reference, disposition and page count,
// every optional field empty and every list empty. A test sets what its case needs.
#include <string>

#include "engine/model/results.h"

namespace cw::testing {

inline StatementResult statement_result(std::string document_ref = "document_1", std::string disposition = "PASS",
                                        int page_count = 1) {
  return StatementResult{.document_ref = std::move(document_ref),
                         .content_digest = "d",
                         .disposition = std::move(disposition),
                         .identity = std::nullopt,
                         .profile_id = std::nullopt,
                         .variant_id = std::nullopt,
                         .acquisition_mode = std::nullopt,
                         .calibration_strategy = std::nullopt,
                         .direction_strategy = std::nullopt,
                         .control_scope = std::nullopt,
                         .support_status = std::nullopt,
                         .rows = {},
                         .controls = {},
                         .checks = {},
                         .integrity = IntegrityReport{.checks = {}},
                         .findings = {},
                         .page_count = page_count};
}

}  // namespace cw::testing
