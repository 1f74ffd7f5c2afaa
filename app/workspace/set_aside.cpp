// A person's decision that one of a client's period records does not count toward
// its month, and taking it back; refused while a month the record counts in is locked.
#include <httplib.h>

#include <memory>
#include <mutex>

#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/workspace/api.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"

namespace cw::workspace {
namespace {

constexpr std::string_view SET_ASIDE_PATH = "/api/workspace/clients/([^/]+)/records/set-aside";
constexpr std::string_view NOT_THIS_CLIENTS = "That record is not part of this client.";
constexpr std::size_t MAX_RECORD_ID = 80;

// The pattern is compiled on the first call and shared by later requests; a function-local static
// is initialised once even when threads race to it.
const Regex& record_id_rule() {
  static const Regex rule{RECORD_ID};
  return rule;
}

// Parses the stored JSON into its record type, changes only the set-aside and writes the result
// back into the same node, so the caller's document carries the change. The lock check throws
// before anything is assigned, which leaves the node as it was.
template <typename Record>
void replace_set_aside(Json& stored, const std::set<std::string>& locked,
                       const std::optional<readiness::SetAside>& aside) {
  Record record = Record::from_json(stored);
  // A record can count in several months, and one locked month is enough to refuse: a record
  // touching January and February is refused with 409 when only January is locked.
  for (const std::string& month : record.affected_months())
    if (locked.contains(month)) throw ApiError(409, LOCKED);
  record.set_aside = aside;
  stored = record.to_json();
}

// One locked step: find the record under "statements", then "documents", refuse a
// locked month, store it with its new set-aside. None counts it again.
void set_aside(Workspace& workspace, const Principal& who, const std::string& client_id, const std::string& record_id,
               const std::optional<readiness::SetAside>& aside) {
  const std::string tenant = who.tenant();
  {
    // Held from the read to the save, so no other holder can lock a month or rewrite the records
    // in between. save_periods takes the same lock again, which works because it is recursive.
    std::lock_guard hold(workspace.lock());
    Json data = workspace.periods(tenant, client_id);
    Json* found = nullptr;
    bool statement = true;
    // `found` points into `data`, so a change made through it is what gets saved. An id present
    // under both members resolves to the statement.
    if (auto at = data["statements"].find(record_id); at != data["statements"].end()) {
      found = &*at;
    } else if (auto at = data["documents"].find(record_id); at != data["documents"].end()) {
      found = &*at;
      statement = false;
    }
    if (found != nullptr) {
      const std::set<std::string> locked = workspace.locked_months(tenant, client_id);
      if (statement) {
        replace_set_aside<readiness::StatementRecord>(*found, locked, aside);
      } else {
        replace_set_aside<readiness::DocumentRecord>(*found, locked, aside);
      }
      // Reached only when the replacement did not throw, so a refused change never touches the
      // file.
      workspace.save_periods(tenant, client_id, data);
      return;
    }
  }
  throw ApiError(404, NOT_THIS_CLIENTS);
}

}  // namespace

void add_set_aside_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                          Workspace& workspace) {
  router.add({"POST"}, SET_ASIDE_PATH, [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const Json body = read_shaped(context, set_aside_body_shape());
    const std::string reason = body_reason(body);
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    refuse_unchecked_lock(workspace, who, client_id);
    // The author is the authenticated principal, not something the body can name.
    set_aside(workspace, who, client_id, body["record_id"].get<std::string>(),
              readiness::SetAside{.by = who.id, .at = now_text(), .reason = reason});
    json_reply(context, 200, Json{{"set_aside", true}});
  });

  router.add({"DELETE"}, SET_ASIDE_PATH, [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const std::optional<std::string> record_id = query_param(context, "record_id", record_id_rule());
    // The id is required here, and its length is bounded separately from the pattern: 80
    // characters pass, 81 are refused.
    if (!record_id || record_id->size() > MAX_RECORD_ID) throw InvalidRequest();
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    refuse_unchecked_lock(workspace, who, client_id);
    // An empty set-aside clears the decision. A record that had none is still found and stored, so
    // repeating the request answers 200 again.
    set_aside(workspace, who, client_id, *record_id, std::nullopt);
    json_reply(context, 200, Json{{"set_aside", false}});
  });
}

}  // namespace cw::workspace
