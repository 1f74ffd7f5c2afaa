// A client's expected-account list: the suggestions from its chart and its
// statements beside the list a person confirmed, and the confirmation itself.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>

#include "app/clients/profile.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/readiness/records/harvest.h"

namespace cw::workspace {
namespace {

// Both handlers share this path; its one group is the client id they read as context.params[0].
constexpr std::string_view ACCOUNTS_PATH = "/api/workspace/clients/([^/]+)/accounts";
constexpr std::string_view NOT_A_CHART_BANK = "That account is not a bank or card account of the chart.";
constexpr std::string_view KEY_NOT_SEEN = "That statement account has not been seen for this client.";
constexpr std::string_view KEY_TWICE = "A statement account is on the list twice.";

// (head, name) of the chart's bank and card accounts, in chart order; none without a chart.
readiness::ChartBanks chart_banks(const Workspace& workspace, const std::string& tenant, const std::string& client_id) {
  readiness::ChartBanks banks;
  if (const auto chart = workspace.clients.chart(tenant, client_id))
    for (const auto& account : chart->accounts)
      if (account.is_bank()) banks.emplace_back(account.head(), account.name);
  return banks;
}

// An absent value goes out as an explicit null, so each candidate in the GET reply has the same
// four keys.
Json text_or_null(const readiness::Text& text) { return text ? Json(*text) : Json(nullptr); }

Json list_json(const std::vector<readiness::ExpectedAccount>& accounts) {
  Json list = Json::array();
  for (const auto& account : accounts) list.push_back(account.to_json());
  return list;
}

}  // namespace

// The handlers share ownership of `mounted` but hold `auth` and `workspace` by reference, so those
// two must outlive the router that keeps the handlers.
void add_account_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                        Workspace& workspace) {
  router.add({"GET"}, ACCOUNTS_PATH, [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    const std::string tenant = who.tenant();
    // Comes before the reads below, so that the suggestions include statements from runs not yet
    // harvested. A single run that fails is logged and passed over in harvest, so it does not fail
    // this request.
    workspace.harvest_for(who);
    const readiness::ChartBanks banks = chart_banks(workspace, tenant, client_id);
    const clients::ClientProfile profile = workspace.clients.get(tenant, client_id);
    const std::vector<readiness::StatementRecord> records = workspace.statements(tenant, client_id);
    Json candidates = Json::array();
    // Suggestions are worked out afresh from the chart, the bank accounts in the client's settings
    // and the statement records; this handler does not store them.
    for (const auto& candidate : readiness::candidates(banks, profile.settings.bank_accounts, records)) {
      Json entry = Json::object();
      entry["label"] = candidate.label;
      entry["chart_head"] = text_or_null(candidate.chart_head);
      entry["account_key"] = text_or_null(candidate.account_key);
      entry["source"] = to_name(candidate.source);
      candidates.push_back(std::move(entry));
    }
    const auto confirmed = workspace.expected(tenant, client_id);
    // PUT checks account_key against accounts_seen too, so the keys listed here are the ones it
    // takes, as long as the records stay the same.
    Json seen = Json::array();
    for (const auto& [key, account] : readiness::accounts_seen(records))
      seen.push_back(Json{{"account_key", key}, {"label", account.label()}});
    Json reply = Json::object();
    // Null means that no list is stored; a stored list with no accounts goes out as [].
    reply["confirmed"] = confirmed ? list_json(*confirmed) : Json(nullptr);
    reply["candidates"] = std::move(candidates);
    reply["statement_accounts"] = std::move(seen);
    json_reply(context, 200, reply);
  });

  router.add({"PUT"}, ACCOUNTS_PATH, [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    // The loop below indexes fields of a const Json, which needs each key to exist. It relies on
    // this shape to fill an optional field that was left out with null.
    const Json body = read_shaped(context, accounts_body_shape());
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    const std::string tenant = who.tenant();
    // The list is frozen into each month at its lock: a state that does not read is not replaced.
    refuse_unchecked_lock(workspace, who, client_id);
    // Stays empty for a client without a chart, so a chart_head other than null is then refused
    // with 400.
    std::set<std::string> heads;
    for (const auto& [head, name] : chart_banks(workspace, tenant, client_id)) heads.insert(head);
    // The records as stored now: a confirmation does not harvest.
    std::set<std::string> seen;
    for (const auto& [key, account] : readiness::accounts_seen(workspace.statements(tenant, client_id)))
      seen.insert(key);

    std::vector<readiness::ExpectedAccount> made;
    std::set<std::string> named;
    // A refused account throws before anything is saved, so the list is stored whole or not at
    // all.
    for (const Json& account : body["accounts"]) {
      const Json& head = account["chart_head"];
      const Json& key = account["account_key"];
      if (!head.is_null() && !heads.contains(head.get<std::string>())) throw ApiError(400, NOT_A_CHART_BANK);
      if (!key.is_null() && !seen.contains(key.get<std::string>())) throw ApiError(400, KEY_NOT_SEEN);
      // Only keys that are not null must be distinct: two accounts with key "A" are refused at the
      // second insert, while two with a null key both pass. A repeated chart_head is not checked.
      if (!key.is_null() && !named.insert(key.get<std::string>()).second) throw ApiError(400, KEY_TWICE);
      const auto text = [](const Json& value) -> readiness::Text {
        return value.is_null() ? std::nullopt : std::optional(value.get<std::string>());
      };
      // Each confirmation gives its accounts new ids, even those unchanged since the last list, so
      // an id must not be relied on across confirmations.
      made.push_back(readiness::ExpectedAccount{.id = "ea_" + random_hex(6),
                                                .label = std::string(strip(account["label"].get<std::string>())),
                                                .chart_head = text(head),
                                                .account_key = text(key),
                                                .closed_from = text(account["closed_from"])});
    }
    const Json stored = list_json(made);
    {
      // The state is read, changed and saved under one hold. Reading it before taking the lock
      // could overwrite what another holder saved in between.
      std::lock_guard hold(workspace.lock());
      Json state = workspace.state(tenant, client_id);
      // Only these three keys are replaced; the rest of the state is written back as it was read.
      state["expected"] = stored;
      state["expected_by"] = who.id;
      state["expected_at"] = now_text();
      workspace.save_state(tenant, client_id, state);
    }
    // The log gets the number of accounts, not their labels or keys.
    log_event(LogLevel::info, std::string(LOGGER), "expected_confirmed",
              {{"accounts", static_cast<std::int64_t>(made.size())}});
    json_reply(context, 200, Json{{"confirmed", stored}});
  });
}

}  // namespace cw::workspace
