// A client-month's assignee and due date, its lock once its statements (or, in a
// month without any, its documents) went out, and its reopening with a reason.
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/workspace/api.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/routes.h"
#include "app/workspace/workspace.h"
#include "engine/core/log.h"

namespace cw::workspace {
namespace {

constexpr std::string_view MONTH_PATH = "/api/workspace/clients/([^/]+)/months/([^/]+)";
constexpr std::string_view ALREADY_LOCKED = "This month is already locked.";
constexpr std::string_view NOT_LOCKED = "This month is not locked.";
// A lock or a reopen writes the month and, apart, the records held from it: where the
// disk takes one and refuses the other, the answer says which was done.
constexpr std::string_view LOCK_NOT_KEPT =
    "The disk that holds the data folder did not take the month's lock, so the month was not locked. The "
    "statements and documents that arrived while it was locked before now count in it. Check the disk and lock it "
    "again.";
constexpr std::string_view REOPENED_NOT_RELEASED =
    "The month was reopened, but the disk that holds the data folder did not take the statements and documents that "
    "arrived while it was locked, so they do not count in it yet. Check the disk: they count in it when the service "
    "starts again.";

void info(std::string_view event, std::initializer_list<LogField> fields) {
  log_event(LogLevel::info, std::string(LOGGER), event, fields);
}

// Why the month cannot be locked yet, or none.
std::optional<std::string_view> lock_refusal(const Workspace& workspace, const std::string& tenant,
                                             const std::string& client_id, const std::string& month) {
  std::vector<readiness::StatementRecord> own;
  for (auto& record : workspace.statements(tenant, client_id))
    if (record.month() == month && !record.set_aside) own.push_back(std::move(record));
  if (!own.empty()) {
    const bool out = std::any_of(own.begin(), own.end(), [](const auto& record) { return record.exported(); });
    return out ? std::nullopt : std::optional(LOCK_NEEDS_EXPORT);
  }
  bool any = false;
  for (const auto& document : workspace.document_list(tenant, client_id)) {
    if (document.month() != month || document.set_aside) continue;
    if (document.exported()) return std::nullopt;
    any = true;
  }
  return any ? LOCK_NEEDS_DOCUMENT_EXPORT : LOCK_NEEDS_EXPORT;
}

// What `write` gives; where the disk refuses it once an earlier write of the same
// change was taken (`after_kept`), the refusal is `sentence`, which says what was done.
template <typename Write>
auto kept_after(bool after_kept, std::string_view sentence, const Write& write) {
  try {
    return write();
  } catch (const IoError& error) {
    // A write whose old file could not be put back says so itself: the month may hold it.
    if (!after_kept || dynamic_cast<const WriteNotUndone*>(&error) != nullptr) throw;
    log_event(LogLevel::warn, std::string(LOGGER), "month_change_half_kept",
              {{"exception", LogId(exception_type_name(error))}});
  } catch (const std::filesystem::filesystem_error& error) {
    if (!after_kept) throw;
    log_event(LogLevel::warn, std::string(LOGGER), "month_change_half_kept",
              {{"exception", LogId(exception_type_name(error))}});
  }
  throw ApiError(507, sentence);
}

}  // namespace

void add_month_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                      Workspace& workspace) {
  router.add({"PUT"}, MONTH_PATH, [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const Json body = read_shaped(context, month_body_shape());
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    const std::string& month = checked_month(context.params[1]);
    refuse_unchecked_lock(workspace, who, client_id);
    const auto names = [&](std::string_view field) {
      const Json& set = body["set"];
      return std::find(set.begin(), set.end(), Json(field)) != set.end();
    };
    if (names("assignee") && !body["assignee"].is_null()) {
      const auto members = mounted->members(who);
      if (!members) throw ApiError(400, NO_ASSIGNEES);
      if (!members->contains(body["assignee"].get<std::string>())) throw ApiError(400, NOT_A_MEMBER);
    }
    const Json entry = workspace.update_month(who.tenant(), client_id, month, [&](Json& state) {
      if (names("assignee")) state["assignee"] = body["assignee"];
      if (names("due")) state["due"] = body["due"];
    });
    json_reply(context, 200, entry);
  });

  router.add({"POST"}, std::string(MONTH_PATH) + "/lock", [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    const std::string& month = checked_month(context.params[1]);
    const std::string tenant = who.tenant();
    refuse_unchecked_lock(workspace, who, client_id);
    // A month locked already is answered before anything is touched: what arrived after
    // its lock stays apart from it until it is reopened.
    const auto refuse_locked = [&] {
      if (workspace.month_state(tenant, client_id, month).value("locked", false) == true)
        throw ApiError(409, ALREADY_LOCKED);
    };
    refuse_locked();
    if (workspace.posting_into(tenant, client_id, month)) throw ApiError(409, POSTING_UNDER_WAY);
    // An export made a moment ago must be seen.
    workspace.harvest_for(who);
    // Held from the check to the lock's write, so a lock landing meanwhile (a double
    // click, a colleague) is seen before anything held apart is released.
    std::lock_guard hold(workspace.lock());
    refuse_locked();
    // Whatever the month holds now is what it is locked with.
    const bool released = workspace.release_held(tenant, client_id, month);
    const std::int64_t blocking = workspace.readiness(tenant, client_id, month).blocking();
    if (const auto refused = lock_refusal(workspace, tenant, client_id, month)) throw ApiError(409, *refused);
    const auto lock_month = [&](Json& state) {
      if (state.value("locked", false) == true) throw ApiError(409, ALREADY_LOCKED);
      // Checked again under the workspace's lock, which a post's lock check holds
      // while it marks itself under way.
      if (workspace.posting_into(tenant, client_id, month)) throw ApiError(409, POSTING_UNDER_WAY);
      state["locked"] = true;
      const auto expected = workspace.expected(tenant, client_id);
      state["expected_frozen"] = true;
      Json frozen = nullptr;
      if (expected) {
        frozen = Json::array();
        for (const auto& account : *expected) frozen.push_back(account.to_json());
      }
      state["expected_at_lock"] = frozen;
      state["log"].push_back(
          Json{{"action", "lock"}, {"by", who.id}, {"at", now_text()}, {"reason", nullptr}, {"blocking", blocking}});
    };
    const Json entry = kept_after(released, LOCK_NOT_KEPT,
                                  [&] { return workspace.update_month(tenant, client_id, month, lock_month); });
    info("month_locked", {{"blocking", blocking}});
    json_reply(context, 200, entry);
  });

  router.add({"POST"}, std::string(MONTH_PATH) + "/reopen", [mounted, &auth, &workspace](RequestContext& context) {
    const Principal who = auth.principal(context.request);
    const Json body = read_shaped(context, reopen_body_shape());
    const std::string reason = body_reason(body);
    const std::string client_id = context.params[0];
    (void)mounted->client_or_404(who, client_id);
    const std::string& month = checked_month(context.params[1]);
    refuse_unchecked_lock(workspace, who, client_id);
    std::lock_guard hold(workspace.lock());
    const Json entry = workspace.update_month(who.tenant(), client_id, month, [&](Json& state) {
      if (state.value("locked", false) != true) throw ApiError(409, NOT_LOCKED);
      state["locked"] = false;
      state["expected_at_lock"] = nullptr;
      state["expected_frozen"] = false;
      state["log"].push_back(Json{{"action", "reopen"}, {"by", who.id}, {"at", now_text()}, {"reason", reason}});
    });
    // What arrived while it was locked counts from now on.
    (void)kept_after(true, REOPENED_NOT_RELEASED,
                     [&] { return workspace.release_held(who.tenant(), client_id, month); });
    info("month_reopened", {});
    json_reply(context, 200, entry);
  });
}

}  // namespace cw::workspace
