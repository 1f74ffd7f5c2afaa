// The practice grid: one row per client of the caller's firm, one cell per month
// of a range of 1 to 12 months, the clients with the most open items first.
#include <httplib.h>

#include <algorithm>
#include <memory>

#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/workspace/api.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"
#include "engine/core/unicode.h"
#include "engine/readiness/readiness/months.h"

namespace cw::workspace {
namespace {

const std::string RANGE_REFUSED = "Choose from 1 to " + std::to_string(MAX_GRID_MONTHS) + " months.";

// ASCII digits only: PCRE2's \d would take any script's.
const Regex& month_query() {
  static const Regex rule("[0-9]{4}-[0-9]{2}");
  return rule;
}

struct Row {
  std::int64_t blocking;
  std::string folded;
  Json json;
};

}  // namespace

Json members_json(const Mounted& mounted, const Principal& who) {
  const auto members = mounted.members(who);
  if (!members) return nullptr;
  Json object = Json::object();
  for (const auto& [id, name] : *members) object[id] = name;
  return object;
}

void add_grid_route(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                    Workspace& workspace) {
  router.add({"GET"}, "/api/workspace", [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const std::optional<std::string> first_asked = query_param(context, "from", month_query());
    const std::optional<std::string> last_asked = query_param(context, "to", month_query());
    const std::optional<Date> today = workspace.today ? std::optional(workspace.today()) : std::nullopt;
    // The last month first: a default first month is counted back from it.
    const std::string last = checked_month(last_asked.value_or(readiness::current_month(today)));
    // The default range of three months starts no earlier than the first month written.
    const std::string first = checked_month(first_asked ? *first_asked : months_back(last, 2).value_or("0001-01"));
    const std::vector<std::string> months = readiness::months_between(first, last);
    if (months.empty() || months.size() > MAX_GRID_MONTHS) throw ApiError(400, RANGE_REFUSED);

    // The firm's index and each client's records are read once for the whole grid.
    const ReadOnce reads;
    workspace.harvest_for(who);
    const std::string tenant = who.tenant();
    std::vector<Row> rows;
    for (const auto& client : workspace.clients.list_clients(tenant)) {
      std::int64_t blocking = 0;
      Json cells = Json::array();
      for (const auto& [month, readiness] : workspace.readiness_of(tenant, client.id, months)) {
        blocking += readiness.blocking();
        cells.push_back(mounted->month_view(who, readiness));
      }
      std::int64_t undated = 0;
      for (const auto& record : workspace.document_list(tenant, client.id)) undated += record.month() ? 0 : 1;
      for (const auto& record : workspace.statements(tenant, client.id)) undated += record.month() ? 0 : 1;
      Json row = Json::object();
      row["client_id"] = client.id;
      row["name"] = client.name;
      row["expected_confirmed"] = workspace.expected(tenant, client.id).has_value();
      row["undated"] = undated;
      row["blocking"] = blocking;
      row["cells"] = std::move(cells);
      rows.push_back(Row{.blocking = blocking, .folded = case_fold(client.name), .json = std::move(row)});
    }
    // Most open items first, then by folded name in code-point order (UTF-8 bytes
    // compare the same way); equal rows keep the store's order, by client id.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      if (a.blocking != b.blocking) return a.blocking > b.blocking;
      return a.folded < b.folded;
    });
    Json clients = Json::array();
    for (Row& row : rows) clients.push_back(std::move(row.json));
    Json reply = Json::object();
    reply["months"] = months;
    reply["clients"] = std::move(clients);
    reply["members"] = members_json(*mounted, who);
    json_reply(context, 200, reply);
  });
}

}  // namespace cw::workspace
