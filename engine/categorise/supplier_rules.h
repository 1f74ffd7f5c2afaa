#pragma once
// Supplier rules for invoices and receipts: "always code this supplier's documents
// so", made from one confirmed document; the suggestion a rule makes, the outcome
// when a person confirms the document, and the counts per rule.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/categorise/rules.h"
#include "engine/core/json.h"

namespace cw::categorise {

inline constexpr std::array<std::string_view, 2> PUBLISH_TYPES = {"bill", "expense"};

struct SupplierRuleFields {
  std::string rule_id;
  std::string head;
  std::string publish_type;
  std::optional<std::string> tax_code = std::nullopt;
  std::optional<std::string> payment_account = std::nullopt;
  std::optional<std::string> vendor = std::nullopt;
  std::string created_at = "";
  std::optional<std::string> created_by = std::nullopt;
  std::string from_document = "";
  bool operator==(const SupplierRuleFields&) const = default;
};

class SupplierRule {
 public:
  // Throws RuleError with the first check that fails; holds every value unchanged.
  explicit SupplierRule(SupplierRuleFields fields);
  const SupplierRuleFields& fields() const { return fields_; }
  Json to_json() const;
  // Throws RuleError; InvalidValue when the stored rule is no JSON object.
  static SupplierRule from_json(const Json& data);
  bool operator==(const SupplierRule&) const = default;

 private:
  SupplierRuleFields fields_;
};

namespace suppliers {

inline constexpr std::string_view SUPPLIER_RULE = "supplier_rule";
inline constexpr std::string_view ACCEPTED = "accepted";
inline constexpr std::string_view CHANGED = "changed";
inline constexpr std::array<std::string_view, 4> FIELDS = {"head", "tax_code", "payment_account", "publish_type"};

struct RuleSuggestion {
  std::string supplier_id;
  std::string rule_id;
  std::string head;
  std::optional<std::string> tax_code;
  std::optional<std::string> payment_account;
  std::string publish_type;
  std::optional<std::string> vendor;
  std::string why;
  std::string source = std::string(SUPPLIER_RULE);
  Json to_json() const;
  bool operator==(const RuleSuggestion&) const = default;
};

struct DocumentCoding {
  std::string head;
  std::optional<std::string> tax_code;
  std::optional<std::string> payment_account;
  std::optional<std::string> publish_type;
  std::optional<std::string> vendor;
};

struct Decision {
  std::string rule_id;
  std::string supplier_id;
  std::string document;
  std::string outcome;
  std::vector<std::string> changed;
  std::string at;
  std::optional<std::string> by;
  Json to_json() const;
  // Throws NotFound for a missing required member, InvalidValue for no object.
  static Decision from_json(const Json& data);
  bool operator==(const Decision&) const = default;
};

struct Tally {
  int accepted = 0;
  int changed = 0;
  std::string first;
  std::string last;
  bool operator==(const Tally&) const = default;
};

RuleSuggestion suggest(std::string_view supplier_id, std::string_view supplier_name, std::string_view basis,
                       const SupplierRule& rule);
std::pair<std::string, std::vector<std::string>> outcome(const RuleSuggestion& suggestion, const DocumentCoding& coding);
// Per rule id, in order of each id's first decision.
std::vector<std::pair<std::string, Tally>> tally(const std::vector<Decision>& decisions);

}  // namespace suppliers
}  // namespace cw::categorise
