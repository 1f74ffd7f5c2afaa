#pragma once
// What the inbox routes share: the service's caller, the intake, the client store,
// the edition's hooks, and the one lookup of an item every per-item route makes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/clients/store.h"
#include "app/intake/seams.h"
#include "app/service/auth.h"
#include "app/service/router.h"

namespace cw::intake {

inline constexpr std::string_view ITEM_GONE = "That file is no longer in the inbox.";

struct Inbox {
  const Intake& intake;
  const clients::ClientStore& clients;
  Hooks* hooks;
  const AuthProvider& auth;
  std::filesystem::path data_dir;

  Principal who(const RequestContext& context) const { return auth.principal(context.request); }
  // The item when the caller may see it; ApiError 404 ITEM_GONE otherwise.
  IntakeItem visible(const Principal& who, const std::optional<IntakeItem>& item) const;
  // The caller's firm's item by id, through visible.
  IntakeItem item_of(const Principal& who, std::string_view item_id) const;
};

void add_files(const Inbox& inbox, RequestContext& context);
void list_items(const Inbox& inbox, RequestContext& context);
void get_item(const Inbox& inbox, RequestContext& context);
void route_item(const Inbox& inbox, RequestContext& context);
void retry_item(const Inbox& inbox, RequestContext& context);
void delete_item(const Inbox& inbox, RequestContext& context);

}  // namespace cw::intake
