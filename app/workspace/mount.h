#pragma once
// Attaches the month-end workspace to the local service: the period-lock layer
// innermost around the routes, and the helpers the workspace routes share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/service/auth.h"
#include "app/service/settings.h"
#include "app/workspace/hooks.h"
#include "engine/core/json.h"
#include "engine/readiness/readiness/readiness.h"
#include "engine/readiness/records/records.h"

namespace cw {
class Service;
}

namespace cw::workspace {

class Workspace;

// Once, while the service is assembled; std::runtime_error
// "the workspace must be mounted before the app starts" once it serves, and
// nothing is added.
void mount(Service& service, const Settings& config, Workspace& workspace);

// The helpers the routes share, bound to one mounted workspace.
class Mounted {
 public:
  Mounted(Service& service, const Settings& config, Workspace& workspace)
      : service_(service), config_(config), workspace_(workspace) {}

  // The hosted edition's hooks; none on the desktop.
  Hooks* hooks() const;
  // The firm's members, or none without hooks.
  std::optional<std::map<std::string, std::string>> members(const Principal& who) const;
  // The client's name; ApiError 404 NO_CLIENT for any refusal of the client store.
  std::string client_or_404(const Principal& who, const std::string& client_id) const;
  // One client-month as a cell of the practice grid.
  Json month_view(const Principal& who, const readiness::Readiness& r) const;

 private:
  Service& service_;
  const Settings& config_;
  Workspace& workspace_;
};

// ApiError 409 LOCK_DAMAGED when the client's month state does not read: a
// change there could undo a lock nobody can see.
void refuse_unchecked_lock(const Workspace& workspace, const Principal& who, const std::string& client_id);
// The reason trimmed; std::invalid_argument SHORT_REASON below 3 characters.
std::string checked_reason(std::string_view value);
// A statement record as the client-month detail shows it.
Json record_json(const readiness::StatementRecord& r, bool live);
// The month `n` months before `month` ("YYYY-MM"), n >= 0; none before 0001-01.
std::optional<std::string> months_back(std::string_view month, std::int64_t n);

}  // namespace cw::workspace
