#pragma once
// The desktop shell's own routes on the local service, under /__desktop/api/:
// the diagnostics report (previewed, or sent to support) and the about data.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/service/service.h"
#include "engine/core/json.h"

namespace cw {

inline constexpr std::string_view NO_SENDER = "Diagnostics cannot be sent from this build.";
inline constexpr std::string_view NOT_SENT = "The diagnostics could not be sent. Try again later.";

// The support service could not be reached.
class ServerUnreachable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The support service refused the report.
class ServerRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Delivers the report to support; throws ServerUnreachable or ServerRefused.
using DiagnosticsSender = std::function<void(const Json& report)>;

// The shell's sender: delivers through `deliver`, then logs the send and makes
// a new report id pending; a failed delivery keeps the id.
DiagnosticsSender marking_sender(DiagnosticsSender deliver);

// What the routes need of the shell; built once, only read afterwards.
struct DesktopContext {
  std::filesystem::path data_dir;
  std::string version;
  DiagnosticsSender send_diagnostics = {};
  // "direct" or "store".
  std::string channel = "direct";
};

// The id of a report: what follows the first "=" of its first log_tail entry
// when that entry begins with "report_id=", else "".
std::string sent_report_id(const Json& report);

// Puts the routes ahead of the service's own, so the interface files' catch-all
// never answers them; before the service serves.
void mount_desktop(Service& service, DesktopContext context);

}  // namespace cw
