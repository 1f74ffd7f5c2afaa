#pragma once
// The routes of a person's matching decisions and, on the desktop, the client search.
#include "app/binderquill/binderquill.h"
#include "app/service/auth.h"
#include "app/service/router.h"
#include "app/service/settings.h"

namespace cw::binderquill {

// The settings, confirm, undo and set-aside routes under
// /api/clients/{client_id}/matching; the search route only when `config.mode` is
// "desktop" now.
void add_matching_decision_routes(Router& router, Binderquill& books, const AuthProvider& auth,
                                  const Settings& config);

}  // namespace cw::binderquill
