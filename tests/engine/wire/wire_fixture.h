/*
 * Each builder returns one level of the JSON, and the levels nest: field values go into rows,
 * controls and identities, those into a statement, and statements, inputs and chains into a run.
 * Arguments cover what the tests vary, and the rest is fixed filler. Nothing is validated, so a
 * test can pass a malformed value or erase a key afterwards to see how the reader takes it.
 * References are plain strings that the caller has to keep matching between statements, inputs and
 * chains.
 */
#pragma once
// Run-result wire objects built in code, in the shape the wire format writes.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace cw::testing {

// Wraps a value in the evidence that a field carries on the wire. The evidence is constant and
// does not describe the value: raw_text stays "x" and boxes stays empty whatever is passed.
inline Json field(const Json& value) {
  return Json{{"value", value}, {"raw_text", "x"}, {"page_number", 1}, {"normalisation_rule", "r"},
              {"extraction_path", "text_layer"}, {"source", "text"}, {"token_count", 1}, {"boxes", Json::array()}};
}

// Amount, date and direction are passed as text, the way the wire holds them, so "not a date" or
// an empty amount can be given. Without a balance the running_balance key is still there, holding
// null, because a missing key and a null are different inputs to the reader.
inline Json wire_row(int index, const std::string& date, const std::string& description, const std::string& amount,
                     const std::string& direction, const std::optional<std::string>& balance = std::nullopt) {
  return Json{{"row_index", index},
              {"page_number", 1},
              {"txn_date", field(date)},
              {"description", field(description)},
              {"amount", field(amount)},
              {"direction", field(direction)},
              {"running_balance", balance ? field(*balance) : Json(nullptr)}};
}

// Serves for a statement's own checks and for its integrity checks, which have the same shape. The
// detail is what can tie a failed check to a row, as in "row=12".
inline Json wire_check(const std::string& id, const std::string& status, const Json& detail = nullptr) {
  return Json{{"check_id", id},       {"status", status},  {"reason", nullptr},      {"control_id", nullptr},
              {"printed", nullptr},   {"computed", nullptr}, {"delta", nullptr},     {"detail", detail},
              {"comparisons", Json::array()}};
}

// The currency is not wrapped by field(): it has its own shape, with a note and a source that says
// where it came from. The account appears as mask and id only, with no full label.
inline Json wire_identity(const std::string& institution = "td", const std::string& product = "BUSINESS CHEQUING",
                          const std::string& start = "2025-01-01", const std::string& end = "2025-01-31") {
  return Json{{"institution_family", field(institution)},
              {"product_type", field(product)},
              {"period_start", field(start)},
              {"period_end", field(end)},
              {"account_label_masked", "****12"},
              {"account_key_id", "0123456789ABCDEF"},
              {"currency", Json{{"value", "CAD"}, {"note", "printed on statement"}, {"source", "printed"},
                                {"raw_text", "CAD"}, {"page_number", 1}}}};
}

// Pass nullptr as the identity for an unidentified statement. The controls give an opening balance
// of 100.00 and a closing one of 90.00, and row_totals are zero. None of these follow the rows: a
// test that fills in rows afterwards still has zero totals unless it sets them. Some keys the
// writer produces, such as profile_id and control_scope, are left out.
inline Json wire_statement(const std::string& ref, const std::string& disposition = "PASS",
                           const Json& identity = wire_identity()) {
  return Json{{"document_ref", ref},
              {"content_digest", std::string(64, 'a')},
              {"disposition", disposition},
              {"identity", identity},
              {"acquisition_mode", "text_layer"},
              {"support_status", "SUPPORTED"},
              {"rows", Json::array()},
              {"unreadable_rows", Json::array()},
              {"controls", Json::array({Json{{"control_id", "opening_balance"}, {"value", field("100.00")}},
                                        Json{{"control_id", "closing_balance"}, {"value", field("90.00")}}})},
              {"checks", Json::array()},
              {"integrity", Json{{"checks", Json::array()}}},
              {"findings", Json::array()},
              {"page_count", 2},
              {"row_totals", Json{{"debit", Json{{"count", "0"}, {"amount", "0.00"}}},
                                  {"credit", Json{{"count", "0"}, {"amount", "0.00"}}}}},
              {"detected_institution", nullptr},
              {"document_kind", "bank_statement"}};
}

// accepted is JSON rather than bool so that tests can pass null, 0 or a string and see which of
// them count as accepted.
inline Json wire_input(const std::string& ref, const Json& display_name = "statement.pdf", const Json& accepted = true,
                       const Json& reason = nullptr) {
  return Json{{"document_ref", ref}, {"display_name", display_name}, {"accepted", accepted}, {"page_count", 2},
              {"reason", reason}};
}

// ref is the statement the result is about; predecessor is the one it was compared with, null when
// there was none.
inline Json wire_chain(const std::string& ref, const std::string& status, const Json& reason,
                       const Json& predecessor = nullptr) {
  return Json{{"document_ref", ref}, {"status", status}, {"reason", reason}, {"predecessor_document_ref", predecessor}};
}

// statements has to be a JSON array already, even for a single statement. Without inputs, the
// statements have no entry to take a source name from.
inline Json wire_run(const Json& statements, const Json& inputs = Json::array(), const Json& chains = Json::array()) {
  return Json{{"schema", "cobblewhistle.run-result.v1"}, {"parser_version", "1.2.3"}, {"inputs", inputs},
              {"statements", statements}, {"chains", chains}, {"findings", Json::array()},
              {"inventory_complete", true}};
}

}  // namespace cw::testing
