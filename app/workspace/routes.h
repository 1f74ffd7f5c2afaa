#pragma once
// The workspace's routes under "/api/workspace" and the bodies they take.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/service/auth.h"
#include "app/service/router.h"
#include "app/service/shape.h"

namespace cw::workspace {

class Workspace;
class Mounted;

// A reason a person typed: at most 500 characters as sent; `checked_reason`
// then trims it and wants 3 left.
Shape reason_shape();
Shape month_body_shape();
Shape reopen_body_shape();
Shape expected_body_shape();
Shape accounts_body_shape();
Shape set_aside_body_shape();
// The reason of a checked body trimmed; InvalidRequest when too short.
std::string body_reason(const Json& body);

// One saved grid filter: a name and its query, every default filled in.
Shape saved_filter_shape();
// The whole list of a user's saved filters.
Shape filters_body_shape();

// The firm's saved-filters file.
std::filesystem::path filters_path(const Workspace& workspace, std::string_view tenant);
// The firm's members as the grid and the client-month show them; null without hooks.
Json members_json(const Mounted& mounted, const Principal& who);
// GET "/api/workspace": the practice grid.
void add_grid_route(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                    Workspace& workspace);
// GET one client-month's detail.
void add_detail_route(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                      Workspace& workspace);
// PUT a month's assignee and due date; POST its lock and its reopening.
void add_month_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                      Workspace& workspace);
// GET and PUT a client's expected-account list.
void add_account_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                        Workspace& workspace);
// POST and DELETE a record's set-aside.
void add_set_aside_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                          Workspace& workspace);
// GET and PUT "/api/workspace/filters".
void add_filter_routes(Router& router, const AuthProvider& auth, Workspace& workspace);

}  // namespace cw::workspace
