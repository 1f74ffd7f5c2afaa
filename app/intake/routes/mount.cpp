/*
 * Binds the inbox handlers to their paths and settles which items a caller may see. The handlers
 * share one Inbox, and item_of passes what the store finds under the caller's tenant through
 * visible.
 */
#include "app/intake/routes/mount.h"

#include <memory>

#include "app/intake/routes/internal/inbox.h"
#include "app/intake/store.h"
#include "app/service/http_error.h"

namespace cw::intake {

IntakeItem Inbox::visible(const Principal& who, const std::optional<IntakeItem>& item) const {
  // A hidden item and a missing one give the same 404, so the answer does not reveal that the item
  // exists.
  if (!item || (hooks != nullptr && !hooks->visible(who, *item))) throw ApiError(404, ITEM_GONE);
  return *item;
}

IntakeItem Inbox::item_of(const Principal& who, std::string_view item_id) const {
  return visible(who, intake.store->get(who.tenant(), item_id));
}

void mount(Router& app, const Intake& intake, const clients::ClientStore& clients, Hooks* hooks,
           const AuthProvider& auth, const std::filesystem::path& data_dir) {
  // Inbox holds references to intake, clients and auth, so these must outlive the registered
  // handlers; the shared pointer keeps only the Inbox itself alive.
  const auto inbox = std::make_shared<const Inbox>(
      Inbox{.intake = intake, .clients = clients, .hooks = hooks, .auth = auth, .data_dir = data_dir});
  const auto bind = [inbox](void (*route)(const Inbox&, RequestContext&)) {
    return [inbox, route](RequestContext& context) { route(*inbox, context); };
  };
  constexpr std::string_view ITEM_PATH = "/api/intake/([^/]+)";
  app.add({"POST"}, "/api/intake", bind(add_files));
  app.add({"GET"}, "/api/intake", bind(list_items));
  app.add({"GET"}, ITEM_PATH, bind(get_item));
  app.add({"POST"}, "/api/intake/([^/]+)/route", bind(route_item));
  app.add({"POST"}, "/api/intake/([^/]+)/retry", bind(retry_item));
  app.add({"DELETE"}, ITEM_PATH, bind(delete_item));
}

}  // namespace cw::intake
