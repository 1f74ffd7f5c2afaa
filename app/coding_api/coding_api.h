#pragma once
// The coding API: the routes under /api/clients for clients, their profile file,
// charts and rules, mounted into the service once, after the history kept before
// clients existed has been moved into a client of its own.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/clients/store.h"
#include "app/quickbooks_api/quickbooks_api.h"
#include "app/service/router.h"
#include "app/service/service_core.h"
#include "app/store/run_meta.h"
#include "app/store/run_store.h"

namespace cw::coding_api {

// Moves "coding_history.json" of the data folder into a new client on the
// desktop, then removes it; in any other mode only reports that it is there.
// Never stops the service: a store failure removes the client it made, keeps the
// file for the next start and logs the error's type.
void migrate_legacy_history(const std::filesystem::path& data_dir, clients::ClientStore& clients,
                            std::string_view mode);

// The client id the run's "client" side file names, or none.
std::optional<std::string> run_client(RunStore& runs, const RunMeta& meta);

// Runs the migration, then registers the coding routes on the router in order.
// In desktop mode the chart and history imports from QuickBooks Desktop are
// mounted too, connecting through `qb_transport` (the request processor when empty).
void mount(Router& router, const ServiceCore& core, quickbooks_api::TransportFactory qb_transport = {});

}  // namespace cw::coding_api
