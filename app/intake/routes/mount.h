#pragma once
// The inbox routes under /api/intake: upload, list, one item, a person's route
// choice, retry and delete.
#include <filesystem>

#include "app/clients/store.h"
#include "app/intake/seams.h"
#include "app/service/auth.h"
#include "app/service/router.h"

namespace cw::intake {

// Registers the six routes in their order. `hooks` is none on the desktop, and then no
// hook is called; `auth` names the caller and uploads are staged in `data_dir`.
void mount(Router& app, const Intake& intake, const clients::ClientStore& clients, Hooks* hooks,
           const AuthProvider& auth, const std::filesystem::path& data_dir);

}  // namespace cw::intake
