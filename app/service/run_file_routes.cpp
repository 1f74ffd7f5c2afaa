// The routes that serve a run's uploaded PDF and its exports, and delete a run.

#include <httplib.h>

#include "app/coding_api/export_setup.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/service/stored_view.h"
#include "app/store/blank_pdf.h"
#include "app/store/mask.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/export/dispatch.h"

namespace cw {
namespace {

constexpr std::string_view NO_PDF = "No PDF for this file.";
constexpr std::string_view NOT_REMOVED = "The run could not be removed completely. Try again.";
// The longest account head a client's chart holds.
constexpr std::size_t HEAD_MAX = 200;

void original_pdf(const ServiceCore& core, RequestContext& context) {
  const RunMeta meta = run_meta(core, core.auth.principal(context.request), context.params[0]);
  const std::string& file_id = context.params[1];
  const auto path = core.runs.file_path(meta, file_id);
  if (!path || to_lower(path->extension().string()) != ".pdf") throw ApiError(404, NO_PDF);
  if (core.config.mask) {
    long long pages = 1;
    const Json result = core.runs.result(meta).value_or(Json::object());
    if (result.contains("inputs") && result["inputs"].is_array()) {
      for (const Json& input : result["inputs"]) {
        if (input.value("document_ref", Json()) != Json(file_id)) continue;
        pages = input.contains("page_count") && input["page_count"].is_number_integer()
                    ? input["page_count"].get<long long>()
                    : 1;
        break;
      }
    }
    context.response.status = 200;
    context.response.set_content(blank_pdf(pages), "application/pdf");
    return;
  }
  // Streamed from disk: a statement may be large.
  file_reply(context, *path, "application/pdf");
}

void export_run_route(const ServiceCore& core, RequestContext& context) {
  static const Regex fmt_rule("[a-z_]{3,11}");
  static const Regex statement_rule("document_[0-9]{1,4}(\\.s[0-9]{1,4})?");
  static const Regex override_rule("[01]");
  static const Regex head_rule("(?s).{1," + std::to_string(HEAD_MAX) + "}");
  // Every parameter is checked before the run is looked at.
  const auto fmt = query_param(context, "fmt", fmt_rule);
  if (!fmt) throw InvalidRequest();
  const auto statement = query_param(context, "statement", statement_rule);
  const auto override_text = query_param(context, "override", override_rule);
  const auto uncoded_out = query_param(context, "uncoded_out", head_rule);
  const auto uncoded_in = query_param(context, "uncoded_in", head_rule);

  const std::string& run_id = context.params[0];
  const Principal who = core.auth.principal(context.request);
  const RunMeta meta = run_meta(core, who, run_id);
  // The view stored with the result holds all an export reads; without one (a run
  // stored before views were, or a masked service, which rewrites the result) the
  // result is read, once: the layers around the route record the export from the
  // same reading.
  std::optional<Run> view = core.config.mask ? std::nullopt : stored_view(core.runs, meta);
  Json masked;
  if (!view) {
    context.stored_result = stored_run_result(core, meta);
    if (core.config.mask) masked = mask_result(context.stored_result->result);
  }
  // The client's chart names and settings, refused before anything is written.
  coding_api::ExportSetup setup = coding_api::export_setup(core.runs, core.clients, who.tenant(), meta,
                                                           core.config.export_options, uncoded_out, uncoded_in);
  ExportBundle bundle;
  try {
    const ExportRequest request{.statement = statement,
                                .override_marked = override_text == "1",
                                .run_label = run_id,
                                .options = std::move(setup.options),
                                .codes = std::move(setup.codes)};
    if (view) {
      bundle = export_view(*view, *fmt, request);
    } else {
      bundle = export_run(core.config.mask ? masked : context.stored_result->result, *fmt, request);
    }
  } catch (const ExportRefused& refusal) {
    throw ApiError(409, refusal.what());
  }
  const ExportFile file = download(bundle);
  log_event(spdlog::level::info, APP_LOGGER, "export",
            {{"run", LogId(run_id)}, {"fmt", LogId(*fmt)}, {"files", bundle.files.size()},
             {"marked", LogId(bundle.marked ? "True" : "False")}});
  context.response.status = 200;
  context.response.set_header("Content-Disposition", "attachment; filename=\"" + file.name + "\"");
  context.response.set_content(file.content, media_type(file));
}

}  // namespace

void add_run_file_routes(Router& router, const ServiceCore& core) {
  router.add({"GET"}, "/api/runs/([^/]+)/files/([^/]+)/pdf",
             [&core](RequestContext& context) { original_pdf(core, context); });
  router.add({"GET"}, "/api/runs/([^/]+)/export", [&core](RequestContext& context) { export_run_route(core, context); });
  router.add({"DELETE"}, "/api/runs/([^/]+)", [&core](RequestContext& context) {
    const std::string& run_id = context.params[0];
    (void)run_meta(core, core.auth.principal(context.request), run_id);
    if (!core.runs.remove(run_id)) throw ApiError(500, NOT_REMOVED);
    log_event(spdlog::level::info, APP_LOGGER, "run_deleted", {{"run", LogId(run_id)}});
    context.response.status = 204;
  });
}

}  // namespace cw
