#pragma once
// A statement's rows and printed controls as the checks bind them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/fixed_sequence.h"
#include "engine/core/rare_optional.h"
#include "engine/model/provenance.h"
#include "engine/model/vocabulary.h"

namespace cw {

inline constexpr std::string_view PRESENT_BOUND = "present_bound";

struct RowRegion {
  int page_number;
  double top_baseline;
  double bottom_baseline;
  bool operator==(const RowRegion&) const = default;
};

struct ParsedRow {
  int row_index;
  int page_number;
  RowRegion region;
  ParsedField<Date> txn_date;
  ParsedField<std::string> description;
  ParsedField<Decimal> amount;
  ParsedField<std::string> direction;
  // Absent on every row of a statement that prints no balance.
  RareOptional<ParsedField<Decimal>> running_balance;
  AssociationEvidence association;
  FixedSequence<SharedText> consumed_token_ids;
  bool operator==(const ParsedRow&) const = default;
};

// A balance or total, or a count.
using ControlValue = std::variant<ParsedField<Decimal>, ParsedField<std::int64_t>>;

struct BoundControl {
  // "opening_balance", or "page_<n>.<control>" for a control printed once per page.
  std::string control_id;
  std::string role;
  std::string presence;
  std::optional<ControlValue> value;
  FixedSequence<SharedText> consumed_token_ids;
  bool operator==(const BoundControl&) const = default;
};

}  // namespace cw
