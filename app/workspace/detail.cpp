// One client-month: its readiness, its state, the statement records that count in
// it (its gap records included) and the document records dated in it.
#include <httplib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "app/service/bodies.h"
#include "app/service/service_core.h"
#include "app/workspace/api.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"

namespace cw::workspace {
namespace {

struct Entry {
  std::string label;
  std::string start;
  Json json;
};

Json held_entry(Json entry) {
  entry["note"] = ARRIVED_AFTER_LOCK;
  return entry;
}

// The month's state with each logged change's time also as the moment it names, in
// UTC, so a screen in another time zone says when on its own clock.
Json shown_state(Json state) {
  const auto log = state.find("log");
  if (log == state.end() || !log->is_array()) return state;
  for (Json& entry : *log) {
    if (!entry.is_object() || !entry.contains("at") || !entry["at"].is_string()) continue;
    entry["at_utc"] = utc_or_null(entry["at"].get<std::string>());
  }
  return state;
}

}  // namespace

void add_detail_route(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                      Workspace& workspace) {
  router.add({"GET"}, "/api/workspace/clients/([^/]+)/months/([^/]+)", [mounted, &auth,
                                                                          &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const std::string client_id = context.params[0];
    // The client before the month.
    const std::string name = mounted->client_or_404(who, client_id);
    const std::string& month = checked_month(context.params[1]);
    const std::string tenant = who.tenant();
    // The firm's index and the client's records are read once for the whole answer.
    const ReadOnce reads;
    workspace.harvest_for(who);
    const readiness::Readiness readiness = workspace.readiness(tenant, client_id, month);

    std::set<std::string> gap_records;
    for (const auto& gap : readiness.statements.missing_periods) gap_records.insert(gap.record_id);
    // Only the runs the month shows are looked up, each once.
    std::map<std::string, bool> stored_runs;
    const auto kept = [&](const std::string& run_id) {
      const auto known = stored_runs.find(run_id);
      if (known != stored_runs.end()) return known->second;
      return stored_runs.emplace(run_id, workspace.runs.meta(who.id, run_id).has_value()).first->second;
    };
    std::vector<Entry> entries;
    Json held_records = Json::array();
    for (const auto& record : workspace.statements(tenant, client_id)) {
      if (record.held_in(month)) {
        held_records.push_back(held_entry(record_json(record, kept(record.run_id))));
        continue;
      }
      if (record.month() != month && !gap_records.contains(record.record_id)) continue;
      entries.push_back(Entry{.label = record.account.label(),
                              .start = record.period_start.value_or(""),
                              .json = record_json(record, kept(record.run_id))});
    }
    // Plain code-point order, case included; equal entries keep the stored order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return std::tie(a.label, a.start) < std::tie(b.label, b.start);
    });
    Json records = Json::array();
    for (Entry& entry : entries) records.push_back(std::move(entry.json));

    Json documents = Json::array();
    Json held_documents = Json::array();
    for (const auto& record : workspace.document_list(tenant, client_id)) {
      const auto dated = record.month();
      if (dated != month) continue;
      Json entry = record.to_json();
      entry["month"] = *dated;
      if (record.held_in(month)) {
        held_documents.push_back(held_entry(std::move(entry)));
      } else {
        documents.push_back(std::move(entry));
      }
    }

    Json reply = Json::object();
    reply["client"] = Json{{"id", client_id}, {"name", name}};
    reply["readiness"] = readiness::readiness_json(readiness);
    reply["state"] = shown_state(workspace.reported_state(tenant, client_id, month));
    reply["records"] = std::move(records);
    reply["documents"] = std::move(documents);
    reply["members"] = members_json(*mounted, who);
    reply["expected_confirmed"] = workspace.expected(tenant, client_id).has_value();
    // Kept, shown, and not counted: the month's contents stay as they were locked.
    reply["arrived_after_lock"] = Json{{"records", std::move(held_records)}, {"documents", std::move(held_documents)}};
    json_reply(context, 200, reply);
  });
}

}  // namespace cw::workspace
