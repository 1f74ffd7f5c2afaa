/*
 * Adds the shell's routes to the local service and ties sending a report to the life of its id. A
 * send builds the report under the pending id and hands it to the context's sender; one wrapped by
 * marking_sender replaces that id once delivery returns. The reply therefore takes the id from the
 * report itself.
 */
#include "desktop/desktop_routes.h"

#include <exception>
#include <memory>

#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "desktop/diagnostics_report.h"
#include "engine/core/log.h"

namespace cw {

// A first entry "report_id=ABCD2345" gives "ABCD2345"; an empty tail gives "".
std::string sent_report_id(const Json& report) {
  const Json& tail = report.at("log_tail");
  const std::string head = tail.empty() ? std::string() : tail.front().get<std::string>();
  constexpr std::string_view prefix = "report_id=";
  return head.starts_with(prefix) ? head.substr(head.find('=') + 1) : std::string();
}

DiagnosticsSender marking_sender(DiagnosticsSender deliver) {
  return [deliver = std::move(deliver)](const Json& report) {
    deliver(report);
    // Logged before report_sent, after which pending_report_id would return the next report's id.
    log_event(spdlog::level::info, "sheafwright.desktop", "diagnostics_sent",
              {{"report_id", LogId(pending_report_id())}});
    report_sent();
  };
}

void mount_desktop(Service& service, DesktopContext context) {
  // The handlers outlive this call, so they share ownership of one constant context.
  const auto ctx = std::make_shared<const DesktopContext>(std::move(context));
  Router routes;
  routes.add({"POST"}, "/__desktop/api/diagnostics", [ctx](RequestContext& request) {
    if (!ctx->send_diagnostics) throw ApiError(409, NO_SENDER);
    const Json report = diagnostics_report(ctx->data_dir, ctx->version);
    try {
      ctx->send_diagnostics(report);
    } catch (const ServerUnreachable&) {
      // The cause stays nested inside the 502; other exceptions pass through unchanged.
      std::throw_with_nested(ApiError(502, NOT_SENT));
    } catch (const ServerRefused&) {
      std::throw_with_nested(ApiError(502, NOT_SENT));
    }
    json_reply(request, 200, Json{{"sent", true}, {"report_id", sent_report_id(report)}});
  });
  routes.add({"GET"}, "/__desktop/api/diagnostics/preview", [ctx](RequestContext& request) {
    json_reply(request, 200, diagnostics_report(ctx->data_dir, ctx->version));
  });
  routes.add({"GET"}, "/__desktop/api/about", [ctx](RequestContext& request) {
    json_reply(request, 200, Json{{"version", ctx->version}, {"channel", ctx->channel}});
  });
  service.prepend_routes(std::move(routes));
}

}  // namespace cw
