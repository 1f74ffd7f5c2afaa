// A client-month's reconciled statements exported in one format as one zip, with a
// manifest of what was left out and why, and the helpers the packs share with it.
#include <httplib.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/coding_api/export_setup.h"
#include "app/service/http_error.h"
#include "app/workspace/api.h"
#include "app/workspace/downloads.h"
#include "app/workspace/files.h"
#include "app/workspace/mount.h"
#include "app/workspace/workspace.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/export/dispatch.h"
#include "engine/wire/wire_reader.h"

namespace cw::workspace {
namespace {

// The two groups arrive as params 0 and 1, the client and the month. They take any text without a
// slash, so the month is checked separately.
constexpr std::string_view MONTH_PATH = "/api/workspace/clients/([^/]+)/months/([^/]+)";
// The name with "_<count>" before its last "." (anywhere in it), or at its end.
std::string numbered(const std::string& name, std::size_t count) {
  const std::string suffix = "_" + std::to_string(count);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool offered(std::string_view fmt) {
  return std::find(BULK_FORMATS.begin(), BULK_FORMATS.end(), fmt) != BULK_FORMATS.end();
}

// A statement whose files are in the zip, remembered so that its event can be recorded after
// packing.
struct Exported {
  std::string run_id;
  std::string ref;
};

// Each live statement ends either as files in the zip or as a note in the manifest, so one bad
// statement does not stop the others.
void bulk_export(RequestContext& context, const Mounted& mounted, const AuthProvider& auth, Workspace& workspace,
                 const Settings& config) {
  // Tests the form only. A well-formed name outside BULK_FORMATS is refused with 400 further down,
  // after the client and the month were checked.
  static const Regex fmt_rule("[a-z_]{3,11}");
  // The query is read before anything else, as every declared parameter is.
  const std::optional<std::string> fmt = query_param(context, "fmt", fmt_rule);
  if (!fmt) throw InvalidRequest();
  const Principal who = auth.principal(context.request);
  const std::string client_id = context.params[0];
  (void)mounted.client_or_404(who, client_id);
  const std::string month = checked_month(context.params[1]);
  if (!offered(*fmt)) throw ApiError(400, FORMAT_NOT_OFFERED);

  // Comes before the statements are read, so that the list takes in what the harvest records.
  workspace.harvest_for(who);
  const std::string tenant = who.tenant();
  ZipEntries entries;
  std::vector<std::string> notes;
  std::vector<Exported> exported;
  for (const LiveStatement& live :
       live_statements(workspace.runs, who, workspace.statements(tenant, client_id), month)) {
    const readiness::StatementRecord& record = live.record;
    const std::string label = statement_label(record);
    // The recorded flag is tested first, which spares reading the result of a statement already
    // known to be unreconciled.
    if (!record.reconciled) {
      notes.push_back(std::string(LEFT_OUT_NOT_RECONCILED) + label);
      continue;
    }
    // The record can outlast its run; without the run's meta there is no result to export.
    if (!live.meta) {
      notes.push_back(std::string(LEFT_OUT_SWEPT) + label);
      continue;
    }
    // Read once: what is checked here is what is written.
    const std::optional<Json> result = workspace.runs.result(*live.meta);
    const std::optional<Statement> now = live_statement(result, record.ref);
    if (!now) {
      notes.push_back(std::string(LEFT_OUT_NO_RESULT) + label);
      continue;
    }
    // Tested again on the result itself, because the recorded flag may no longer agree with it.
    if (!reconciled(*now)) {
      notes.push_back(std::string(LEFT_OUT_NOT_RECONCILED) + label);
      continue;
    }
    // Made afresh for each statement, since its options and codes are moved into the request
    // below.
    coding_api::ExportSetup setup = coding_api::export_setup(workspace.runs, workspace.clients, tenant, *live.meta,
                                                             config.export_options, std::nullopt, std::nullopt);
    ExportBundle bundle;
    // Only a refusal by the exporter becomes a note. Another exception ends the request before
    // anything is recorded as exported.
    try {
      bundle = export_run(*result, *fmt,
                          ExportRequest{.statement = record.ref,
                                        .run_label = live.meta->run_id,
                                        .options = std::move(setup.options),
                                        .codes = std::move(setup.codes)});
    } catch (const ExportRefused& refusal) {
      notes.push_back("Left out (" + std::string(refusal.what()) + "): " + label);
      continue;
    }
    for (ExportFile& file : bundle.files) entries.emplace_back(std::move(file.name), std::move(file.content));
    exported.push_back(Exported{.run_id = record.run_id, .ref = record.ref});
  }
  // A zip with nothing but a manifest is not sent. The 409 gives the first statement's reason, or
  // the general sentence when the month had no live statements.
  if (entries.empty()) throw ApiError(409, notes.empty() ? std::string(NO_RECONCILED) : notes.front());

  std::vector<std::string> manifest = {"Exported " + std::to_string(exported.size()) + " reconciled statement(s) for " +
                                       month + "."};
  manifest.insert(manifest.end(), notes.begin(), notes.end());
  // Added last, so an export file that is itself named manifest.txt keeps the name and this one
  // becomes manifest_2.txt.
  entries.emplace_back("manifest.txt", crlf_lines(manifest));
  // Packed before anything is recorded: a statement counts as exported only once
  // its file is on its way to the person.
  const std::string zip = workspace.pack_zip(unique_names(entries));
  // One event for each statement and not for each file, so a statement that gave three files is
  // recorded once.
  for (const Exported& each : exported) {
    const readiness::Event event{.kind = std::string(readiness::event_kind_name(readiness::EventKind::kBulkExport)),
                                 .at = now_text(),
                                 .fmt = *fmt,
                                 .by = who.id};
    (void)workspace.record_event(tenant, each.run_id, std::vector<std::string>{each.ref}, event);
  }
  log_event(LogLevel::info, std::string(LOGGER), "month_export",
            {{"statements", exported.size()}, {"left_out", notes.size()}, {"fmt", LogId(*fmt)}});
  zip_reply(context, zip, "month-export_" + month + "_" + *fmt + ".zip");
}

}  // namespace

// A record whose run is not found stays in the list with an empty meta, so that the caller can say
// why it was left out.
std::vector<LiveStatement> live_statements(RunStore& runs, const Principal& who,
                                           const std::vector<readiness::StatementRecord>& records,
                                           std::string_view month) {
  std::vector<LiveStatement> live;
  for (const readiness::StatementRecord& record : records) {
    // A statement held apart from a locked month is none of its live statements.
    if (record.set_aside || record.month() != month || record.held_in(month)) continue;
    live.push_back(LiveStatement{.record = record, .meta = runs.meta(who.id, record.run_id)});
  }
  return live;
}

std::optional<Statement> live_statement(const std::optional<Json>& wire, std::string_view ref) {
  if (!wire) return std::nullopt;
  // These three kinds of exception mean the stored result does not read as a run, and they count
  // as no statement. Others pass through to the caller.
  try {
    const Run run = from_wire(*wire);
    const Statement* found = find_statement(run, ref);
    if (found == nullptr) return std::nullopt;
    // Returned as a copy: the pointer leads into `run`, which ends with this block.
    return *found;
  } catch (const InvalidValue&) {
  } catch (const WireShapeError&) {
  } catch (const Json::exception&) {
  }
  return std::nullopt;
}

// The last line gets its line end too, and an empty list gives an empty text.
std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string statement_label(const readiness::StatementRecord& record) {
  // A missing start or end shows as "?", so a label can be made for an undated statement.
  return record.account.label() + ", " + record.period_start.value_or("?") + "-" + record.period_end.value_or("?");
}

std::string certificate_swept_note(const readiness::StatementRecord& record) {
  return std::string(CERTIFICATE_SWEPT) + record.account.label() + ", " + record.period_end.value_or("?");
}

// Keeps the order and the first use of a name. For a.csv, a.csv and a_2.csv the second becomes
// a_2.csv, and the third, finding that taken, becomes a_2_2.csv.
ZipEntries unique_names(const ZipEntries& files) {
  std::map<std::string, std::size_t> seen;
  std::set<std::string> taken;
  ZipEntries named;
  named.reserve(files.size());
  for (const auto& [name, content] : files) {
    // Takes the earlier uses of this name and then counts this one: 0 keeps the name, 1 gives the
    // suffix _2.
    std::size_t count = seen[name]++;
    std::string given = count == 0 ? name : numbered(name, count + 1);
    // Two entries of one name cannot both go into a zip.
    while (taken.contains(given)) given = numbered(name, ++count + 1);
    taken.insert(given);
    named.emplace_back(std::move(given), content);
  }
  return named;
}

void zip_reply(RequestContext& context, const std::string& content, const std::string& name) {
  context.response.status = 200;
  context.response.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
  context.response.set_content(content, "application/zip");
}

void add_download_routes(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                         Workspace& workspace, const Settings& config) {
  add_month_export_route(router, mounted, auth, workspace, config);
  add_pack_routes(router, mounted, auth, workspace);
}

void add_month_export_route(Router& router, std::shared_ptr<const Mounted> mounted, const AuthProvider& auth,
                            Workspace& workspace, const Settings& config) {
  // The handler keeps its own share of `mounted`, but holds auth, workspace and config by
  // reference, so those three must outlive the router's use of it.
  router.add({"POST"}, std::string(MONTH_PATH) + "/export",
             [mounted, &auth, &workspace, &config](RequestContext& context) {
               bulk_export(context, *mounted, auth, workspace, config);
             });
}

}  // namespace cw::workspace
