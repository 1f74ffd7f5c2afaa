#pragma once
// What was read from one statement, as wire values: the value text, a read value
// with its evidence, boxes, the masked label and keyed account id, the identity,
// rows and controls. The printed account label itself never leaves here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/model/evidence.h"
#include "engine/model/identity.h"
#include "engine/model/provenance.h"
#include "engine/model/rows.h"

namespace cw {

// "****" and the label's last two letters or digits, in the case printed.
std::string mask_account(std::string_view label);
// 16 upper-case hex digits of HMAC-SHA256 over the label's upper-cased letters and
// digits, so spacing, punctuation and case of the printed label do not change it.
std::string account_key_id(std::string_view label, const Bytes& key);

namespace wire {

// The one rule by which a read value becomes wire text: decimals keep their own
// digits and never take an exponent, dates are ISO, counts are decimal digits.
std::string text(const Decimal& value);
std::string text(std::int64_t value);
std::string text(const Date& value);
std::string text(const std::string& value);
// The value's text, or null when it is absent.
Json text_or_null(const std::optional<std::string>& value);
Json text_or_null(const std::optional<Decimal>& value);

// Whether a row's fields carry their evidence, as every stored wire does, or their
// values alone: the export view reads values only, so the wire a live result is read
// into the view through need not hold the evidence of every row.
enum class RowEvidence { kWritten, kLeftOut };

// A read value with how many tokens it came from and where they lie, never the
// tokens' ids or texts.
Json field_evidence(const std::string& value_text, const FieldProvenance& provenance);

template <FieldValueType T>
Json field(const ParsedField<T>& field) {
  return field_evidence(text(field.value), field.provenance);
}

// Null for an absent box (a table cell has no geometry).
Json box(int page, const std::optional<BoundingBox>& box);
// The account key is used only when present and not empty.
Json identity(const StatementIdentity& identity, const std::optional<Bytes>& account_key);
Json row(const ParsedRow& row, const std::optional<Decimal>& from_rows, RowEvidence evidence = RowEvidence::kWritten);
// The same row written straight to the stream: a long statement is mostly rows, and
// a row mostly the boxes of its evidence.
void write_row(JsonStream& out, const ParsedRow& row, const std::optional<Decimal>& from_rows,
               RowEvidence evidence = RowEvidence::kWritten);
Json control(const BoundControl& control);
// The text of a count or money control's value, and that value as an exact decimal.
std::string control_value_text(const ControlValue& value);
Decimal control_value_decimal(const ControlValue& value);

}  // namespace wire
}  // namespace cw
