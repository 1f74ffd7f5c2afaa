// The harvest of a statement run into period records under the run's client.
#include <cstdint>

#include "app/clients/profile.h"
#include "app/coding_api/coding_api.h"
#include "app/service/stored_view.h"
#include "app/workspace/workspace.h"
#include "engine/core/log.h"
#include "engine/readiness/records/harvest.h"

namespace cw::workspace {
namespace {

namespace fs = std::filesystem;

// The confirmed heads by statement reference; nothing confirmed reads as empty.
Json confirmed_heads(RunStore& runs, const RunMeta& meta) {
  const std::optional<Json> codes = runs.extra(meta, "codes");
  if (!codes || !readiness::stored::truthy(*codes)) return Json::object();
  if (!codes->is_object()) throw InvalidValue("a run's confirmed heads are not an object");
  const auto found = codes->find("statements");
  if (found == codes->end() || !readiness::stored::truthy(*found)) return Json::object();
  return *found;
}

struct BooksReports {
  std::optional<Json> reports;
  bool unreadable = false;
};

// A books check that cannot be read is shown as such on every record; it stops nothing.
BooksReports books_reports(RunStore& runs, const RunMeta& meta) {
  try {
    return {.reports = runs.extra(meta, "books_check")};
  } catch (const IoError&) {
  } catch (const InvalidValue&) {
  }
  return {.reports = std::nullopt, .unreadable = true};
}

}  // namespace

std::string Workspace::stamp(const fs::path& folder, const std::string& client_id) const {
  return std::to_string(mtime_ns(folder / "result.json")) + ":" + std::to_string(mtime_ns(folder / "codes.json")) +
         ":" + std::to_string(mtime_ns(folder / "books_check.json")) + ":" + client_id;
}

void Workspace::harvest_run(std::string_view tenant, const RunMeta& meta, const StoredResult* read) {
  if (meta.status != STATUS_DONE) return;
  HarvestPass pass;
  harvest_run_in(pass, tenant, meta, read);
}

void Workspace::harvest_run_in(HarvestPass& pass, std::string_view tenant, const RunMeta& meta,
                               const StoredResult* read) {
  if (meta.status != STATUS_DONE) return;
  std::lock_guard hold(lock_);
  renew(pass);
  const std::string key = run_key(meta.run_id);
  const std::optional<std::string> client = coding_api::run_client(runs, meta);

  Json& stored_index = pass_index(pass, tenant);
  const auto listed = stored_index.find(key);
  if (listed != stored_index.end() && (!client || *listed != Json(*client))) {
    // The run left that client: its records there go at once.
    if (listed->is_string()) {
      const std::string left = listed->get<std::string>();
      pass.periods.erase(left);
      drop_source(tenant, left, key);
    }
    stored_index.erase(key);
    save_index(tenant, stored_index);
    pass.saves_seen = saves_;
  }
  if (!client) return;

  Json* filed = nullptr;
  try {
    filed = &pass_periods(pass, tenant, *client);
  } catch (const clients::ClientError&) {
    return;
  }
  // Changed in place: a save refused leaves the pass to be read again.
  Json& data = *filed;
  // Taken before any file it covers is read, so a change made meanwhile shows next time.
  const fs::path result_file = result_path(runs, meta.run_id);
  const std::string now_stamp = stamp(result_file.parent_path(), *client);
  const Json& sources = data["sources"];
  if (sources.is_object() && sources.contains(key) && sources.at(key) == Json(now_stamp)) return;

  std::optional<Json> fresh;
  const Json* result = nullptr;
  std::optional<Run> view;
  if (read != nullptr && read->stamp && file_stamp(result_file) == read->stamp) {
    result = &read->result;
  } else if (view = cw::stored_view(runs, meta); !view) {
    fresh = runs.result(meta);
    if (!fresh) return;
    result = &*fresh;
  }
  const Json codes = confirmed_heads(runs, meta);
  const BooksReports books = books_reports(runs, meta);

  readiness::PreviousRecords previous;
  for (readiness::StatementRecord& record : parsed<readiness::StatementRecord>(
           values_of(data["statements"]), readiness::StatementRecord::from_json)) {
    if (record.run_id == meta.run_id) previous.emplace(record.record_id, std::move(record));
  }

  std::vector<readiness::StatementRecord> built;
  try {
    const Json* reports = books.reports ? &*books.reports : nullptr;
    built = view ? readiness::statement_records(*view, meta.run_id, codes, now_text(), &previous, reports,
                                                books.unreadable)
                 : readiness::statement_records(*result, meta.run_id, codes, now_text(), &previous, reports,
                                                books.unreadable);
  } catch (const Error&) {
    log_event(LogLevel::warn, std::string(LOGGER), "harvest_skipped", {{"run", LogId(meta.run_id)}});
    return;
  } catch (const Json::exception&) {
    log_event(LogLevel::warn, std::string(LOGGER), "harvest_skipped", {{"run", LogId(meta.run_id)}});
    return;
  }

  // A statement that reaches a locked month is kept but held apart from it. A
  // lock that cannot be read stops the harvest: nothing is filed that might
  // change a locked month.
  readiness::hold_on_arrival(built, previous, locked_months(tenant, *client));

  Json statements = Json::object();
  if (data["statements"].is_object()) {
    for (const auto& [record_id, record] : data["statements"].items()) {
      const bool of_run = record.is_object() && record.contains("run_id") && record["run_id"] == Json(meta.run_id);
      if (!of_run) statements[record_id] = record;
    }
  }
  for (const readiness::StatementRecord& record : built) statements[record.record_id] = record.to_json();
  data["statements"] = std::move(statements);
  if (!data["sources"].is_object()) data["sources"] = Json::object();
  data["sources"][key] = now_stamp;
  save_periods(tenant, *client, data);
  pass.saves_seen = saves_;

  const auto entry = stored_index.find(key);
  if (entry == stored_index.end() || *entry != Json(*client)) {
    stored_index[key] = *client;
    save_index(tenant, stored_index);
    pass.saves_seen = saves_;
  }
}

}  // namespace cw::workspace
