#pragma once
// The workspace's routes under "/api/workspace" and the bodies they take.
#include <filesystem>
#include <string_view>

#include "app/service/auth.h"
#include "app/service/router.h"
#include "app/service/shape.h"

namespace cw::workspace {

class Workspace;

// One saved grid filter: a name and its query, every default filled in.
Shape saved_filter_shape();
// The whole list of a user's saved filters.
Shape filters_body_shape();

// The firm's saved-filters file.
std::filesystem::path filters_path(const Workspace& workspace, std::string_view tenant);
// GET and PUT "/api/workspace/filters".
void add_filter_routes(Router& router, const AuthProvider& auth, Workspace& workspace);

}  // namespace cw::workspace
