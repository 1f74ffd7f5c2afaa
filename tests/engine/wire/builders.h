/*
 * Inline helpers turn a few literals into complete engine records, so a test spells out just what
 * it checks. Fields are built in layers: token feeds provenance, provenance feeds field, and row
 * and the control builders go through simple_field. Each call returns a fresh value and shares no
 * state.
 */
#pragma once
// Small builders for engine records as the wire tests need them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/model/provenance.h"
#include "engine/model/rows.h"

namespace cw::wire_test {

inline Decimal dec(const char* text) { return Decimal::from_text(text); }

// The date must exist in the calendar, because the result of make_date is dereferenced without a
// test.
inline Date day(int year, unsigned month, unsigned d) { return *make_date(year, month, d); }

// A token whose id and text never reach the wire.
inline TokenRef token(int page, double x0, double y0, double x1, double y1, std::string text = "secret-token-text") {
  // The id depends on the page alone, so two tokens on page 1 both get tok-hidden-1.
  return TokenRef{.token_id = "tok-hidden-" + std::to_string(page), .raw_text = std::move(text),
                  .box = {.x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1}, .page_number = page};
}

inline FieldProvenance provenance(std::string raw_text, int page, std::string rule, std::string path,
                                  std::vector<TokenRef> tokens) {
  // The strings that begin with hidden are markers: finding one in wire output shows that an
  // internal value got out.
  return FieldProvenance{.field_name = "hidden_field_name",
                         .raw_text = std::move(raw_text),
                         .tokens = std::move(tokens),
                         .normalisation_rule = std::move(rule),
                         .page_number = page,
                         .origin = FieldOrigin::shared({.document_ref = "hidden_document_ref",
                         .content_digest = "hidden_digest",
                         .extraction_path = std::move(path)})};
}

template <FieldValueType T>
ParsedField<T> field(T value, FieldProvenance evidence) {
  return ParsedField<T>{.value = std::move(value), .provenance = std::move(evidence)};
}

// A field read from one token on page 1 of a text layer.
template <FieldValueType T>
ParsedField<T> simple_field(T value, std::string raw_text, std::string path = "text_layer") {
  return field(std::move(value), provenance(std::move(raw_text), 1, "rule", std::move(path), {token(1, 10.0, 20.0, 30.0, 28.0)}));
}

inline ParsedRow row(int index, int page, double baseline, const char* amount, std::string_view direction) {
  // The region reaches 10.0 below the given baseline, so 700.0 gives 700.0 to 690.0. The page
  // argument sets the row and its region, while the fields from simple_field still cite page 1.
  return ParsedRow{
      .row_index = index,
      .page_number = page,
      .region = {.page_number = page, .top_baseline = baseline, .bottom_baseline = baseline - 10.0},
      .txn_date = simple_field(day(2024, 3, 4), "Mar 4"),
      .description = simple_field(std::string("Row"), "Row"),
      .amount = simple_field(dec(amount), amount),
      .direction = simple_field(std::string(direction), std::string(direction)),
      .running_balance = std::nullopt,
      .association = {},
      .consumed_token_ids = {}};
}

inline BoundControl money_control(std::string id, const char* value) {
  // The same text is parsed as the value and kept as the raw text, so "15.5" stays "15.5" in the
  // evidence.
  return BoundControl{.control_id = std::move(id), .role = "conditional", .presence = "present_bound",
                      .value = ControlValue(simple_field(dec(value), value)), .consumed_token_ids = {}};
}

inline BoundControl count_control(std::string id, std::int64_t value) {
  // The std::int64_t value makes this a count inside ControlValue, where money_control stores a
  // Decimal.
  return BoundControl{.control_id = std::move(id), .role = "conditional", .presence = "present_bound",
                      .value = ControlValue(simple_field(value, std::to_string(value))), .consumed_token_ids = {}};
}

}  // namespace cw::wire_test
