// The inbox as a person works it: the firm's items with their statuses and duplicate
// flags, one item, a chosen path, a retry and a removal.
#include <httplib.h>

#include <algorithm>

#include "app/intake/pairing.h"
#include "app/intake/recovery.h"
#include "app/intake/route_choice.h"
#include "app/intake/routes/internal/inbox.h"
#include "app/intake/status.h"
#include "app/intake/store.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"

namespace cw::intake {
namespace {

constexpr std::string_view NOT_RETRYABLE =
    "Only a file the scanner could not check, or whose reading was interrupted, can be tried again.";
constexpr std::string_view NOT_REMOVED = "The file could not be removed completely. Try again.";

std::vector<IntakeItem> firm_items(const Inbox& inbox, const Principal& who) {
  return inbox.hooks != nullptr ? inbox.hooks->listed(who) : inbox.intake.store->items(who.tenant());
}

// Through the edition's hooks, which may add members to each view.
void enrich(const Inbox& inbox, const Principal& who, Json& views) {
  if (inbox.hooks == nullptr) return;
  std::vector<Json> list(views.begin(), views.end());
  inbox.hooks->enrich(who, list);
  views = Json::array();
  for (Json& view : list) views.push_back(std::move(view));
}

// Keeps the views for which `keep` holds, in order.
template <typename Keep>
void keep_views(Json& views, Keep keep) {
  Json kept = Json::array();
  for (Json& view : views)
    if (keep(view)) kept.push_back(std::move(view));
  views = std::move(kept);
}

Json member_or_null(const Json& view, const char* key) {
  const auto found = view.find(key);
  return found == view.end() ? Json(nullptr) : *found;
}

Json statuses() {
  Json names = Json::array();
  for (std::string_view name : STATUSES) names.push_back(name);
  return names;
}

}  // namespace

void list_items(const Inbox& inbox, RequestContext& context) {
  static const Regex client_rule("(?s).{0,19}");
  static const Regex status_rule("(?s).{0,12}");
  static const Regex channel_rule("(?s).{0,8}");
  static const Regex arrival_rule("(?s).{0,23}");
  static const Regex assignee_rule("(?s).{0,40}");
  const auto client = query_param(context, "client", client_rule);
  const auto status = query_param(context, "status", status_rule);
  const auto channel = query_param(context, "channel", channel_rule);
  const auto arrival = query_param(context, "arrival", arrival_rule);
  const auto assignee = query_param(context, "assignee", assignee_rule);
  const Principal who = inbox.who(context);

  Json views = Json::array();
  // The items of one run share its reads.
  RunReads reads;
  for (const IntakeItem& item : firm_items(inbox, who))
    views.push_back(describe(inbox.intake, item, who.id, true, &reads));
  // Across the whole inbox of the firm, before any filter.
  pair_results(views);
  keep_views(views, [&](const Json& view) {
    const Json client_id = member_or_null(view, "client_id");
    if (client && (*client == "none" ? !client_id.is_null() : client_id != *client)) return false;
    if (channel && member_or_null(view, "channel") != *channel) return false;
    if (arrival && member_or_null(view, "arrival_id") != *arrival) return false;
    return true;
  });
  enrich(inbox, who, views);
  if (status) keep_views(views, [&](const Json& view) { return member_or_null(view, "status") == *status; });
  if (assignee)
    keep_views(views, [&](const Json& view) {
      const Json assigned = member_or_null(view, "assignee");
      return *assignee == "none" ? assigned.is_null() : assigned == *assignee;
    });
  json_reply(context, 200, Json{{"items", std::move(views)}, {"statuses", statuses()}});
}

void get_item(const Inbox& inbox, RequestContext& context) {
  const Principal who = inbox.who(context);
  const IntakeItem item = inbox.item_of(who, context.params[0]);
  // Pairing only pairs items of one client, so the client's items give the same flags.
  Json views = Json::array();
  RunReads reads;
  for (const IntakeItem& other : firm_items(inbox, who))
    if (other.client_id == item.client_id) views.push_back(describe(inbox.intake, other, who.id, true, &reads));
  pair_results(views);
  Json own = Json::array();
  for (Json& view : views)
    if (view["item_id"] == item.item_id) {
      own.push_back(std::move(view));
      break;
    }
  // Gone since it was looked up, or left out of the edition's listing.
  if (own.empty()) throw ApiError(404, ITEM_GONE);
  enrich(inbox, who, own);
  json_reply(context, 200, own.front());
}

void route_item(const Inbox& inbox, RequestContext& context) {
  // The body is judged before the item: a bad body is refused even for a missing item.
  Json parsed;
  try {
    parsed = parse_json(read_body(context));
  } catch (const HttpError&) {
    throw;
  } catch (const std::exception&) {
    throw InvalidRequest();
  }
  const RouteBody body = read_route_body(parsed);
  const Principal who = inbox.who(context);
  const IntakeItem item = inbox.item_of(who, context.params[0]);
  const Route route = body.route == route_name(Route::statement) ? Route::statement : Route::document;
  const IntakeItem chosen = choose_route(inbox.intake, item, route, body.kind, who.id, who.id, body.currency);
  log_event(spdlog::level::info, std::string(INTAKE_LOGGER), "intake_rerouted",
            {{"item", LogId(chosen.item_id)}, {"route", LogId(body.route)}, {"attempts", chosen.attempts.size()}});
  json_reply(context, 200, describe(inbox.intake, chosen, who.id));
}

void retry_item(const Inbox& inbox, RequestContext& context) {
  const Principal who = inbox.who(context);
  const IntakeItem item = inbox.item_of(who, context.params[0]);
  // Judged and cleared under the store's lock, so of two retries only the first moves it.
  const auto moved = inbox.intake.store->transition(item.tenant, item.item_id, {State::refused}, State::received,
                                                    [](IntakeItem& current) {
                                                      if (!current.refusal || !is_retryable(*current.refusal))
                                                        return false;
                                                      current.refusal = std::nullopt;
                                                      return true;
                                                    });
  if (!moved) throw ApiError(409, NOT_RETRYABLE);
  inbox.intake.submit(moved->tenant, moved->arrival_id);
  const auto now = inbox.intake.store->get(moved->tenant, moved->item_id);
  json_reply(context, 200, describe(inbox.intake, now ? *now : *moved, who.id));
}

void delete_item(const Inbox& inbox, RequestContext& context) {
  const Principal who = inbox.who(context);
  const IntakeItem item = inbox.item_of(who, context.params[0]);
  if (!inbox.intake.store->remove(item.item_id)) throw ApiError(500, NOT_REMOVED);
  if (inbox.hooks != nullptr) inbox.hooks->deleted(item);
  log_event(spdlog::level::info, std::string(INTAKE_LOGGER), "intake_deleted", {{"item", LogId(item.item_id)}});
  context.response.status = 204;
}

}  // namespace cw::intake
