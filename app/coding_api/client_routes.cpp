// The client routes: list, create, import, read, change, delete and export.
#include <httplib.h>

#include "app/coding_api/bodies.h"
#include "app/coding_api/frame.h"
#include "app/coding_api/uploads.h"
#include "app/service/shape.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"

namespace cw::coding_api {
namespace {

constexpr std::string_view CLIENT_PATH = "/api/clients/([^/]+)";
constexpr std::string_view NOT_A_PROFILE = "That file is not a Sheafwright client profile.";
constexpr std::string_view BAD_NAME = "A client needs a name of 1 to 120 characters.";
constexpr std::string_view BANK_NOT_IN_CHART = "A bank account chosen is not in this client's chart.";
constexpr std::string_view NOT_A_BANK = "A statement posts into a bank or credit card account.";
constexpr std::string_view FOLDER_LEFT =
    "The client was removed, but the disk that holds the data folder did not let its folder go, so the folder is "
    "left on the disk. Check the disk: the folder goes when the client is deleted again or when the service starts "
    "again.";

// Each way the bytes can fail, whether a byte-order mark, bad UTF-8, bad JSON or a top level that
// is no object, gives the same 400. What the object holds is left to import_profile.
Json profile_document(const std::string& bytes) {
  // A byte-order mark is no part of a profile file this service writes.
  if (bytes.starts_with("\xEF\xBB\xBF") || !is_valid_utf8(bytes)) throw ApiError(400, NOT_A_PROFILE);
  Json data;
  try {
    data = parse_json(bytes);
  } catch (const InvalidValue&) {
    throw ApiError(400, NOT_A_PROFILE);
  }
  if (!data.is_object()) throw ApiError(400, NOT_A_PROFILE);
  return data;
}

// The changes of one PUT applied to the profile read under the store's lock.
void apply_update(const CodingApi& api, const std::string& tenant, const Json& body, clients::ClientProfile& profile) {
  if (!body["name"].is_null()) {
    // The shape counts characters before trimming, so a name of three spaces passes it and is
    // refused here.
    const std::string trimmed(strip(body["name"].get<std::string>()));
    if (trimmed.empty()) throw ApiError(400, BAD_NAME);
    profile.name = trimmed;
  }
  if (body["settings"].is_null()) return;
  clients::ClientSettings settings;
  // Parsed into a local, so the profile's own settings stay in place until the bank accounts have
  // been checked too. A throw after the name was set does no harm: update_profile then saves
  // nothing, and the old name stands.
  try {
    settings = clients::ClientSettings::from_json(body["settings"]);
  } catch (const clients::ClientError& error) {
    throw refuse(error);
  }
  const std::optional<categorise::Chart> chart = api.clients.chart(tenant, profile.id);
  // Each chosen head must be an account of the chart and of a bank kind. A client without a chart
  // therefore cannot have bank accounts set, while an empty map passes with or without one.
  for (const auto& [key, head] : settings.bank_accounts) {
    const std::optional<categorise::ChartAccount> account = chart ? chart->account(head) : std::nullopt;
    if (!account) throw ApiError(400, BANK_NOT_IN_CHART);
    if (!account->is_bank()) throw ApiError(400, NOT_A_BANK);
  }
  profile.settings = std::move(settings);
}

}  // namespace

void add_client_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  // list_clients throws when the disk fails to read some clients. That is not caught here, so a
  // shortened list is not sent as if it were complete.
  router.add({"GET"}, "/api/clients", [api](RequestContext& context) {
    const std::string tenant = who_of(*api, context).tenant();
    Json answer = Json::array();
    for (const clients::ClientProfile& profile : api->clients.list_clients(tenant))
      answer.push_back(counts(*api, tenant, profile));
    json_reply(context, 200, answer);
  });

  router.add({"POST"}, "/api/clients", [api](RequestContext& context) {
    const std::string tenant = who_of(*api, context).tenant();
    const Json body = read_shaped(context, new_client());
    std::optional<std::string> province;
    if (!body["province"].is_null()) province = body["province"].get<std::string>();
    clients::ClientProfile profile;
    // Only the store's ClientErrors, such as a refused name, are turned into an answer here; disk
    // failures pass through as they are.
    try {
      profile = api->clients.create(tenant, body["name"].get<std::string>(), province);
    } catch (const clients::ClientError& error) {
      throw refuse(error);
    }
    log_event(spdlog::level::info, CODING_LOGGER, "client_created");
    json_reply(context, 200, counts(*api, tenant, profile));
  });

  // CLIENT_PATH's pattern would match "import" as an id too, but it is registered for GET, PUT and
  // DELETE, so this POST does not meet it.
  router.add({"POST"}, "/api/clients/import", [api](RequestContext& context) {
    const std::string tenant = who_of(*api, context).tenant();
    const Upload upload = read_upload(read_upload_form(context));
    const Json data = profile_document(upload.data);
    clients::ClientProfile profile;
    try {
      profile = api->clients.import_profile(tenant, data);
    } catch (const clients::ClientError& error) {
      throw refuse(error);
    }
    json_reply(context, 200, counts(*api, tenant, profile));
  });

  router.add({"GET"}, CLIENT_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    json_reply(context, 200, counts(*api, who.tenant(), profile_of(*api, who, context.params[0])));
  });

  // Has no profile_of check of its own: update_profile reads the client under the store's lock,
  // and its ClientError for a missing one is answered below. A check made earlier could be out of
  // date by the time of the write.
  router.add({"PUT"}, CLIENT_PATH, [api](RequestContext& context) {
    const std::string tenant = who_of(*api, context).tenant();
    const Json body = read_shaped(context, client_update());
    clients::ClientProfile saved;
    try {
      // Runs synchronously inside update_profile, so capturing the body and tenant by reference is
      // sound. Reading, checking and saving share one lock, so of two overlapping updates the
      // second starts from the first one's result.
      saved = api->clients.update_profile(tenant, context.params[0], [&](clients::ClientProfile& profile) {
        apply_update(*api, tenant, body, profile);
      });
    } catch (const clients::ClientError& error) {
      throw refuse(error);
    }
    json_reply(context, 200, counts(*api, tenant, saved));
  });

  router.add({"DELETE"}, CLIENT_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const std::string& client_id = context.params[0];
    const std::string tenant = who.tenant();
    // What an earlier delete left is removed by deleting again: the client is gone already.
    if (!api->clients.left_over(tenant, client_id)) (void)profile_of(*api, who, client_id);
    // If this throws, the client is still whole and its cache entry stays with it.
    const clients::Deleted deleted = api->clients.delete_client(tenant, client_id);
    // Gone meanwhile: answered as any client that is not there.
    if (deleted == clients::Deleted::none) (void)profile_of(*api, who, client_id);
    {
      // Drops the entry for a client that is gone, and does so before the 507 below, since with
      // folder_left the client is gone as well. Erasing a key that is not cached does nothing.
      const std::lock_guard hold(api->cache_lock);
      api->cache.erase({tenant, client_id});
    }
    // An error status although the client was removed: a repeated DELETE finds left_over true,
    // skips the profile check and tries the folder again.
    if (deleted == clients::Deleted::folder_left) throw ApiError(507, FOLDER_LEFT);
    context.response.status = 204;
  });

  router.add({"GET"}, "/api/clients/([^/]+)/export", [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    (void)profile_of(*api, who, context.params[0]);
    const Json document = api->clients.export_profile(who.tenant(), context.params[0]);
    context.response.status = 200;
    context.response.set_content(dumps(document), "application/json");
    // The file name is fixed, so a client's name with quotes or non-ASCII letters cannot break the
    // header.
    context.response.set_header("Content-Disposition", "attachment; filename=\"client_profile.json\"");
  });
}

}  // namespace cw::coding_api
