#pragma once
// What every coding route shares: the stores, the suggestion cache and its lock,
// the codes lock, and the helpers that turn the caller, a client id or a run id
// into a checked record or a refusal.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "app/clients/store.h"
#include "app/service/auth.h"
#include "app/service/http_error.h"
#include "app/service/router.h"
#include "app/service/service_core.h"
#include "engine/categorise/ordered_counts.h"
#include "engine/categorise/seed.h"
#include "engine/categorise/suggest.h"
#include "engine/core/json.h"

namespace cw::coding_api {

using Revision = std::array<std::int64_t, 4>;

struct CachedSuggester {
  Revision revision;
  std::shared_ptr<const categorise::Suggester> suggester;
};

struct CodingApi {
  CodingApi(RunStore& runs, clients::ClientStore& clients, const AuthProvider& auth)
      : runs(runs), clients(clients), auth(auth) {}

  RunStore& runs;
  clients::ClientStore& clients;
  const AuthProvider& auth;
  // (tenant, client id) to the suggester built at that revision; only under cache_lock.
  std::map<std::pair<std::string, std::string>, CachedSuggester> cache;
  // Held for one map operation, never with another lock.
  std::mutex cache_lock;
  // The outermost lock of every change of a run's codes or client.
  std::mutex codes_lock;
};

// The caller of the request.
Principal who_of(const CodingApi& api, const RequestContext& context);

// A store's or reader's sentence as an answer: 404 when it says that something
// does not exist or is not known, 400 otherwise; decided by the sentence alone.
ApiError refuse(const std::exception& error);
// An uploaded file that could not be read (a workbook whose sheet cannot be read, text
// that is no table): a refusal of that file, never an answer about the client's own files.
ApiError refuse_file(const std::exception& error);

// The caller's client, or 404 "That client does not exist." / "That firm is not known.".
clients::ClientProfile profile_of(const CodingApi& api, const Principal& who, const std::string& client_id);

// The caller's run in any status, or 404.
RunMeta owned(const CodingApi& api, const Principal& who, const std::string& run_id);

// The caller's finished run and its stored result; 404 for no such run, 409 while
// it is not done or has no result.
std::pair<RunMeta, Json> done(const CodingApi& api, const Principal& who, const std::string& run_id);

// The client the run belongs to; 409 NO_CLIENT when none is chosen or it cannot be read.
clients::ClientProfile client_of_run(const CodingApi& api, const Principal& who, const RunMeta& meta);

// The client answer: the stored profile, history counts, chart, rules and imports.
Json counts(const CodingApi& api, const std::string& tenant, const clients::ClientProfile& profile);

void add_client_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_chart_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_rule_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_seed_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_run_client_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_codes_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_suggestion_routes(Router& router, const std::shared_ptr<CodingApi>& api);
void add_gst_routes(Router& router, const std::shared_ptr<CodingApi>& api);

// The found confirmations with every tax code the client lacks dropped (the row
// kept), each counted under "tax_code_not_the_clients".
std::vector<categorise::Confirmation> own_tax_codes(const clients::ClientProfile& profile,
                                                    const std::vector<categorise::Confirmation>& found,
                                                    categorise::OrderedMap<int>& skipped);
// Records the confirmations as one new import of the client; its id.
std::string record_seed(CodingApi& api, const Principal& who, const std::string& client_id,
                        const std::vector<categorise::Confirmation>& found);
// {"import_id", "rows", "sheets", "skipped"}.
Json seed_answer(const std::string& import_id, const categorise::SeedResult& result);

// The client's suggester at its current store revision: the cached one while the
// revision stands, else a new one, built outside the cache lock.
std::shared_ptr<const categorise::Suggester> suggester(CodingApi& api, const std::string& tenant,
                                                       const std::string& client_id);

}  // namespace cw::coding_api
