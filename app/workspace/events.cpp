// Export and posting events and set-asides on period records, and the months a
// change to a run or batch touches.
#include <filesystem>

#include "app/clients/profile.h"
#include "app/service/stored_view.h"
#include "app/workspace/workspace.h"
#include "engine/core/log.h"
#include "engine/readiness/records/harvest.h"
#include "engine/wire/wire_reader.h"

namespace cw::workspace {
namespace {

namespace fs = std::filesystem;

using RefSet = std::optional<std::set<std::string>>;

// An absent list stays absent, which matches() takes as "every record of the source", while an
// empty list becomes an empty set that no record matches. Repeated refs collapse: {"a", "a"} gives
// a set of one.
RefSet ref_set(const std::optional<std::vector<std::string>>& refs) {
  if (!refs) return std::nullopt;
  return std::set<std::string>(refs->begin(), refs->end());
}

// The stored records of one source that the refs name. Every stored record must be
// an object: one that is not fails the call before anything is written.
bool matches(const Json& stored, const char* field, const std::string& id, const RefSet& refs) {
  if (!stored.is_object()) throw readiness::DamagedRecord("a stored period record is not an object");
  const auto owner = stored.find(field);
  // Ownership is settled before the refs are looked at, so a ref is only ever compared within one
  // run or batch. A record without the field, or with another type of value in it, belongs to no
  // one here and is passed over.
  if (owner == stored.end() || *owner != Json(id)) return false;
  if (!refs) return true;
  const auto ref = stored.find("ref");
  // A record with a missing or non-string ref can't be picked by a list, though it still matches
  // when no list is given.
  return ref != stored.end() && ref->is_string() && refs->contains(ref->get<std::string>());
}

// Each stored record of one run or batch (of the refs, when named) given the event, in
// one save; 0 when the source has no client or the client is gone.
template <typename Record, typename WithEvent>
std::int64_t add_event(Workspace& workspace, std::string_view tenant, const std::string& source_key,
                       const char* section, const char* field, std::string_view id,
                       const std::optional<std::vector<std::string>>& refs, const readiness::Event& event,
                       WithEvent with_event) {
  // Held from the read to the save: the save writes the whole period data, so a change that
  // another holder of this lock made in between would otherwise be overwritten.
  std::lock_guard hold(workspace.lock());
  const std::optional<std::string> client = workspace.client_of(tenant, source_key);
  if (!client) return 0;
  Json data;
  try {
    data = workspace.periods(tenant, *client);
  } catch (const clients::ClientError&) {
    return 0;
  }
  const RefSet wanted = ref_set(refs);
  const std::string owner(id);
  std::int64_t count = 0;
  // A missing section reads as null here and has no items, so the count stays 0 and nothing is
  // saved.
  for (auto& [record_id, stored] : data[section].items()) {
    if (!matches(stored, field, owner, wanted)) continue;
    // The change goes into the local copy. If a later record fails to parse or match throws, the
    // call ends before the save and the events already added here are dropped with the copy.
    stored = with_event(Record::from_json(stored), event).to_json();
    ++count;
  }
  if (count > 0) workspace.save_periods(tenant, *client, data);
  return count;
}

}  // namespace

// Two forms of the run's id are needed: run_key() gives the key under which the client is found,
// while the bare id is compared with each record's "run_id".
std::int64_t Workspace::record_event(std::string_view tenant, std::string_view run_id,
                                     const std::optional<std::vector<std::string>>& refs,
                                     const readiness::Event& event) {
  return add_event<readiness::StatementRecord>(*this, tenant, run_key(run_id), "statements", "run_id", run_id, refs,
                                               event, readiness::with_event);
}

std::int64_t Workspace::record_document_event(std::string_view tenant, std::string_view batch_id,
                                              const std::optional<std::vector<std::string>>& refs,
                                              const readiness::Event& event) {
  return add_event<readiness::DocumentRecord>(*this, tenant, batch_key(batch_id), "documents", "batch_id", batch_id,
                                              refs, event, readiness::with_document_event);
}

// Works like add_event, with two differences: the refs are always given, so an empty list sets
// nothing aside, and a ClientError from periods() passes to the caller instead of becoming 0.
std::int64_t Workspace::set_aside_documents(const Principal& who, std::string_view batch_id,
                                            const std::vector<std::string>& refs, const readiness::SetAside& aside) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  const std::optional<std::string> client = client_of(tenant, batch_key(batch_id));
  if (!client) return 0;
  Json data = periods(tenant, *client);
  const RefSet wanted = ref_set(refs);
  const std::string id(batch_id);
  std::int64_t count = 0;
  for (auto& [record_id, stored] : data["documents"].items()) {
    if (!matches(stored, "batch_id", id, wanted)) continue;
    // Only the set-aside changes; the record must still read as one.
    (void)readiness::DocumentRecord::from_json(stored);
    // Written into the stored JSON rather than through to_json(), so members the record type
    // doesn't carry survive. An earlier set-aside is replaced and still counted, so repeating the
    // call saves again and returns the same number.
    stored["set_aside"] = aside.to_json();
    ++count;
  }
  if (count > 0) save_periods(tenant, *client, data);
  return count;
}

// The months come from the records already filed under the run's client, so a run that has no
// client gives an empty set.
std::set<std::string> Workspace::run_months(std::string_view tenant, std::string_view run_id,
                                            const std::optional<std::vector<std::string>>& refs) const {
  const std::optional<std::string> client = client_of(tenant, run_key(run_id));
  if (!client) return {};
  const RefSet wanted = ref_set(refs);
  std::set<std::string> months;
  for (const readiness::StatementRecord& record : statements(tenant, *client)) {
    if (record.run_id != run_id || (wanted && !wanted->contains(record.ref))) continue;
    // Overlaps collapse in the set: records touching {2024-01, 2024-02} and {2024-02, 2024-03}
    // give three months, not four.
    months.merge(record.affected_months());
  }
  return months;
}

// Works from the run's own result instead of the filed period records, so it needs neither a
// client nor an earlier harvest. The records built here are used for their months and then
// dropped; nothing is saved.
std::set<std::string> Workspace::result_months(const RunMeta& meta) const {
  if (meta.status != STATUS_DONE) return {};
  const std::optional<Run> view = cw::stored_view(runs, meta);
  // The full result is loaded only when there is no stored view, and exactly one of the two feeds
  // the records below.
  const std::optional<Json> result = view ? std::nullopt : runs.result(meta);
  if (!view && !result) return {};
  std::vector<readiness::StatementRecord> records;
  try {
    // The empty object stands where the harvest passes the confirmed heads, so confirmed codes
    // play no part in these months.
    records = view ? readiness::statement_records(*view, meta.run_id, Json::object(), now_text())
                   : readiness::statement_records(*result, meta.run_id, Json::object(), now_text());
  } catch (const ExportInputError&) {
    return {};
  } catch (const WireShapeError&) {
    return {};
  } catch (const InvalidValue&) {
    return {};
  } catch (const NotFound&) {
    return {};
  } catch (const Json::exception&) {
    return {};
  }
  std::set<std::string> months;
  for (const readiness::StatementRecord& record : records) months.merge(record.affected_months());
  return months;
}

// The client is returned beside the months to tell two empty answers apart: no client means the
// batch belongs to none, while a client with no months means that none of the batch's documents
// has a month.
std::pair<std::optional<std::string>, std::set<std::string>> Workspace::batch_months(std::string_view tenant,
                                                                                  std::string_view batch_id) const {
  const std::optional<std::string> client = client_of(tenant, batch_key(batch_id));
  if (!client) return {std::nullopt, {}};
  std::set<std::string> months;
  for (const readiness::DocumentRecord& record : document_list(tenant, *client)) {
    if (record.batch_id != batch_id) continue;
    if (const auto month = record.month()) months.insert(*month);
  }
  return {client, months};
}

bool Workspace::release_held(std::string_view tenant, std::string_view client_id, std::string_view month) {
  return release_where(tenant, client_id, [month](const Json& held) { return held == Json(std::string(month)); });
}

// Drops from each record's "held_after_lock" the entries the predicate accepts. With ["2024-01",
// "2024-02"] and a predicate accepting 2024-01, ["2024-02"] remains; when both are accepted the
// member itself goes. Returns whether anything was saved.
bool Workspace::release_where(std::string_view tenant, std::string_view client_id,
                              const std::function<bool(const Json& month)>& released) {
  std::lock_guard hold(lock_);
  Json data = periods(tenant, client_id);
  bool changed = false;
  for (const char* section : {"statements", "documents"}) {
    if (!data[section].is_object()) continue;
    for (auto& [record_id, stored] : data[section].items()) {
      // Malformed records are stepped over and stay as stored, where matches() would throw, so one
      // of them doesn't keep the others from being released.
      if (!stored.is_object()) continue;
      const auto held = stored.find("held_after_lock");
      if (held == stored.end() || !held->is_array()) continue;
      Json still = Json::array();
      for (const Json& each : *held)
        if (!released(each)) still.push_back(each);
      // The copy is only ever filtered, so equal sizes mean nothing was released. An empty stored
      // array also ends here and causes no save.
      if (still.size() == held->size()) continue;
      // Only the marker changes; the rest of the record stays as stored.
      if (still.empty()) {
        // This erases a member of the record, not an entry of the section being walked, so the
        // loop's iterator stays valid; `held` must not be used afterwards.
        stored.erase("held_after_lock");
      } else {
        *held = std::move(still);
      }
      changed = true;
    }
  }
  if (changed) save_periods(tenant, client_id, data);
  return changed;
}

// Failures are contained at two levels: the inner handler lets the firm's other clients go on, the
// outer one the other firms. Only the exception's type is logged.
void Workspace::release_unlocked_holds() noexcept {
  std::error_code error;
  // The error_code forms don't throw on a file system error: a root that can't be opened gives no
  // iterations, and a failed increment ends the walk.
  for (fs::directory_iterator firm(clients.root(), error), end; !error && firm != end; firm.increment(error)) {
    const std::string tenant = firm->path().filename().string();
    if (!clients::is_tenant_id(tenant)) continue;
    try {
      for (const clients::ClientProfile& profile : clients.list_clients(tenant)) {
        try {
          const std::set<std::string> locked = locked_months(tenant, profile.id);
          (void)release_where(tenant, profile.id, [&locked](const Json& held) {
            // With 2024-01 locked, a marker of ["2024-01", "2024-02"] keeps only 2024-01. A
            // non-string entry is never released. If the locks can't be read, locked_months()
            // throws first and this client's markers stay.
            return held.is_string() && !locked.contains(held.get<std::string>());
          });
        } catch (const std::exception& failure) {
          log_event(LogLevel::warn, std::string(LOGGER), "holds_not_released",
                    {{"exception", LogId(exception_type_name(failure))}});
        }
      }
    } catch (const std::exception& failure) {
      log_event(LogLevel::warn, std::string(LOGGER), "holds_not_released",
                {{"exception", LogId(exception_type_name(failure))}});
    }
  }
}

}  // namespace cw::workspace
