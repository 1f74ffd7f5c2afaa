// A run's client: which client the run belongs to (or the one remembered for its
// accounts), and the change of client that moves what the run taught.
#include <algorithm>
#include <map>
#include <set>

#include "app/coding_api/bodies.h"
#include "app/coding_api/coding_api.h"
#include "app/coding_api/frame.h"
#include "app/coding_api/learning.h"
#include "app/service/shape.h"
#include "app/service/stored_view.h"
#include "engine/wire/wire_reader.h"

namespace cw::coding_api {
namespace {

namespace cat = categorise;

constexpr std::string_view CLIENT_OF_RUN_PATH = "/api/runs/([^/]+)/client";

Json optional_text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

// Gives the run's content only once its status is done. The stored view is tried first, and the
// full result is loaded and decoded only when there is none.
std::optional<Run> view_of(CodingApi& api, const RunMeta& meta) {
  if (meta.status != STATUS_DONE) return std::nullopt;
  if (std::optional<Run> view = stored_view(api.runs, meta)) return view;
  const std::optional<Json> result = api.runs.result(meta);
  if (!result) return std::nullopt;
  return from_wire(*result);
}

// Answers which client the run has, or else which one its accounts suggest. It is not a pure read:
// for an assigned run it also stores the run's account keys under that client.
Json get_run_client(CodingApi& api, const Principal& who, const std::string& run_id) {
  const RunMeta meta = owned(api, who, run_id);
  std::set<std::string> known;
  for (const clients::ClientProfile& profile : api.clients.list_clients(who.tenant())) known.insert(profile.id);
  std::optional<std::string> assigned = run_client(api.runs, meta);
  // An assignment to a client that is no longer listed is treated as none, which also keeps the
  // later settings lookup from asking for a client that is gone.
  if (assigned && !known.contains(*assigned)) assigned.reset();
  const std::optional<Run> run = view_of(api, meta);
  if (!run)
    return Json{{"client_id", optional_text(assigned)}, {"remembered_client_id", nullptr}, {"accounts", Json::array()}};

  // Account key to its statement: first place, last statement.
  std::vector<std::string> keys;
  // The pointers lead into run->statements, so run must stay alive and unchanged while this map is
  // used.
  std::map<std::string, const Statement*> by_key;
  for (const Statement& statement : run->statements) {
    if (!statement.account_key_id || statement.account_key_id->empty()) continue;
    // For statements with keys A, B, A, keys becomes A, B while by_key holds the third statement
    // for A: the place comes from the first sighting and the details from the last.
    const auto [found, added] = by_key.insert_or_assign(*statement.account_key_id, &statement);
    if (added) keys.push_back(*statement.account_key_id);
  }
  if (assigned) api.clients.remember_accounts(who.tenant(), *assigned, keys);
  std::optional<std::string> remembered_client;
  // A remembered client is only looked for when none is assigned, so the answer never carries
  // both.
  if (!assigned) {
    std::map<std::string, std::string> remembered;
    for (auto& [key, client_id] : api.clients.remembered_accounts(who.tenant())) remembered[key] = client_id;
    // std::string orders UTF-8 bytes as their code points order.
    for (const auto& [key, statement] : by_key) {
      // Keys are tried in sorted order, not statement order, so the same set of accounts gives the
      // same client however the statements are arranged. A key remembered for an unlisted client
      // is passed over and the next one is tried.
      const auto found = remembered.find(key);
      if (found != remembered.end() && known.contains(found->second)) {
        remembered_client = found->second;
        break;
      }
    }
  }
  std::vector<std::pair<std::string, std::string>> mapping;
  // With no assigned client the mapping stays empty, and every account below is then reported with
  // a null "mapped".
  if (assigned) mapping = api.clients.get(who.tenant(), *assigned).settings.bank_accounts;
  Json accounts = Json::array();
  for (const std::string& key : keys) {
    const Statement& statement = *by_key.at(key);
    const auto mapped = std::find_if(mapping.begin(), mapping.end(), [&](const auto& entry) { return entry.first == key; });
    accounts.push_back(Json{{"key", key},
                            {"institution", optional_text(statement.institution)},
                            {"product", optional_text(statement.product)},
                            {"account", optional_text(statement.account_masked)},
                            {"kind", optional_text(statement.document_kind)},
                            {"mapped", mapped == mapping.end() ? Json(nullptr) : Json(mapped->second)}});
  }
  return Json{{"client_id", optional_text(assigned)},
              {"remembered_client_id", optional_text(remembered_client)},
              {"accounts", accounts}};
}

// Moves a run to a client in three steps: the target learns the run's stored codes, the assignment
// is saved, and every other client forgets the run. Ownership of the run and the target client are
// looked up before any of these writes.
void put_run_client(CodingApi& api, const Principal& who, const std::string& run_id, const std::string& client_id) {
  const RunMeta meta = owned(api, who, run_id);
  const clients::ClientProfile target = profile_of(api, who, client_id);
  const std::optional<Run> run = view_of(api, meta);
  // Held until the function returns, so other work under this lock cannot change the codes between
  // their being read here and the last client forgetting the run.
  const std::lock_guard hold(api.codes_lock);
  if (run) {
    const std::optional<cat::Chart> chart = api.clients.chart(who.tenant(), client_id);
    const std::optional<Json> stored = api.runs.extra(meta, "codes");
    if (stored && stored->is_object() && stored->contains("statements")) {
      for (const auto& [ref, rows] : (*stored)["statements"].items()) {
        const Statement* statement = find_statement(*run, ref);
        // Codes kept for a statement the run does not contain are passed over, and the others are
        // still learned.
        if (statement == nullptr) continue;
        learn(api, who, client_id, run_id, *statement, fitting(rows, target, chart));
      }
    }
  }
  // Saved after the learning, so an error while learning leaves the run with its former
  // assignment.
  api.runs.save_extra(meta, "client", dumps(Json{{"client_id", client_id}}));
  // All other clients are asked to forget, not just the former one, so the result does not depend
  // on knowing who held the run before. The target is skipped, or it would lose what it has just
  // learned.
  for (const clients::ClientProfile& other : api.clients.list_clients(who.tenant())) {
    if (other.id == client_id) continue;
    try {
      (void)api.clients.forget(who.tenant(), other.id, run_scope(run_id));
    } catch (const clients::ClientError&) {
      // Deleted since the listing: it has nothing left to forget, and the
      // clients after it must still forget the run.
    }
  }
}

}  // namespace

void add_run_client_routes(Router& router, const std::shared_ptr<CodingApi>& api) {
  router.add({"GET"}, CLIENT_OF_RUN_PATH, [api](RequestContext& context) {
    json_reply(context, 200, get_run_client(*api, who_of(*api, context), context.params[0]));
  });
  router.add({"PUT"}, CLIENT_OF_RUN_PATH, [api](RequestContext& context) {
    const Principal who = who_of(*api, context);
    const Json body = read_shaped(context, run_client_body());
    put_run_client(*api, who, context.params[0], body["client_id"].get<std::string>());
    // Runs after the lock is released and reads the new assignment back, which also remembers the
    // run's accounts for the new client.
    json_reply(context, 200, get_run_client(*api, who, context.params[0]));
  });
}

}  // namespace cw::coding_api
