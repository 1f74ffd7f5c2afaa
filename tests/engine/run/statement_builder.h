/*
 * Turns a short spec into a StatementResult that looks as if it had been read and passed. The
 * statement function wraps plain values as parsed fields through printed_field, adds a control for
 * each balance given, and lays both over the base result it gets from statement_result. The
 * provenance is the same filler for each field, so tests can rely on the values but not on where
 * they were printed.
 */
#pragma once
// Statement results built in code for the run tests: identity, balances and the
// fields the run reads, nothing a check would need.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/decimal.h"
#include "engine/model/results.h"
#include "tests/support/statement_result.h"

namespace cw::testing {

// The provenance ignores the spec: each field claims page 1 of document_1 and has no tokens, even
// when the statement carries another document_ref.
template <typename T>
ParsedField<T> printed_field(T value) {
  return ParsedField<T>{.value = std::move(value),
                        .provenance = FieldProvenance{.field_name = "test",
                                                      .raw_text = "test",
                                                      .tokens = {},
                                                      .normalisation_rule = "test",
                                                      .page_number = 1,
                                                      .origin = FieldOrigin::shared({.document_ref = "document_1",
                                                      .content_digest = "digest",
                                                      .extraction_path = "table"})}};
}

// The result of make_date is dereferenced without a check, so the arguments must form a real
// calendar date.
inline Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

// The balance is given as printed text and parsed to a Decimal. Without text the control is still
// made, but with an empty value.
inline BoundControl balance_control(std::string control_id, std::optional<std::string> printed) {
  return BoundControl{.control_id = std::move(control_id),
                      .role = "required",
                      .presence = "present_bound",
                      .value = printed ? std::optional<ControlValue>(printed_field(Decimal::from_text(*printed)))
                                       : std::nullopt,
                      .consumed_token_ids = {}};
}

// The document_ref, start and end have no default here, so a test names those and overrides only
// what matters to it. An unset opening or closing means that the control is left out, not that the
// balance is zero.
struct StatementSpec {
  std::string document_ref;
  std::optional<std::string> profile_id = "test-reader";
  std::string account = "acct-1";
  std::string currency = "CAD";
  Date start;
  Date end;
  std::optional<std::string> opening = std::nullopt;
  std::optional<std::string> closing = std::nullopt;
  bool identified = true;
  int page_count = 1;
};

inline StatementResult statement(const StatementSpec& spec) {
  std::optional<StatementIdentity> identity;
  // Without identification the identity stays empty, and the account, currency and period of the
  // spec then appear nowhere in the result.
  if (spec.identified) {
    identity = StatementIdentity{.institution_family = printed_field(std::string("td")),
                                 .product_type = printed_field(std::string("chequing")),
                                 .currency = printed_field(spec.currency),
                                 .account_label = printed_field(spec.account),
                                 .account_ref = "account_" + spec.account,
                                 .period_start = printed_field(spec.start),
                                 .period_end = printed_field(spec.end),
                                 .layout_generation = spec.profile_id.value_or("")};
  }
  std::vector<BoundControl> controls;
  if (spec.opening) controls.push_back(balance_control("opening_balance", spec.opening));
  if (spec.closing) controls.push_back(balance_control("closing_balance", spec.closing));
  StatementResult result = statement_result(spec.document_ref, "PASS", spec.page_count);
  // This is the same digest that printed_field writes into the origin of each field, so the two
  // agree.
  result.content_digest = "digest";
  result.identity = identity;
  result.profile_id = spec.profile_id;
  result.controls = controls;
  return result;
}

}  // namespace cw::testing
