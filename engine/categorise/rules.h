#pragma once
// The client's own rules, the strongest suggestion layer: "contains SHELL" or
// "starts with CITY OF", optionally limited to one side and an inclusive amount
// range; the first rule that matches wins.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/categorise/base.h"
#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw::categorise {

// A rule that cannot be kept, with one sentence a person can act on.
class RuleError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "RuleError"; }
};

enum class MatchKind { kContains, kStartsWith };
inline constexpr std::array<std::string_view, 2> MATCHES = {"contains", "starts_with"};
std::string_view match_name(MatchKind kind);

struct RuleFields {
  std::string id;
  std::string pattern;
  std::string match;
  std::string account;
  std::optional<Direction> direction = std::nullopt;
  std::optional<Decimal> min_amount = std::nullopt;
  std::optional<Decimal> max_amount = std::nullopt;
  std::optional<std::string> tax_code = std::nullopt;
};

class Rule {
 public:
  // Throws RuleError with the first check that fails.
  explicit Rule(RuleFields fields);

  const std::string& id() const { return fields_.id; }
  const std::string& pattern() const { return fields_.pattern; }
  MatchKind match() const { return match_; }
  const std::string& account() const { return fields_.account; }
  const std::optional<Direction>& direction() const { return fields_.direction; }
  const std::optional<Decimal>& min_amount() const { return fields_.min_amount; }
  const std::optional<Decimal>& max_amount() const { return fields_.max_amount; }
  const std::optional<std::string>& tax_code() const { return fields_.tax_code; }

  bool matches(std::string_view description, std::optional<Direction> direction, const Decimal& amount) const;
  std::string describe() const;
  Json to_json() const;
  // Throws NotFound without "id" (before anything else), RuleError otherwise.
  static Rule from_json(const Json& data);

  bool operator==(const Rule& other) const;

 private:
  RuleFields fields_;
  MatchKind match_ = MatchKind::kContains;
};

class RuleBook {
 public:
  RuleBook() = default;
  explicit RuleBook(std::vector<Rule> rules) : rules_(std::move(rules)) {}
  const std::vector<Rule>& rules() const { return rules_; }
  std::optional<Suggestion> suggest(std::string_view description, std::optional<Direction> direction,
                                    const Decimal& amount) const;

 private:
  std::vector<Rule> rules_;
};

// Upper-cased, runs of white space one space, ends trimmed.
std::string rule_text(std::string_view text);

}  // namespace cw::categorise
