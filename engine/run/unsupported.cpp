/*
 * Builds the results reported for an input that no reader turned into statements, and the
 * reference given to each statement. unsupported fills a whole StatementResult without rows or
 * controls; reader_error_result starts from that same result and replaces the disposition, the
 * reader fields and the detection finding, so a change to the first also reaches the second.
 */
#include "engine/run/unsupported.h"

#include <vector>

#include "engine/run/vocabulary.h"

namespace cw::run {

// With one statement "doc" stays "doc"; the second of three becomes "doc.s2".
std::string statement_ref(std::string_view document_ref, std::size_t position, std::size_t statement_count) {
  if (statement_count == 1) return std::string(document_ref);
  return std::string(document_ref) + ".s" + std::to_string(position);
}

StatementResult unsupported(std::string_view document_ref, std::string_view digest, int page_count,
                            const Detection& detection) {
  const auto not_run = [](std::string_view check_id) {
    return CheckResult{.check_id = std::string(check_id),
                       .status = std::string(NOT_RUN),
                       .reason = std::string(LAYOUT_GENERATION_UNKNOWN)};
  };
  const auto unknown = [](std::string_view check_id) {
    return Finding{.check_id = std::string(check_id), .reason = std::string(LAYOUT_GENERATION_UNKNOWN)};
  };
  // Each of the two checks appears both as a NOT_RUN result and as a finding with the same reason.
  // The detection finding falls back to READER_NOT_AVAILABLE when detection gives no reason.
  return StatementResult{
      .document_ref = std::string(document_ref),
      .content_digest = std::string(digest),
      .disposition = std::string(DISPOSITION_UNSUPPORTED),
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
      .checks = {not_run(VALUE_CHECK), not_run(COUNTS_CHECK)},
      .integrity = IntegrityReport{.checks = {}},
      .findings = {unknown(VALUE_CHECK), unknown(COUNTS_CHECK),
                   Finding{.check_id = std::string(DETECT_CHECK),
                           .reason = detection.reason.value_or(std::string(READER_NOT_AVAILABLE)),
                           .detail = detection.description()}},
      .page_count = page_count,
  };
}

StatementResult reader_error_result(std::string_view document_ref, std::string_view digest, int page_count,
                                    const Reader& reader, std::string_view exception_type) {
  StatementResult result =
      unsupported(document_ref, digest, page_count, Detection{.institution = std::nullopt, .reader = &reader});
  result.disposition = std::string(DISPOSITION_FAILED);
  result.profile_id = reader.id;
  result.support_status = std::string(to_name(reader.status));
  std::vector<Finding> findings;
  for (const Finding& finding : result.findings) {
    // The detection finding is dropped because a reader was found; the two check findings stay, in
    // order, ahead of the read finding.
    if (finding.check_id != DETECT_CHECK) findings.push_back(finding);
  }
  findings.push_back(Finding{.check_id = std::string(READ_CHECK),
                             .reason = std::string(READER_ERROR),
                             .detail = "reader=" + reader.id + ";exception=" + std::string(exception_type)});
  result.findings = std::move(findings);
  return result;
}

}  // namespace cw::run
