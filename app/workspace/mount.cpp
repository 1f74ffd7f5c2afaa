/*
 * Wires the month-end workspace into the service and gives its routes their common checks and JSON
 * shapes. mount() adds the lock guard layer and then the route groups, most of which share one
 * Mounted. That object holds references, so the service, settings and workspace must outlive the
 * routes. A handler that changes a month resolves the client first and then calls
 * refuse_unchecked_lock, while views go through month_view, which shows an unreadable lock as
 * null.
 */
#include "app/workspace/mount.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/clients/profile.h"
#include "app/service/http_error.h"
#include "app/service/service.h"
#include "app/workspace/api.h"
#include "app/workspace/downloads.h"
#include "app/workspace/lock_guard.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"
#include "engine/core/unicode.h"

namespace cw::workspace {
namespace {

// Null keeps "no count" apart from a count of 0.
Json optional_count(const std::optional<std::int64_t>& count) { return count ? Json(*count) : Json(nullptr); }

}  // namespace

void mount(Service& service, const Settings& config, Workspace& workspace) {
  if (service.layers_fixed()) throw std::runtime_error(std::string(NOT_BEFORE_START));
  // Innermost: every outer guard has passed before a lock is judged.
  service.add_layer(std::make_shared<LockGuard>(service.auth(), workspace));
  // In the order of the route table.
  const auto mounted = std::make_shared<const Mounted>(service, config, workspace);
  add_grid_route(service.router(), mounted, service.auth(), workspace);
  add_detail_route(service.router(), mounted, service.auth(), workspace);
  add_month_routes(service.router(), mounted, service.auth(), workspace);
  add_account_routes(service.router(), mounted, service.auth(), workspace);
  add_set_aside_routes(service.router(), mounted, service.auth(), workspace);
  add_download_routes(service.router(), mounted, service.auth(), workspace, config);
  add_filter_routes(service.router(), service.auth(), workspace);
}

// Asked of the service on each call, so hooks installed after mounting are seen too.
Hooks* Mounted::hooks() const { return service_.workspace_hooks(); }

// None means there are no hooks, which the month route answers differently from a person missing
// from the map.
std::optional<std::map<std::string, std::string>> Mounted::members(const Principal& who) const {
  Hooks* installed = hooks();
  if (installed == nullptr) return std::nullopt;
  return installed->members(who);
}

// Only a ClientError becomes a 404; other failures pass through. Some routes call this for the
// check alone and drop the name.
std::string Mounted::client_or_404(const Principal& who, const std::string& client_id) const {
  try {
    return workspace_.clients.get(who.tenant(), client_id).name;
  } catch (const clients::ClientError&) {
    throw ApiError(404, NO_CLIENT);
  }
}

Json Mounted::month_view(const Principal& who, const readiness::Readiness& r) const {
  const Json state = workspace_.reported_state(who.tenant(), r.client_id, r.month);
  Json cell = Json::object();
  cell["month"] = r.month;
  cell["ready_to_close"] = r.ready();
  cell["blocking"] = r.blocking();
  cell["sentence"] = r.sentence();
  cell["expects_anything"] = r.expects_anything();
  // Null: the lock could not be checked.
  cell["locked"] = state["locked"];
  cell["assignee"] = state.contains("assignee") ? state["assignee"] : Json(nullptr);
  cell["due"] = state.contains("due") ? state["due"] : Json(nullptr);
  Json statements = Json::object();
  statements["expected"] = optional_count(r.statements.expected);
  statements["received"] = optional_count(r.statements.received);
  statements["reconciled"] = r.statements.reconciled;
  statements["statements"] = r.statements.statements;
  cell["statements"] = statements;
  cell["uncoded"] = r.uncoded;
  return cell;
}

void refuse_unchecked_lock(const Workspace& workspace, const Principal& who, const std::string& client_id) {
  if (!workspace.lock_readable(who.tenant(), client_id)) throw ApiError(409, LOCK_DAMAGED);
}

std::string checked_reason(std::string_view value) {
  const std::string_view trimmed = strip(value);
  // Counted in code points after trimming, not bytes: " ok " leaves 2 and is refused, "née" has 3
  // and passes although it takes 4 bytes in UTF-8.
  if (code_point_count(trimmed) < 3) throw std::invalid_argument(std::string(SHORT_REASON));
  return std::string(trimmed);
}

Json record_json(const readiness::StatementRecord& r, bool live) {
  Json entry = r.to_json();
  entry["account_label"] = r.account.label();
  const auto month = r.month();
  entry["month"] = month ? Json(*month) : Json(nullptr);
  entry["exported"] = r.exported();
  entry["run_kept"] = live;
  return entry;
}

// "2024-02" with n = 3 gives month -1, which one turn of the loop makes 11 of 2023, so "2023-11".
// The fixed positions need a `month` already checked as "YYYY-MM".
std::optional<std::string> months_back(std::string_view month, std::int64_t n) {
  std::int64_t year = std::stoll(std::string(month.substr(0, 4)));
  std::int64_t number = std::stoll(std::string(month.substr(5, 2))) - n;
  while (number < 1) {
    year -= 1;
    number += 12;
  }
  // There is no year 0: a month before 0001-01 cannot be written.
  if (year < 1) return std::nullopt;
  // Two 64-bit numbers, the dash and the closing zero take at most 42 characters, so the text is
  // never cut.
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02lld", static_cast<long long>(year), static_cast<long long>(number));
  return text;
}

}  // namespace cw::workspace
