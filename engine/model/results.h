#pragma once
// The result vocabulary and records: checks, findings, the integrity report, and
// statement, input, chain and run results. A run has no global verdict.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/evidence.h"
#include "engine/model/extraction.h"
#include "engine/model/identity.h"
#include "engine/model/route_confirmation.h"
#include "engine/model/rows.h"
#include "engine/model/vocabulary.h"

namespace cw {

struct CheckResult {
  std::string check_id;
  std::string status;
  std::optional<std::string> reason = std::nullopt;
  std::optional<std::string> control_id = std::nullopt;
  std::optional<Decimal> printed = std::nullopt;
  std::optional<Decimal> computed = std::nullopt;
  // key=value pairs joined by ";": never document text, an amount or a name.
  std::optional<std::string> detail = std::nullopt;

  // computed - printed, when both are present.
  std::optional<Decimal> delta() const;
  bool operator==(const CheckResult&) const = default;
};

struct Finding {
  std::string check_id;
  std::string reason;
  std::optional<std::string> detail = std::nullopt;

  std::string as_text() const { return check_id + ":" + reason; }
  bool operator==(const Finding&) const = default;
};

struct UnaccountedWord {
  std::string token_id;
  int page;
  // None for a table cell, which has no page geometry.
  std::optional<BoundingBox> box;
  std::string shape;
  bool operator==(const UnaccountedWord&) const = default;
};

// Digits become "9", letters "a", everything else stays: the kind of figure, never which.
std::string word_shape(std::string_view text);

struct IntegrityReport {
  std::vector<CheckResult> checks;
  std::vector<UnaccountedWord> unaccounted = {};
  // (word id, rule name), in the reader's order.
  std::vector<std::pair<std::string, std::string>> exclusions = {};
  // Nothing fills or reads it.
  std::vector<std::string> exclusion_decisions = {};

  const CheckResult* check(std::string_view check_id) const;
  std::vector<std::string> unaccounted_token_ids() const;
  bool forbids_pass() const;
  bool operator==(const IntegrityReport&) const = default;
};

struct StatementResult {
  std::string document_ref;
  std::string content_digest;
  std::string disposition;
  std::optional<StatementIdentity> identity;
  std::optional<std::string> profile_id;
  std::optional<std::string> variant_id;
  std::optional<std::string> acquisition_mode;
  std::optional<std::string> calibration_strategy;
  std::optional<std::string> direction_strategy;
  std::optional<std::string> control_scope;
  std::optional<std::string> support_status;
  std::vector<ParsedRow> rows;
  std::vector<BoundControl> controls;
  std::vector<CheckResult> checks;
  IntegrityReport integrity;
  std::vector<Finding> findings;
  int page_count;
  std::vector<Decimal> balance_from_rows = {};

  const CheckResult* check(std::string_view check_id) const;
  std::vector<std::string> finding_texts() const;
  const BoundControl* control(std::string_view control_id) const;
  // Sum of the rows' amounts in that direction, from 0.00.
  Decimal total(std::string_view direction) const;
  bool operator==(const StatementResult&) const = default;
};

struct ChainResult {
  std::string document_ref;
  std::string status;
  std::string reason;
  std::optional<std::string> predecessor_document_ref = std::nullopt;
  bool operator==(const ChainResult&) const = default;
};

struct ReadingRoute {
  std::string route;
  std::vector<std::string> reasons;
  bool operator==(const ReadingRoute&) const = default;
};

struct InputResult {
  std::string document_ref;
  bool accepted;
  int page_count;
  std::optional<std::string> reason = std::nullopt;
  std::optional<ExtractionAssessment> extraction = std::nullopt;
  std::optional<RouteConfirmation> route_confirmation = std::nullopt;
  std::optional<ReadingRoute> reading_route = std::nullopt;
  // Claims beyond the first on pages that statements of this input share while each
  // keeps its own figures: such a page is accounted for once, not once per statement.
  int shared_page_claims = 0;
  bool operator==(const InputResult&) const = default;
};

struct RunResult {
  std::vector<InputResult> inputs;
  std::vector<StatementResult> statements;
  std::vector<ChainResult> chains;
  std::vector<Finding> findings = {};

  // Every input read and every page accounted for exactly once per input.
  bool inventory_complete() const;
  const StatementResult* statement(std::string_view document_ref) const;
  const ChainResult* chain(std::string_view document_ref) const;
  bool operator==(const RunResult&) const = default;
};

}  // namespace cw
