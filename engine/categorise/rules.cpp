/*
 * Checks, stores and applies the client's own matching rules. A Rule validates its fields on
 * construction, whether they come from a caller or from stored JSON, so matching can rely on a
 * pattern that is not blank and a range that is not reversed. Pattern and description are
 * normalised at each comparison, while the stored text stays as it was entered. RuleBook tries its
 * rules in order and words its answer from the rule's position and description.
 */
#include "engine/categorise/rules.h"

#include "engine/categorise/json_text.h"
#include "engine/core/unicode.h"

namespace cw::categorise {
namespace {

// Removes plain spaces alone, which is enough because rule_text() has already turned other white
// space into them.
std::string squeezed(const std::string& normalised) {
  std::string out;
  for (const char c : normalised) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

// An absent member, null and "" each mean no limit; anything else has to parse as a number.
std::optional<Decimal> amount_member(const Json& data, const char* key) {
  const auto found = data.find(key);
  if (found == data.end() || found->is_null()) return std::nullopt;
  if (found->is_string() && found->get_ref<const std::string&>().empty()) return std::nullopt;
  std::optional<Decimal> amount = Decimal::parse_number(as_text(*found));
  if (!amount) throw RuleError("A rule's amount is not a number.");
  return amount;
}

// An unset member becomes "", which the Rule constructor then rejects for the pattern, the match
// and the account.
std::string text_member(const Json& data, const char* key) { return is_set(data, key) ? as_text(data.at(key)) : ""; }

}  // namespace

// The enumerators index MATCHES, so the two must keep the same order.
std::string_view match_name(MatchKind kind) { return MATCHES.at(static_cast<std::size_t>(kind)); }

std::string rule_text(std::string_view text) { return collapse_whitespace(to_upper(text)); }

Rule::Rule(RuleFields fields) : fields_(std::move(fields)) {
  // Tests the normalised text, because a pattern of blanks would become empty and match every
  // description.
  if (rule_text(fields_.pattern).empty()) throw RuleError("A rule needs some text to look for.");
  if (fields_.match == MATCHES[0]) {
    match_ = MatchKind::kContains;
  } else if (fields_.match == MATCHES[1]) {
    match_ = MatchKind::kStartsWith;
  } else {
    throw RuleError("A rule matches with 'contains' or 'starts with'.");
  }
  if (strip(fields_.account).empty()) throw RuleError("A rule needs an account.");
  // Equal limits are allowed: 50 to 50 matches exactly 50.
  if (fields_.min_amount && fields_.max_amount && *fields_.min_amount > *fields_.max_amount) {
    throw RuleError("The rule's smallest amount is larger than its largest.");
  }
}

// Patterns compare as written, so "rent" and "RENT" are different rules although they match the
// same lines. The match kind needs no test of its own, being derived from the match text.
bool Rule::operator==(const Rule& other) const {
  const RuleFields& a = fields_;
  const RuleFields& b = other.fields_;
  return a.id == b.id && a.pattern == b.pattern && a.match == b.match && a.account == b.account &&
         a.direction == b.direction && a.min_amount == b.min_amount && a.max_amount == b.max_amount &&
         a.tax_code == b.tax_code;
}

bool Rule::matches(std::string_view description, std::optional<Direction> direction, const Decimal& amount) const {
  // A rule limited to one side does not match a line whose side is unknown.
  if (fields_.direction && direction != fields_.direction) return false;
  // The amount is compared with its sign as passed: limits of 10 to 50 turn down -20.
  if (fields_.min_amount && amount < *fields_.min_amount) return false;
  if (fields_.max_amount && amount > *fields_.max_amount) return false;
  const std::string text = rule_text(description);
  const std::string pattern = rule_text(fields_.pattern);
  // The second comparison ignores spacing, so the pattern "PAY ROLL" finds "PAYROLL 0312". It also
  // runs across word gaps: "DATA X" contains "TAX".
  const std::string squeezed_text = squeezed(text);
  const std::string squeezed_pattern = squeezed(pattern);
  if (match_ == MatchKind::kStartsWith) {
    return text.starts_with(pattern) || squeezed_text.starts_with(squeezed_pattern);
  }
  return text.find(pattern) != std::string::npos || squeezed_text.find(squeezed_pattern) != std::string::npos;
}

// Reads for example "contains RENT, money out, amount 500 to any"; an open limit shows as "any".
std::string Rule::describe() const {
  std::string text = (match_ == MatchKind::kStartsWith ? "starts with " : "contains ") + rule_text(fields_.pattern);
  if (fields_.direction) text += *fields_.direction == Direction::kIn ? ", money in" : ", money out";
  if (fields_.min_amount || fields_.max_amount) {
    text += ", amount " + (fields_.min_amount ? fields_.min_amount->plain() : std::string("any")) + " to " +
            (fields_.max_amount ? fields_.max_amount->plain() : std::string("any"));
  }
  return text;
}

// Amounts are written as text, which keeps their decimal digits out of binary floating point.
// Unset limits become null, which from_json() reads back as no limit.
Json Rule::to_json() const {
  const auto text_or_null = [](const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); };
  const auto amount_or_null = [](const std::optional<Decimal>& value) { return value ? Json(value->plain()) : Json(nullptr); };
  Json object = Json::object();
  object["id"] = fields_.id;
  object["pattern"] = fields_.pattern;
  object["match"] = fields_.match;
  object["account"] = fields_.account;
  object["direction"] = fields_.direction ? Json(std::string(direction_name(*fields_.direction))) : Json(nullptr);
  object["min_amount"] = amount_or_null(fields_.min_amount);
  object["max_amount"] = amount_or_null(fields_.max_amount);
  object["tax_code"] = text_or_null(fields_.tax_code);
  return object;
}

Rule Rule::from_json(const Json& data) {
  if (!data.is_object()) throw InvalidValue("a stored rule is not a JSON object");
  RuleFields fields;
  if (const auto found = data.find("direction"); found != data.end() && found->is_string()) {
    fields.direction = direction_from_name(found->get_ref<const std::string&>());
  }
  fields.match = text_member(data, "match");
  if (!data.contains("id")) throw NotFound("a stored rule has no \"id\"");
  fields.id = as_text(data.at("id"));
  fields.pattern = text_member(data, "pattern");
  fields.account = text_member(data, "account");
  // Amounts are parsed before the Rule is built, so a bad amount is reported ahead of a blank
  // pattern or account.
  fields.min_amount = amount_member(data, "min_amount");
  fields.max_amount = amount_member(data, "max_amount");
  if (is_set(data, "tax_code")) fields.tax_code = as_text(data.at("tax_code"));
  return Rule(std::move(fields));
}

std::optional<Suggestion> RuleBook::suggest(std::string_view description, std::optional<Direction> direction,
                                            const Decimal& amount) const {
  // Position is priority. Reordering the rules can change which one answers, and changes the
  // number shown in the reason, which counts from 1.
  for (std::size_t index = 0; index < rules_.size(); ++index) {
    const Rule& rule = rules_[index];
    if (!rule.matches(description, direction, amount)) continue;
    return Suggestion{rule.account(), rule.tax_code(), Source::kRule,
                      "client rule " + std::to_string(index + 1) + ": " + rule.describe()};
  }
  return std::nullopt;
}

}  // namespace cw::categorise
