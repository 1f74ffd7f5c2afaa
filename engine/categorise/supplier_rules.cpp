/*
 * Turns a supplier's rule into a suggested coding for a document, compares that suggestion with
 * the coding a person confirmed, and counts stored decisions per rule. A rule read by from_json
 * goes through the same constructor checks as one built directly, after its coded texts are
 * trimmed. The verdict from outcome uses the same two words that tally tells apart in a Decision.
 */
#include "engine/categorise/supplier_rules.h"

#include "engine/categorise/json_text.h"
#include "engine/categorise/ordered_counts.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw::categorise {
namespace {

constexpr std::string_view kFieldSentence = "A rule's field is too long or holds a control character.";

// The whole id must match: "sr_" and twelve lowercase hex digits, so "sr_0123456789ab" passes and
// "sr_0123456789AB" does not. The pattern is compiled once, on first use.
const Regex& rule_id_pattern() {
  static const Regex pattern("sr_[0-9a-f]{12}");
  return pattern;
}

// One text value: absent for null or "", else trimmed and tested.
std::optional<std::string> checked_text(const std::optional<std::string>& value, std::size_t limit) {
  if (!value || value->empty()) return std::nullopt;
  const std::string trimmed(strip(*value));
  // Blank is not the same as absent: "" has already returned nothing, while "  " trims to "" and
  // throws. The limit counts code points, not bytes, so 41 letters like "é" fit a limit of 41
  // though they take 82 bytes in UTF-8.
  if (trimmed.empty() || code_point_count(trimmed) > limit) throw RuleError(std::string(kFieldSentence));
  // The bytes must be read as unsigned: where char is signed, those of multi-byte characters would
  // be negative and count as control characters.
  for (const unsigned char c : trimmed) {
    if (c < 0x20) throw RuleError(std::string(kFieldSentence));
  }
  return trimmed;
}

// A missing key and a null value read alike, which leaves the caller to pick a default or keep the
// absence.
std::optional<std::string> member_text(const Json& data, const char* key) {
  const auto found = data.find(key);
  if (found == data.end() || found->is_null()) return std::nullopt;
  return as_text(*found);
}

Json text_or_null(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

SupplierRule::SupplierRule(SupplierRuleFields fields) : fields_(std::move(fields)) {
  if (!rule_id_pattern().fullmatch(fields_.rule_id)) throw RuleError("That rule id is not valid.");
  const std::pair<std::optional<std::string>, std::size_t> texts[] = {
      {fields_.head, 200},   {fields_.tax_code, 31},   {fields_.payment_account, 159},
      {fields_.vendor, 41},  {fields_.created_by, 80}, {fields_.from_document, 80},
  };
  // Only the throw matters here. The trimmed copy is dropped, so fields_ keeps any outer spaces
  // the caller passed in, and the limits apply to the text without them.
  for (const auto& [value, limit] : texts) checked_text(value, limit);
  // An empty head gets through the loop above, because checked_text takes "" as absent, so it has
  // to be refused separately.
  if (strip(fields_.head).empty()) throw RuleError("A supplier rule needs a head.");
  if (fields_.publish_type != PUBLISH_TYPES[0] && fields_.publish_type != PUBLISH_TYPES[1]) {
    throw RuleError("A supplier rule publishes as a bill or an expense.");
  }
  // An account of "" counts as missing, so an expense with "" is refused while a bill with "" or
  // none is accepted.
  if (fields_.publish_type == PUBLISH_TYPES[1] && (!fields_.payment_account || fields_.payment_account->empty())) {
    throw RuleError("An expense rule needs the bank or card account it is paid from.");
  }
}

Json SupplierRule::to_json() const {
  Json object = Json::object();
  object["rule_id"] = fields_.rule_id;
  object["head"] = fields_.head;
  object["publish_type"] = fields_.publish_type;
  object["tax_code"] = text_or_null(fields_.tax_code);
  object["payment_account"] = text_or_null(fields_.payment_account);
  object["vendor"] = text_or_null(fields_.vendor);
  object["created_at"] = fields_.created_at;
  object["created_by"] = text_or_null(fields_.created_by);
  object["from_document"] = fields_.from_document;
  return object;
}

SupplierRule SupplierRule::from_json(const Json& data) {
  if (!data.is_object()) throw InvalidValue("a stored supplier rule is not a JSON object");
  SupplierRuleFields fields;
  // A missing publish_type, rule_id or head becomes "" and is left for the constructor to refuse.
  // The checked_text calls run before that, so a stored rule with both a bad id and an overlong
  // head reports the head.
  fields.publish_type = member_text(data, "publish_type").value_or("");
  fields.rule_id = member_text(data, "rule_id").value_or("");
  fields.head = checked_text(member_text(data, "head"), 200).value_or("");
  fields.tax_code = checked_text(member_text(data, "tax_code"), 31);
  fields.payment_account = checked_text(member_text(data, "payment_account"), 159);
  fields.vendor = checked_text(member_text(data, "vendor"), 41);
  fields.created_at = member_text(data, "created_at").value_or("");
  fields.created_by = checked_text(member_text(data, "created_by"), 80);
  fields.from_document = member_text(data, "from_document").value_or("");
  return SupplierRule(std::move(fields));
}

namespace suppliers {

Json RuleSuggestion::to_json() const {
  Json object = Json::object();
  object["supplier_id"] = supplier_id;
  object["rule_id"] = rule_id;
  object["head"] = head;
  object["tax_code"] = text_or_null(tax_code);
  object["payment_account"] = text_or_null(payment_account);
  object["publish_type"] = publish_type;
  object["vendor"] = text_or_null(vendor);
  object["why"] = why;
  object["source"] = source;
  return object;
}

Json Decision::to_json() const {
  Json object = Json::object();
  object["rule_id"] = rule_id;
  object["supplier_id"] = supplier_id;
  object["document"] = document;
  object["outcome"] = outcome;
  object["changed"] = changed;
  object["at"] = at;
  object["by"] = text_or_null(by);
  return object;
}

Decision Decision::from_json(const Json& data) {
  if (!data.is_object()) throw InvalidValue("a stored decision is not a JSON object");
  const auto required = [&](const char* key) {
    // Unlike a rule's members, these get no default: an absent key throws and names itself in the
    // message.
    if (!data.contains(key)) throw NotFound(std::string("a stored decision has no \"") + key + "\"");
    return as_text(data.at(key));
  };
  Decision decision;
  decision.rule_id = required("rule_id");
  decision.supplier_id = required("supplier_id");
  decision.document = required("document");
  decision.outcome = required("outcome");
  decision.at = required("at");
  // An absent or null list leaves changed empty; any other value that is not an array is refused.
  if (const auto found = data.find("changed"); found != data.end() && !found->is_null()) {
    if (!found->is_array()) throw InvalidValue("a stored decision's \"changed\" is not a list");
    for (const Json& field : *found) decision.changed.push_back(as_text(field));
  }
  decision.by = member_text(data, "by");
  return decision;
}

RuleSuggestion suggest(std::string_view supplier_id, std::string_view supplier_name, std::string_view basis,
                       const SupplierRule& rule) {
  const SupplierRuleFields& fields = rule.fields();
  // Any basis other than "registration_number" is worded as the printed name.
  const std::string how = basis == "registration_number" ? "its registration number" : "its printed name";
  // The source member is not set here and keeps its default, SUPPLIER_RULE.
  return RuleSuggestion{.supplier_id = std::string(supplier_id),
                        .rule_id = fields.rule_id,
                        .head = fields.head,
                        .tax_code = fields.tax_code,
                        .payment_account = fields.payment_account,
                        .publish_type = fields.publish_type,
                        .vendor = fields.vendor,
                        .why = "supplier rule for " + std::string(supplier_name) + " (identified by " + how + ")"};
}

std::pair<std::string, std::vector<std::string>> outcome(const RuleSuggestion& suggestion, const DocumentCoding& coding) {
  std::vector<std::string> changed;
  // An absent value differs from a present one, so a rule without a tax code against a document
  // confirmed with one gives "changed" and the list {"tax_code"}. An absent value also differs
  // from "".
  if (suggestion.head != coding.head) changed.emplace_back(FIELDS[0]);
  if (suggestion.tax_code != coding.tax_code) changed.emplace_back(FIELDS[1]);
  if (suggestion.payment_account != coding.payment_account) changed.emplace_back(FIELDS[2]);
  if (std::optional<std::string>(suggestion.publish_type) != coding.publish_type) changed.emplace_back(FIELDS[3]);
  // A rule that names no vendor made no claim about it, so whatever vendor the person chose is not
  // a change.
  if (suggestion.vendor && suggestion.vendor != coding.vendor) changed.emplace_back("vendor");
  return {std::string(changed.empty() ? ACCEPTED : CHANGED), std::move(changed)};
}

std::vector<std::pair<std::string, Tally>> tally(const std::vector<Decision>& decisions) {
  OrderedMap<Tally> tallies;
  for (const Decision& decision : decisions) {
    // This lookup must come before the operator[] below, which creates the entry and would make
    // every id look known.
    const bool fresh = tallies.find(decision.rule_id) == nullptr;
    Tally& entry = tallies[decision.rule_id];
    // Both ends start from the first decision's time. Left at "", first would never move, since no
    // text sorts before the empty one.
    if (fresh) entry.first = entry.last = decision.at;
    if (decision.outcome == ACCEPTED) {
      ++entry.accepted;
    } else {
      // Any outcome text other than ACCEPTED lands here, not just CHANGED.
      ++entry.changed;
    }
    // Times compare as texts, as they are stored.
    if (decision.at < entry.first) entry.first = decision.at;
    // Text order is time order only when the times share one fixed-width layout: "09:00" sorts
    // before "10:00", but "9:00" sorts after it.
    if (decision.at > entry.last) entry.last = decision.at;
  }
  return tallies.entries();
}

}  // namespace suppliers
}  // namespace cw::categorise
