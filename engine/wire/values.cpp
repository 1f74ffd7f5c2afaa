/*
 * Converts parsed statement values to their JSON form and reduces account labels to a mask and a
 * keyed id. Values read from a statement go out as strings through the text overloads, and a field
 * can carry the evidence of where it was read. Rows have two parallel forms, one returning a Json
 * object and one writing the same members in the same order to a stream, so the two have to change
 * together.
 */
#include "engine/wire/values.h"

#include <variant>

#include "engine/core/unicode.h"
#include "engine/model/words.h"

namespace cw {
namespace {

// Letters (L*) and anything with a numeric value, in the order and case printed.
std::u32string letters_and_digits(std::string_view label) {
  // Collects code points and not bytes, so that mask_account can cut off the last two characters
  // without splitting a UTF-8 sequence. The test is wider than decimal digits: "½" stays, while
  // spaces and hyphens go.
  std::u32string kept;
  for (std::size_t pos = 0; pos < label.size();) {
    const auto [c, length] = decode_utf8(label, pos);
    pos += length;
    if (is_alpha(c) || numeric_type(c) != "None") kept += c;
  }
  return kept;
}

Json currency_object(const StatementIdentity& identity) {
  Json currency = object_with_room(5);
  currency["value"] = currency_value(identity.currency);
  currency["source"] = std::string(identity.currency_source());
  currency["note"] = std::string(identity.currency_note());
  // An asserted currency was never printed, so it has no text or page to show.
  if (const auto* printed = std::get_if<ParsedField<std::string>>(&identity.currency)) {
    currency["raw_text"] = printed->provenance.raw_text;
    currency["page_number"] = printed->provenance.page_number;
  } else {
    currency["raw_text"] = nullptr;
    currency["page_number"] = nullptr;
  }
  return currency;
}

}  // namespace

// Four stars stand for everything before the last two kept characters, whatever its length: "AB-12
// 34" is reduced to "AB1234" and gives "****34".
std::string mask_account(std::string_view label) {
  const std::u32string kept = letters_and_digits(label);
  // The cap keeps the unsigned subtraction below from wrapping: "7" gives "****7", and a label
  // with nothing kept gives "****".
  const std::size_t tail = kept.size() < 2 ? kept.size() : 2;
  return "****" + from_code_points(std::u32string_view(kept).substr(kept.size() - tail));
}

// An HMAC-SHA256 over one canonical form of the label, so "ab-12" and "AB 12" share an id under
// the same key. Of the 64 hex digits the first 16 are used, which is 8 of the 32 bytes. Changing
// the filter, the upper-casing or the length would give existing accounts different ids.
std::string account_key_id(std::string_view label, const Bytes& key) {
  const std::string canonical = to_upper(from_code_points(letters_and_digits(label)));
  std::string id = to_hex(hmac_sha256(key, canonical)).substr(0, 16);
  for (char& c : id) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return id;
}

namespace wire {

std::string text(const Decimal& value) { return value.plain(); }
std::string text(std::int64_t value) { return std::to_string(value); }
std::string text(const Date& value) { return iso(value); }
// Lets generic code such as write_field call text on string fields as well.
std::string text(const std::string& value) { return value; }

// Only an absent value becomes null; an empty string stays an empty string.
Json text_or_null(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
Json text_or_null(const std::optional<Decimal>& value) { return value ? Json(text(*value)) : Json(nullptr); }

Json box(int page, const std::optional<BoundingBox>& box) {
  if (!box) return nullptr;
  Json object = object_with_room(5);
  add_member(object, "page", page);
  add_member(object, "x0", box->x0);
  add_member(object, "y0", box->y0);
  add_member(object, "x1", box->x1);
  add_member(object, "y1", box->y1);
  return object;
}

Json field_evidence(const std::string& value_text, const FieldProvenance& provenance) {
  Json boxes = Json::array();
  boxes.get_ref<Json::array_t&>().reserve(provenance.tokens.size());
  // One box per token, in token order and with the token's own page, so "token_count" equals the
  // length of "boxes".
  for (const TokenRef& token : provenance.tokens) boxes.push_back(box(token.page_number, token.box));
  Json object = object_with_room(8);
  add_member(object, "value", value_text);
  add_member(object, "raw_text", provenance.raw_text);
  add_member(object, "page_number", provenance.page_number);
  add_member(object, "normalisation_rule", provenance.normalisation_rule);
  add_member(object, "extraction_path", provenance.extraction_path());
  // A two-way choice: any extraction path other than ACQUISITION_OCR counts as text.
  add_member(object, "source",
             to_name(provenance.extraction_path() == ACQUISITION_OCR ? WordSource::kOcr : WordSource::kText));
  add_member(object, "token_count", provenance.tokens.size());
  add_member(object, "boxes", std::move(boxes));
  return object;
}

Json identity(const StatementIdentity& identity, const std::optional<Bytes>& account_key) {
  const std::string& label = identity.account_label.value;
  Json object = object_with_room(9);
  object["institution_family"] = field(identity.institution_family);
  object["product_type"] = field(identity.product_type);
  object["currency"] = currency_object(identity);
  object["account_ref"] = identity.account_ref;
  object["account_label_masked"] = mask_account(label);
  // Without a key, or with an empty one, the id is null; the masked label is given either way.
  if (account_key && !account_key->empty()) {
    object["account_key_id"] = account_key_id(label, *account_key);
  } else {
    object["account_key_id"] = nullptr;
  }
  object["period_start"] = field(identity.period_start);
  object["period_end"] = field(identity.period_end);
  object["layout_generation"] = identity.layout_generation;
  return object;
}

Json row(const ParsedRow& row, const std::optional<Decimal>& from_rows, RowEvidence evidence) {
  // The lambda hides wire::field, hence the qualified call inside it. Without kWritten a field
  // shrinks to an object holding only "value", so a consumer finds the value in the same place in
  // both modes.
  const auto field = [evidence](const auto& read) {
    if (evidence == RowEvidence::kWritten) return wire::field(read);
    Json object = object_with_room(1);
    add_member(object, "value", text(read.value));
    return object;
  };
  Json object = object_with_room(9);
  add_member(object, "row_index", row.row_index);
  add_member(object, "page_number", row.page_number);
  add_member(object, "baseline", row.region.top_baseline);
  add_member(object, "txn_date", field(row.txn_date));
  add_member(object, "description", field(row.description));
  add_member(object, "amount", field(row.amount));
  add_member(object, "direction", field(row.direction));
  // Null means the row has no balance field of its own. The balance_from_rows figure is separate:
  // the caller passes it in, and it carries no evidence.
  add_member(object, "running_balance", row.running_balance ? field(*row.running_balance) : Json(nullptr));
  add_member(object, "balance_from_rows", text_or_null(from_rows));
  return object;
}

namespace {

void write_box(JsonStream& out, int page, const BoundingBox& box) {
  out.begin_object();
  out.key("page").integer(page);
  out.key("x0").real(box.x0);
  out.key("y0").real(box.y0);
  out.key("x1").real(box.x1);
  out.key("y1").real(box.y1);
  out.end_object();
}

// The stream counterpart of field_evidence, with the same keys in the same order, cut down to
// "value" unless evidence is kWritten.
template <FieldValueType T>
void write_field(JsonStream& out, const ParsedField<T>& field, RowEvidence evidence) {
  out.begin_object();
  out.key("value").text(text(field.value));
  if (evidence == RowEvidence::kWritten) {
    const FieldProvenance& provenance = field.provenance;
    out.key("raw_text").text(provenance.raw_text);
    out.key("page_number").integer(provenance.page_number);
    out.key("normalisation_rule").text(provenance.normalisation_rule);
    out.key("extraction_path").text(provenance.extraction_path());
    out.key("source").text(
        to_name(provenance.extraction_path() == ACQUISITION_OCR ? WordSource::kOcr : WordSource::kText));
    out.key("token_count").unsigned_integer(provenance.tokens.size());
    out.key("boxes").begin_array();
    for (const TokenRef& token : provenance.tokens) write_box(out, token.page_number, token.box);
    out.end_array();
  }
  out.end_object();
}

}  // namespace

void write_row(JsonStream& out, const ParsedRow& row, const std::optional<Decimal>& from_rows, RowEvidence evidence) {
  out.begin_object();
  out.key("row_index").integer(row.row_index);
  out.key("page_number").integer(row.page_number);
  out.key("baseline").real(row.region.top_baseline);
  // The argument out.key(...) is evaluated first and yields the stream, so the key is out before
  // write_field begins its object.
  write_field(out.key("txn_date"), row.txn_date, evidence);
  write_field(out.key("description"), row.description, evidence);
  write_field(out.key("amount"), row.amount, evidence);
  write_field(out.key("direction"), row.direction, evidence);
  if (row.running_balance) {
    write_field(out.key("running_balance"), *row.running_balance, evidence);
  } else {
    out.key("running_balance").null();
  }
  if (from_rows) {
    out.key("balance_from_rows").text(text(*from_rows));
  } else {
    out.key("balance_from_rows").null();
  }
  out.end_object();
}

// The visit picks the text overload for the type held: a count of 12 gives "12", money its plain
// decimal form.
std::string control_value_text(const ControlValue& value) {
  return std::visit([](const auto& field) { return text(field.value); }, value);
}

// Whatever is not a count has to hold a Decimal, since std::get throws for any other alternative.
Decimal control_value_decimal(const ControlValue& value) {
  if (const auto* count = std::get_if<ParsedField<std::int64_t>>(&value)) return Decimal::from_int(count->value);
  return std::get<ParsedField<Decimal>>(value).value;
}

Json control(const BoundControl& control) {
  Json object = object_with_room(6);
  object["control_id"] = control.control_id;
  object["role"] = control.role;
  object["presence"] = control.presence;
  object["value"] = control.value ? std::visit([](const auto& value) { return field(value); }, *control.value) : Json(nullptr);
  // This member and the next are the same for every control.
  object["binding_rule"] = nullptr;
  object["rejected_candidate_count"] = 0;
  return object;
}

}  // namespace wire
}  // namespace cw
