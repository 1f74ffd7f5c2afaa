/*
 * Keeps each client's period records and each firm's source index in JSON files, and resolves the
 * folders they lie in. Reads take no lock, so a caller that reads records or the index to write
 * them back holds lock() across both steps. Saving either one checks the file on disk and raises a
 * shared counter, by which a harvest pass notices that its cached copies are stale. A source key
 * links the two files: the index maps it to a client, and the client's records are then found by
 * the id inside it.
 */
#include "app/workspace/workspace.h"

#include "app/clients/profile.h"

namespace cw::workspace {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view STATEMENTS = "statements";
constexpr std::string_view DOCUMENTS = "documents";
constexpr std::string_view SOURCES = "sources";

}  // namespace

// The id "r1" becomes "runs:r1" here and "documents:r1" below, so a run and a batch with the same
// id stay apart in one index.
std::string run_key(std::string_view run_id) { return std::string(RUNS_PREFIX) + std::string(run_id); }
std::string batch_key(std::string_view batch_id) { return std::string(DOCUMENTS_PREFIX) + std::string(batch_id); }

Workspace::Workspace(RunStore& runs, RunStore& documents, clients::ClientStore& clients,
                     const IntakeSource* intake, WorkspaceOptions options)
    : runs(runs), documents(documents), clients(clients), intake(intake), options_(std::move(options)) {}

fs::path Workspace::tenant_dir(std::string_view tenant) const {
  if (!clients::is_tenant_id(tenant)) throw clients::ClientError(std::string(FIRM_NOT_KNOWN));
  const fs::path folder = clients.root() / std::string(tenant);
  // A firm folder that is a link leads elsewhere: it is no firm of this store.
  std::error_code error;
  // weakly_canonical also resolves a folder that does not exist yet, and this overload reports
  // failure through `error` instead of throwing. With the root "/data", a firm folder linked to
  // "/other/a" resolves to the parent "/other" and is refused. The root must itself be in resolved
  // form for the comparison to match.
  const fs::path resolved = fs::weakly_canonical(folder, error);
  if (error || resolved.parent_path() != clients.root()) throw clients::ClientError(std::string(FIRM_NOT_KNOWN));
  return folder;
}

fs::path Workspace::client_dir(std::string_view tenant, std::string_view client_id) const {
  return clients.client_path(tenant, client_id);
}

Json Workspace::periods(std::string_view tenant, std::string_view client_id) const {
  std::optional<Json> stored = read_json(client_dir(tenant, client_id) / PERIODS);
  // An absent file and one whose content is not an object both start as an empty object.
  Json data = stored && stored->is_object() ? std::move(*stored) : Json::object();
  for (std::string_view member : {STATEMENTS, DOCUMENTS, SOURCES}) {
    if (!data.contains(member)) data[std::string(member)] = Json::object();
  }
  return data;
}

void Workspace::save_periods(std::string_view tenant, std::string_view client_id, const Json& data) {
  const fs::path path = client_dir(tenant, client_id) / PERIODS;
  std::lock_guard hold(lock_);
  refuse_damaged(path, {STATEMENTS, DOCUMENTS, SOURCES});
  // Raised before the write, so cached copies are dropped even when the write fails; a damaged
  // file throws earlier and leaves the count alone.
  ++saves_;
  write_client_json(path, data, options_.write);
}

std::vector<readiness::StatementRecord> Workspace::statements(std::string_view tenant,
                                                              std::string_view client_id) const {
  const Json data = periods(tenant, client_id);
  return parsed<readiness::StatementRecord>(values_of(data.at(std::string(STATEMENTS))),
                                            readiness::StatementRecord::from_json);
}

std::vector<readiness::DocumentRecord> Workspace::document_list(std::string_view tenant,
                                                                std::string_view client_id) const {
  const Json data = periods(tenant, client_id);
  return parsed<readiness::DocumentRecord>(values_of(data.at(std::string(DOCUMENTS))),
                                           readiness::DocumentRecord::from_json);
}

Json Workspace::index(std::string_view tenant) const {
  std::optional<Json> stored = read_json(tenant_dir(tenant) / INDEX);
  return stored && stored->is_object() ? std::move(*stored) : Json::object();
}

void Workspace::save_index(std::string_view tenant, const Json& index) {
  const fs::path path = tenant_dir(tenant) / INDEX;
  std::lock_guard hold(lock_);
  refuse_damaged(path);
  ++saves_;
  write_json(path, index, options_.write);
}

void Workspace::save_filters(std::string_view tenant, const Json& filters) {
  // Filters are not part of what a harvest pass caches, so this save does not raise the counter.
  write_json(tenant_dir(tenant) / FILTERS, filters, options_.write);
}

void Workspace::renew(HarvestPass& pass) const {
  // The whole pass is replaced, not just the stale part: one that saw 4 saves when the count is 5
  // loses its index and every client's records, which are read again on demand.
  if (pass.saves_seen != saves_) pass = HarvestPass{.saves_seen = saves_};
}

Json& Workspace::pass_index(HarvestPass& pass, std::string_view tenant) const {
  if (!pass.index) pass.index = index(tenant);
  return *pass.index;
}

Json& Workspace::pass_periods(HarvestPass& pass, std::string_view tenant, const std::string& client_id) const {
  // The reference handed back stays valid while other clients are added, since map nodes do not
  // move, but not past a renewal of the pass. When the read throws, nothing is cached.
  const auto kept = pass.periods.find(client_id);
  if (kept != pass.periods.end()) return kept->second;
  return pass.periods.emplace(client_id, periods(tenant, client_id)).first->second;
}

fs::path Workspace::result_path(const RunStore& store, std::string_view run_id) {
  return store.root() / std::string(run_id) / "result.json";
}

void Workspace::drop_source(std::string_view tenant, std::string_view client_id, std::string_view key) {
  Json data;
  try {
    data = periods(tenant, client_id);
  } catch (const clients::ClientError&) {
    // A refused client has no records to reach here; returning normally lets forget go on to
    // remove the index entry.
    return;
  }
  // Splits at the first colon: "runs:r1" gives "r1", and a later colon stays part of the id.
  const std::size_t colon = key.find(':');
  const std::string id(colon == std::string_view::npos ? std::string_view() : key.substr(colon + 1));
  const bool is_run = key.starts_with(RUNS_PREFIX);
  const std::string member(is_run ? STATEMENTS : DOCUMENTS);
  const std::string field = is_run ? "run_id" : "batch_id";
  // The records to keep are copied into a new object, so nothing is erased from the one being
  // iterated.
  Json kept = Json::object();
  if (data[member].is_object()) {
    for (const auto& [record_id, record] : data[member].items()) {
      // A record without the member, or one that is no object, is not the source's.
      const bool of_source = record.is_object() && record.contains(field) && record[field] == Json(id);
      if (!of_source) kept[record_id] = record;
    }
    data[member] = std::move(kept);
  }
  // Sources are keyed by the full key, prefix included, while the records carry the bare id.
  if (data[std::string(SOURCES)].is_object()) data[std::string(SOURCES)].erase(std::string(key));
  save_periods(tenant, client_id, data);
}

void Workspace::forget(std::string_view tenant, std::string_view key) {
  std::lock_guard hold(lock_);
  Json stored = index(tenant);
  const auto found = stored.find(std::string(key));
  if (found == stored.end()) return;
  // Copied because the erase below invalidates `found`.
  const Json client = *found;
  stored.erase(std::string(key));
  // The records go before the index is saved: if this step throws, the index on disk still names
  // the client and the call can be repeated.
  if (client.is_string()) drop_source(tenant, client.get<std::string>(), key);
  save_index(tenant, stored);
}

std::optional<std::string> Workspace::client_of(std::string_view tenant, std::string_view key) const {
  const Json stored = index(tenant);
  const auto found = stored.find(std::string(key));
  // An entry that is not a string counts as no client.
  if (found == stored.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace cw::workspace
