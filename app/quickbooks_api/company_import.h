#pragma once
// A client's chart and last year's history read straight from the company file
// open in QuickBooks Desktop: the two coding routes that only read from it. The
// coding module mounts them with its client store and its seed recorder; every
// connection is closed before the client's data is written.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/clients/store.h"
#include "app/quickbooks_api/quickbooks_api.h"
#include "app/service/auth.h"
#include "engine/categorise/chart.h"
#include "engine/categorise/seed.h"
#include "engine/core/json.h"

namespace cw::quickbooks_api {

// The longest period one report may cover, in days.
inline constexpr int MAX_SEED_DAYS = 800;

// The coding module's recording of one seeding import for a client: its own tax
// codes checked, the import recorded, and the seed answer made from the report's
// result ("sheets" 1). Refuses as an ApiError.
using SeedRecorder =
    std::function<Json(const Principal& who, const std::string& client_id, const categorise::SeedResult& report)>;

struct CompanyImport {
  clients::ClientStore& clients;
  TransportFactory connect;
  SeedRecorder record_seed;
};

// {"source": ..., "accounts": [{name, number, qb_type, kind, head, is_bank, bank_kind}]};
// {"source": null, "accounts": []} for no chart.
Json chart_json(const std::optional<categorise::Chart>& chart);

// A transport in session on the open file, which must be `company_file` (slashes,
// surrounding blanks and case aside); else 503 or 409, closed first.
std::unique_ptr<quickbooks::Transport> open_company(const TransportFactory& connect, const std::string& company_file);

// The bodies, shape-checked like the QuickBooks routes' (400 before anything is read).
Json chart_from_quickbooks(const CompanyImport& import, const Principal& who, const std::string& client_id,
                           const std::string& body);
Json seed_from_quickbooks(const CompanyImport& import, const Principal& who, const std::string& client_id,
                          const std::string& body);

// The company file a client's statements were last posted to or its chart read
// from, kept in the client's folder so the desktop offers it after a restart.
inline constexpr const char* COMPANY_FILE_RECORD = "quickbooks.json";

// {"company_file": text or null, "company_name": text or null}; 404 for an unknown client.
Json remembered_company_file(const CompanyImport& import, const Principal& who, const std::string& client_id);
// Keeps the body's company file (3 to 400 characters, surrounding blanks taken off)
// and the optional name of its company, the one the person agreed to post to.
Json remember_company_file(const CompanyImport& import, const Principal& who, const std::string& client_id,
                           const std::string& body);

// POST /api/clients/{client_id}/chart/quickbooks and .../seed/quickbooks; GET and
// PUT /api/clients/{client_id}/quickbooks, the company file remembered.
void add_company_import_routes(Router& router, const AuthProvider& auth, std::shared_ptr<const CompanyImport> import);

}  // namespace cw::quickbooks_api
