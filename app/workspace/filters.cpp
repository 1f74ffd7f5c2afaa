// Each user's saved practice-grid filters: one file per firm, each user's list
// under their id, a save replacing only the caller's list.
#include <httplib.h>

#include <mutex>

#include "app/service/service_core.h"
#include "app/workspace/api.h"
#include "app/workspace/files.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"

namespace cw::workspace {

Shape saved_filter_shape() {
  // Each member of the query has a fallback and none is marked required, unlike the name and the
  // query itself below.
  const Shape query = object_shape({
      Field{.name = "status", .shape = choice_shape({"all", "blocked", "ready", "locked"}), .fallback = "all"},
      Field{.name = "assignee", .shape = text_shape({.max_chars = 64}), .fallback = nullptr, .nullable = true},
      Field{.name = "text", .shape = text_shape({.max_chars = 80}), .fallback = ""},
  });
  return object_shape({
      Field{.name = "name", .shape = text_shape({.min_chars = 1, .max_chars = 60}), .required = true},
      Field{.name = "query", .shape = query, .required = true},
  });
}

Shape filters_body_shape() {
  return object_shape({Field{.name = "filters", .shape = list_shape(saved_filter_shape(), MAX_FILTERS), .required = true}});
}

std::filesystem::path filters_path(const Workspace& workspace, std::string_view tenant) {
  return workspace.tenant_dir(tenant) / FILTERS;
}

void add_filter_routes(Router& router, const AuthProvider& auth, Workspace& workspace) {
  router.add({"GET"}, "/api/workspace/filters", [&auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    // Read without the workspace lock, since nothing is written back. A missing or unreadable
    // file, or an entry that isn't a list, is answered with an empty list rather than an error.
    const std::optional<Json> stored = read_json(filters_path(workspace, who.tenant()));
    Json filters = Json::array();
    if (stored && stored->is_object()) {
      const auto mine = stored->find(who.id);
      if (mine != stored->end() && mine->is_array()) filters = *mine;
    }
    json_reply(context, 200, Json{{"filters", filters}});
  });
  router.add({"PUT"}, "/api/workspace/filters", [&auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    // The body is read and checked before the lock is taken, so a slow or refused request holds up
    // no other writer.
    const Json body = read_shaped(context, filters_body_shape());
    Json saved;
    {
      // The file holds the whole firm's filters, so reading, changing and saving must be one step:
      // two users saving at once would otherwise lose one list.
      std::lock_guard hold(workspace.lock());
      const std::filesystem::path path = filters_path(workspace, who.tenant());
      // A file that cannot be read is kept: starting afresh would drop every
      // other user's filters of the firm.
      refuse_damaged(path);
      // Only a missing file should reach the empty object, because refuse_damaged() has already
      // thrown for one that is present but not an object.
      Json all = read_json(path).value_or(Json::object());
      all[who.id] = body["filters"];
      workspace.save_filters(who.tenant(), all);
      saved = all[who.id];
    }
    json_reply(context, 200, Json{{"filters", saved}});
  });
}

}  // namespace cw::workspace
