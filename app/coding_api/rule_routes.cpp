// The rules routes: a client's ordered rules, read and replaced whole. Every
// account is checked against the client's chart and stored as the chart prints it.
#include <algorithm>

#include "app/coding_api/bodies.h"
#include "app/coding_api/frame.h"
#include "app/service/shape.h"
#include "engine/core/hashing.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

constexpr std::string_view RULES_PATH = "/api/clients/([^/]+)/rules";
constexpr std::string_view NOT_IN_CHART = "A rule's account is not in this client's chart.";
constexpr std::string_view SEVERAL_IN_CHART = "A rule's account matches several in the chart.";
constexpr std::string_view NOT_THEIR_CODE = "A rule's tax code is not one of this client's tax codes.";
// Four random bytes make a rule id.
constexpr std::size_t ID_BYTES = 4;

// Rules go out in the order of the vector, because that order is part of what the client replaces
// and reads back.
Json rules_json(const std::vector<cat::Rule>& rules) {
  Json list = Json::array();
  for (const cat::Rule& rule : rules) list.push_back(rule.to_json());
  return Json{{"rules", list}};
}

std::optional<std::string> text_or_none(const Json& value) {
  return value.is_null() ? std::nullopt : std::optional<std::string>(value.get<std::string>());
}

std::optional<Decimal> amount_or_none(const Json& value) {
  return value.is_null() ? std::nullopt : Decimal::parse_number(value.get<std::string>());
}

// Turns one sent rule into a stored one: the account is settled first, then the tax code, and the
// Rule constructor checks the rest. The first failure throws and no partial rule comes back.
cat::Rule checked_rule(const Json& sent, const std::optional<cat::Chart>& chart, const clients::ClientSettings& settings) {
  std::string account = sent["account"].get<std::string>();
  // A client without a chart has nothing to resolve against, so the account is then kept exactly
  // as sent.
  if (chart) {
    const cat::Resolution found = chart->resolve(account);
    if (found.none()) throw ApiError(400, NOT_IN_CHART);
    if (found.several()) throw ApiError(400, SEVERAL_IN_CHART);
    // Past the two refusals one account is left. Its head replaces the sent text, so two spellings
    // that resolve to the same account are stored alike.
    account = found.accounts.front().head();
  }
  std::optional<std::string> tax_code = text_or_none(sent["tax_code"]);
  // An empty tax code counts as none. Without this step "" would go on to the lookup below and be
  // refused unless the client held an empty code.
  if (tax_code && tax_code->empty()) tax_code = std::nullopt;
  // Codes are compared exactly, and a client with no tax codes has every non-empty code refused.
  if (tax_code && std::none_of(settings.tax_codes.begin(), settings.tax_codes.end(),
                               [&](const auto& code) { return code.first == *tax_code; }))
    throw ApiError(400, NOT_THEIR_CODE);
  const std::optional<std::string> direction = text_or_none(sent["direction"]);
  try {
    // A null id means a new rule and gets a fresh random one, while a sent id is kept so that an
    // edited rule stays the same rule.
    return cat::Rule(cat::RuleFields{
        .id = sent["id"].is_null() ? "r_" + random_hex(ID_BYTES) : sent["id"].get<std::string>(),
        .pattern = sent["pattern"].get<std::string>(),
        .match = sent["match"].get<std::string>(),
        .account = std::move(account),
        .direction = direction ? cat::direction_from_name(*direction) : std::nullopt,
        .min_amount = amount_or_none(sent["min_amount"]),
        .max_amount = amount_or_none(sent["max_amount"]),
        .tax_code = std::move(tax_code)});
  } catch (const cat::RuleError& error) {
    throw refuse(error);
  }
}

}  // namespace

void add_rule_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"GET"}, RULES_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    (void)profile_of(*api, who, context.params[0]);
    json_reply(context, 200, rules_json(api->clients.rules(who.tenant(), context.params[0])));
  });

  router.add({"PUT"}, RULES_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const Json body = read_shaped(context, rules_body());
    const clients::ClientProfile profile = profile_of(*api, who, context.params[0]);
    const std::optional<cat::Chart> chart = api->clients.chart(who.tenant(), profile.id);
    std::vector<cat::Rule> rules;
    // Every rule is checked before anything is saved, so one refused rule leaves the client's
    // stored list as it was.
    for (const Json& sent : body["rules"]) rules.push_back(checked_rule(sent, chart, profile.settings));
    api->clients.save_rules(who.tenant(), profile.id, rules);
    // The answer is built from the checked rules, not from the body, so the caller learns the ids
    // just made and the accounts as they were stored.
    json_reply(context, 200, rules_json(rules));
  });
}

}  // namespace cw::coding_api
