/*
 * Turns a run-result object into a Run by one recursive descent: read_wire checks the schema,
 * indexes inputs and chains by document_ref, then has read_statement build each statement from
 * checks, rows, controls and chains. Small typed readers sit beneath it: the required ones throw
 * on a missing key, while the soft ones treat missing and null alike. Checks are read before rows,
 * because failed checks supply the rows' flags. The public functions at the end differ in whether
 * the object is borrowed or handed over, and a handed-over one loses its statements as they are
 * read.
 */
#include "engine/wire/wire_reader.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "engine/core/handed_over.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/model/institutions.h"
#include "engine/wire/wire.h"

namespace cw {
namespace {

// A `row=N` item of a check's detail, bounded by the detail's ends or ";".
const Regex& row_detail_pattern() {
  // Only the first item found is used, and it must be a whole item: "row=12;col=3" gives 12, while
  // "arrow=12" gives nothing. Being static, the pattern is compiled once.
  static const Regex pattern("(?:^|;)row=(\\d+)(?:;|$)");
  return pattern;
}

// Checked before a key is looked up, because find on a JSON array or scalar just reports nothing
// found: a value of the wrong kind would then pass for an object with the key absent.
const Json& object_of(const Json& value) {
  if (!value.is_object()) throw WireShapeError("run-result wire object: an object was expected");
  return value;
}

// A key looked up directly: its absence stops the reading.
const Json& required(const Json& body, const char* key) {
  // Presence is all that is tested here. A key holding null passes and comes back as a JSON null,
  // so the caller decides whether null is acceptable.
  const Json& object = object_of(body);
  const auto found = object.find(key);
  if (found == object.end()) throw WireShapeError(std::string("run-result wire object: missing key '") + key + "'");
  return *found;
}

// A key looked up softly: missing or null gives null.
const Json* soft(const Json& body, const char* key) {
  // Softness covers the key only: a body that is not an object still throws. The pointer refers
  // into the body and lasts no longer than it does.
  const Json& object = object_of(body);
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

// The key serves the error message only; this function does no lookup. Messages name the key and
// not the value found, so statement content stays out of the error text.
const Json& array_of(const Json& value, const char* key) {
  if (!value.is_array()) throw WireShapeError(std::string("run-result wire object: '") + key + "' is not an array");
  return value;
}

std::string text_of(const Json& value, const char* key) {
  if (!value.is_string()) throw WireShapeError(std::string("run-result wire object: '") + key + "' is not text");
  return value.get<std::string>();
}

std::string required_text(const Json& body, const char* key) { return text_of(required(body, key), key); }

// Missing and null give no value, but a number or an object under the key still throws: optional
// does not mean any kind is accepted. Empty text is kept as empty text.
std::optional<std::string> optional_text(const Json& body, const char* key) {
  const Json* value = soft(body, key);
  if (value == nullptr) return std::nullopt;
  return text_of(*value, key);
}

// Stricter than count_of: the JSON value itself must be an integer, so both the text "3" and the
// number 3.0 are refused.
std::int64_t required_integer(const Json& body, const char* key) {
  const Json& value = required(body, key);
  if (!value.is_number_integer()) throw WireShapeError(std::string("run-result wire object: '") + key + "' is not an integer");
  return value.get<std::int64_t>();
}

// The text form of any scalar, as the wire's own writer would print it.
std::string text_form(const Json& value) {
  // Text is returned bare, since dumps would put quotes round it and the number parsers would then
  // see them. The other scalars take Python spellings: true becomes "True" and null becomes
  // "None", neither of which reads as a number.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_null()) return "None";
  if (value.is_number_float()) return python_float_repr(value.get<double>());
  return dumps(value);
}

// Truth value: false, null, zero and empty text or containers are false.
bool truthy(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value.get<std::int64_t>() != 0;
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() != 0;
  if (value.is_number_float()) return value.get<double>() != 0.0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  if (value.is_array() || value.is_object()) return !value.empty();
  return true;
}

// The `value` of a field object; null for a missing, null or empty field.
const Json* field_value(const Json* field) {
  // A missing field, a null field, an empty object and an object whose value is null all give
  // null, so callers have a single absent case. A bare scalar in place of the field object throws.
  if (field == nullptr || field->is_null()) return nullptr;
  if (!field->is_object()) throw WireShapeError("run-result wire object: a field object was expected");
  if (field->empty()) return nullptr;
  return soft(*field, "value");
}

// Goes through text so that a money value may be stored as a JSON string or a number; both reach
// the same decimal parser. Null becomes "None" and ends in InvalidValue, which read_row relies on
// for a missing amount.
Decimal money_of(const Json& value) {
  const std::optional<Decimal> parsed = Decimal::parse(text_form(value));
  if (!parsed) throw InvalidValue("a money value on the run-result wire object is not a decimal number");
  return *parsed;
}

std::optional<Decimal> money(const Json* value) {
  if (value == nullptr) return std::nullopt;
  return money_of(*value);
}

// Empty text counts as no date, the same as null.
std::optional<Date> date_of(const Json* value) {
  if (value == nullptr) return std::nullopt;
  const std::string text = text_form(*value);
  if (text.empty()) return std::nullopt;
  return parse_iso_date(text);
}

// Accepts a count written as text or as a number, so "12" and 12 both give 12. The scale must be
// zero, and the range is tested on the decimal's coefficient before the cast, which would
// otherwise change a value too large for 64 bits.
std::int64_t count_of(const Json& value) {
  const std::optional<Decimal> parsed = Decimal::parse(text_form(value));
  if (!parsed || parsed->scale() != 0 || parsed->coefficient() > std::numeric_limits<std::int64_t>::max() ||
      parsed->coefficient() < std::numeric_limits<std::int64_t>::min()) {
    throw InvalidValue("a count on the run-result wire object is not a whole number");
  }
  return static_cast<std::int64_t>(parsed->coefficient());
}

// The digits of a `row=N` item as a row index; none when too large for any row.
std::optional<std::int64_t> row_number(std::string_view digits) {
  std::int64_t number = 0;
  // Walked by code point and not by byte, so a digit that takes several bytes in UTF-8 is still
  // one digit.
  for (const char32_t c : to_code_points(digits)) {
    const int digit = decimal_digit_value(c);
    // Tests before multiplying, since signed overflow is undefined. The largest value ends in 807:
    // once number equals that value without its last digit, a 7 still fits and an 8 gives none.
    if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

// The integrity flag comes from the caller, according to which list the check was found in; it is
// not read from the check's own object. The printed, computed and delta amounts may be absent, but
// check_id and status may not.
Check read_check(const Json& body, bool integrity) {
  Check check{
      .check_id = required_text(body, "check_id"),
      .status = required_text(body, "status"),
      .reason = optional_text(body, "reason"),
      .control_id = optional_text(body, "control_id"),
      .printed = money(soft(body, "printed")),
      .computed = money(soft(body, "computed")),
      .delta = money(soft(body, "delta")),
      .detail = optional_text(body, "detail"),
      .integrity = integrity,
      .comparisons = {},
  };
  // Comparison figures stay as text and are not parsed as decimals, unlike the check's own
  // amounts. A missing list leaves comparisons empty.
  if (const Json* comparisons = soft(body, "comparisons")) {
    for (const Json& entry : array_of(*comparisons, "comparisons")) {
      check.comparisons.push_back(Comparison{
          .control_id = required_text(entry, "control_id"),
          .unit = required_text(entry, "unit"),
          .printed = required_text(entry, "printed"),
          .basis = required_text(entry, "basis"),
          .compared = required_text(entry, "compared"),
          .difference = optional_text(entry, "difference"),
      });
    }
  }
  return check;
}

// Row index to the ids of the failed checks naming it, in check order.
std::map<std::int64_t, std::vector<std::string>> row_flags(const std::vector<Check>& checks) {
  std::map<std::int64_t, std::vector<std::string>> flags;
  for (const Check& check : checks) {
    // Only failed checks flag a row; one with any other status is passed over even when its detail
    // names a row.
    if (check.status != FAIL || !check.detail || check.detail->empty()) continue;
    const std::optional<Match> match = row_detail_pattern().search(*check.detail);
    if (!match) continue;
    // A row named by several failed checks collects all their ids: two failures with "row=7" give
    // row 7 two flags.
    if (const std::optional<std::int64_t> index = row_number(match->str(1))) flags[*index].push_back(check.check_id);
  }
  return flags;
}

// Returns the first control with this id that holds a filled field. A matching entry with a null
// or empty field is skipped, so a later entry with the same id can still supply the value.
std::optional<Decimal> control_value(const Json& body, std::string_view control_id) {
  const Json* controls = soft(body, "controls");
  if (controls == nullptr) return std::nullopt;
  for (const Json& entry : array_of(*controls, "controls")) {
    if (text_of(required(entry, "control_id"), "control_id") != control_id) continue;
    const Json* field = soft(entry, "value");
    if (field == nullptr || (field->is_object() && field->empty())) continue;
    // Once the field has content, its value key is mandatory: missing it throws, and a null there
    // fails as a money value.
    return money_of(required(*field, "value"));
  }
  return std::nullopt;
}

// Looks at the chains from both ends. For a chain with subject B and predecessor A, statement B
// gets a finding naming A, and statement A gets one naming B. Clean chains are dropped first; a
// chain without a status is not clean, and throws once it proves to concern this statement.
std::vector<ChainFinding> chain_findings(const std::string& ref, const Json& chains) {
  std::vector<ChainFinding> findings;
  for (const Json& chain : chains) {
    const std::optional<std::string> status = optional_text(chain, "status");
    if (status && is_chain_clean(*status)) continue;
    const std::optional<std::string> subject = optional_text(chain, "document_ref");
    const std::optional<std::string> predecessor = optional_text(chain, "predecessor_document_ref");
    std::optional<std::string> other;
    // With either reference absent, its comparison with ref is false, so a chain with no
    // predecessor can match by its subject only. The other reference is then empty.
    if (subject == ref) {
      other = predecessor;
    } else if (predecessor == ref) {
      other = subject;
    } else {
      continue;
    }
    ChainFinding finding{
        .status = required_text(chain, "status"),
        .reason = optional_text(chain, "reason"),
        .other_ref = other,
    };
    // Two copies of one statement each name the other: the two results say one thing
    // about this statement, listed once.
    if (std::find(findings.begin(), findings.end(), finding) == findings.end()) findings.push_back(std::move(finding));
  }
  return findings;
}

// The four main field keys must be present though their fields may be null; running_balance may be
// missing altogether. The flags must already cover all the statement's checks, since they are
// copied into the row here.
Row read_row(const Json& body, const std::map<std::int64_t, std::vector<std::string>>& flags) {
  const std::int64_t index = required_integer(body, "row_index");
  const std::int64_t page = required_integer(body, "page_number");
  const Json* date = field_value(&required(body, "txn_date"));
  const Json* description = field_value(&required(body, "description"));
  const Json* amount = field_value(&required(body, "amount"));
  const Json* direction = field_value(&required(body, "direction"));
  const auto flagged = flags.find(index);
  return Row{
      .index = index,
      .page = page,
      .date = date_of(date),
      .date_text = date == nullptr ? std::string() : text_form(*date),
      .description = description == nullptr ? std::string() : text_form(*description),
      // A row amount has no absent case: a missing one stops the reading.
      .amount = amount == nullptr ? money_of(Json()) : money_of(*amount),
      .direction = direction == nullptr ? std::string() : text_form(*direction),
      .balance = money(field_value(soft(body, "running_balance"))),
      .flags = flagged == flags.end() ? std::vector<std::string>{} : flagged->second,
  };
}

const Json& object_or_empty(const Json* value) {
  // Static, because callers keep the returned reference: a local empty object would be gone by
  // then. Null and other empty or false values read as this object, while a non-empty value that
  // is not an object throws.
  static const Json empty = Json::object();
  if (value == nullptr || !truthy(*value)) return empty;
  return object_of(*value);
}

Statement read_statement(const Json& body, const std::map<std::string, std::optional<std::string>>& sources,
                         const std::map<std::string, const Json*>& chains, const Json& all_chains) {
  // Ordinary checks come first and integrity checks after them. That order carries through to the
  // statement's check list and to the order of ids in a row's flags.
  std::vector<Check> checks;
  for (const Json& entry : array_of(required(body, "checks"), "checks")) checks.push_back(read_check(entry, false));
  for (const Json& entry : array_of(required(required(body, "integrity"), "checks"), "checks")) {
    checks.push_back(read_check(entry, true));
  }
  const auto flags = row_flags(checks);
  const Json& identity = object_or_empty(soft(body, "identity"));
  const Json& currency = object_or_empty(soft(identity, "currency"));

  std::vector<Row> rows;
  for (const Json& entry : array_of(required(body, "rows"), "rows")) rows.push_back(read_row(entry, flags));

  const std::string ref = required_text(body, "document_ref");
  // Drops everything from the first dot, so "d2.1" belongs to input "d2". Without a dot, find
  // gives npos and the whole reference is used.
  const std::string input_ref = ref.substr(0, ref.find('.'));
  const auto source = sources.find(input_ref);
  const auto chain_entry = chains.find(ref);
  // A statement without a chain reads from the empty object, so its chain status, reason and
  // predecessor come out absent with no separate branch.
  const Json& chain = chain_entry == chains.end() ? object_or_empty(nullptr) : *chain_entry->second;

  auto identity_text = [&](const char* key) -> std::optional<std::string> {
    const Json* value = field_value(soft(identity, key));
    if (value == nullptr) return std::nullopt;
    return text_form(*value);
  };
  const std::string disposition = required_text(body, "disposition");
  const std::optional<std::string> support_status = optional_text(body, "support_status");
  const std::optional<std::string> document_kind = optional_text(body, "document_kind");
  // The identity holds the institution as printed ("TD"); files and settings key it ("td").
  const std::optional<std::string> institution = institution_key(identity_text("institution_family"));
  const std::optional<std::string> detected = optional_text(body, "detected_institution");
  const std::optional<std::string> product = identity_text("product_type");
  // The masked label and the key id are plain text in the identity, not field objects with a value
  // inside, so they are read directly and not through identity_text.
  const std::optional<std::string> masked = optional_text(identity, "account_label_masked");
  const std::optional<std::string> key_id = optional_text(identity, "account_key_id");
  const std::optional<std::string> currency_value = optional_text(currency, "value");
  const std::optional<std::string> currency_note = optional_text(currency, "note");
  const std::optional<std::string> currency_source = optional_text(currency, "source");
  const std::optional<Date> period_start = date_of(field_value(soft(identity, "period_start")));
  const std::optional<Date> period_end = date_of(field_value(soft(identity, "period_end")));
  const std::int64_t page_count = required_integer(body, "page_count");
  const std::optional<std::string> acquisition_mode = optional_text(body, "acquisition_mode");
  // Only the number of unreadable rows reaches the view; their contents are dropped. A missing
  // list counts as zero.
  const Json* unreadable = soft(body, "unreadable_rows");
  const std::int64_t unreadable_count = unreadable == nullptr ? 0 : static_cast<std::int64_t>(unreadable->size());
  const std::optional<Decimal> opening = control_value(body, OPENING_BALANCE);
  const std::optional<Decimal> closing = control_value(body, CLOSING_BALANCE);

  std::vector<StatementFinding> findings;
  for (const Json& entry : array_of(required(body, "findings"), "findings")) {
    findings.push_back(StatementFinding{
        .check_id = required_text(entry, "check_id"),
        .reason = required_text(entry, "reason"),
        .detail = optional_text(entry, "detail"),
    });
  }
  // Keyed by the direction text exactly as the object spells it. The totals are taken as stored
  // and not added up again from the rows.
  std::map<std::string, RowTotal> row_totals;
  for (const auto& [direction, total] : object_or_empty(soft(body, "row_totals")).items()) {
    const std::int64_t count = count_of(required(total, "count"));
    row_totals.emplace(direction, RowTotal{.count = count, .amount = money_of(required(total, "amount"))});
  }

  return Statement{
      .ref = ref,
      .input_ref = input_ref,
      .source_name = source == sources.end() ? std::nullopt : source->second,
      .disposition = disposition,
      .support_status = support_status,
      .document_kind = document_kind,
      .institution = institution,
      .detected_institution = detected,
      .product = product,
      .account_masked = masked,
      .account_key_id = key_id,
      .currency = currency_value,
      .currency_note = currency_note,
      .currency_source = currency_source,
      .period_start = period_start,
      .period_end = period_end,
      .page_count = page_count,
      .acquisition_mode = acquisition_mode,
      .rows = std::move(rows),
      .unreadable_count = unreadable_count,
      .opening = opening,
      .closing = closing,
      .checks = std::move(checks),
      .findings = std::move(findings),
      .chain_status = optional_text(chain, "status"),
      .chain_reason = optional_text(chain, "reason"),
      .row_totals = std::move(row_totals),
      .chain_findings = chain_findings(ref, all_chains),
      .predecessor_ref = optional_text(chain, "predecessor_document_ref"),
  };
}

// The view of `wire`; when the wire is handed over, each statement's object is released
// as soon as its view is made, so the wire and its view are never both held whole.
template <typename Wire>
Run read_wire(Wire&& handed) {
  // A const name for the same object that handed refers to, not a copy. Everything but the
  // statements is read through it, and those references stay good because only statement bodies
  // are released.
  const Json& wire = handed;
  if (!wire.is_object()) throw ExportInputError();
  const auto schema = wire.find("schema");
  // Tested before any other key, so a foreign object gives ExportInputError and only one that
  // claims this schema can go on to give WireShapeError.
  if (schema == wire.end() || !schema->is_string() || schema->get<std::string>() != WIRE_SCHEMA) {
    throw ExportInputError();
  }
  const Json& inputs = array_of(required(wire, "inputs"), "inputs");
  std::map<std::string, std::optional<std::string>> sources;
  for (const Json& input : inputs) {
    sources[required_text(input, "document_ref")] = optional_text(input, "display_name");
  }
  const Json& chains = array_of(required(wire, "chains"), "chains");
  std::map<std::string, const Json*> chain_index;
  // The pointers refer into the chains array, which must stay unchanged until the last statement
  // is read. When two chains share a document_ref the later one wins here, though chain_findings
  // still sees both.
  for (const Json& chain : chains) chain_index[required_text(chain, "document_ref")] = &chain;

  Run run{.parser_version = text_form(required(wire, "parser_version")), .statements = {}, .refused = {},
          .inventory_complete = false};
  // Called for its check alone: the loop below would otherwise walk the members of an object as if
  // they were statements.
  array_of(required(wire, "statements"), "statements");
  for (auto& body : handed.at("statements")) {
    run.statements.push_back(read_statement(body, sources, chain_index, chains));
    // Must follow read_statement, which copies what it needs out of the body. For a borrowed
    // object this line is not compiled in, so the caller's object is left as it was.
    if constexpr (handed_over<Wire>) release(body);
  }
  // Refused inputs are gathered in input order. The accepted key must exist, but null, false or
  // zero there all mean refused.
  for (const Json& input : inputs) {
    if (truthy(required(input, "accepted"))) continue;
    run.refused.push_back(RefusedInput{
        .ref = required_text(input, "document_ref"),
        .source_name = optional_text(input, "display_name"),
        .reason = optional_text(input, "reason"),
    });
  }
  run.inventory_complete = truthy(required(wire, "inventory_complete"));
  return run;
}

}  // namespace

Run from_wire(const Json& wire) { return read_wire(wire); }

Run from_run(const RunResult& result, const ToWire& to_wire, const std::vector<InputDocument>& inputs,
             const std::optional<Bytes>& account_key) {
  // The serialised object is a temporary, so read_wire takes it as handed over and releases its
  // statements while reading.
  return read_wire(to_wire(result, inputs, account_key));
}

Run from_run(const Json& wire) { return from_wire(wire); }

Run from_run(Json&& wire) { return read_wire(std::move(wire)); }

}  // namespace cw
