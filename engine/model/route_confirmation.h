/*
 * Carries the outcome of a comparison as a status name with its supporting counts, and leaves the
 * decision to the status alone.
 */
#pragma once
// What comparing OCR with an unverifiable text layer established: structural
// counts and ids only, never a character of the document.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/vocabulary.h"

namespace cw {

// The names are taken from the RouteStatus table at compile time, so their spelling lives there
// only.
inline constexpr std::string_view ROUTE_CONFIRMED = to_name(RouteStatus::kConfirmed);
inline constexpr std::string_view ROUTE_DISAGREEMENT = to_name(RouteStatus::kDisagreement);
inline constexpr std::string_view ROUTE_NOT_CONFIRMABLE = to_name(RouteStatus::kNotConfirmable);
inline constexpr std::string_view ROUTE_NOT_ELIGIBLE = to_name(RouteStatus::kNotEligible);
inline constexpr std::string_view ROUTE_OCR_FAILED = to_name(RouteStatus::kOcrFailed);

struct RouteConfirmation {
  std::string status;
  std::vector<int> pages_compared = {};
  int boxes_compared = 0;
  int conflicting_codes = 0;
  int conflicting_observations = 0;
  // Starts at full agreement, so 1.0 beside boxes_compared of 0 is just the default and proves
  // nothing.
  double letter_agreement = 1.0;
  int codes_subject = 0;
  int codes_confirmed = 0;
  int tokens_subject = 0;
  int tokens_confirmed = 0;
  std::vector<std::string> unconfirmed_token_ids = {};
  std::vector<int> disagreeing_pages = {};
  int signs_missing = 0;
  int signs_shared = 0;

  // Looks at no count: a record with conflicts is still accepted if its status says confirmed, so
  // whoever sets the status must have weighed them.
  bool accepted() const { return status == ROUTE_CONFIRMED; }
  bool operator==(const RouteConfirmation&) const = default;
};

}  // namespace cw
