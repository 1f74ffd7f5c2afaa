// Each client's "workspace.json": the confirmed expected accounts and the state of
// each month a person touched, and the months that refuse changes.
#include "app/clients/profile.h"
#include "app/workspace/workspace.h"

namespace cw::workspace {
namespace {

namespace fs = std::filesystem;

// The result points into `data`, so `data` must outlive it. `at` throws when "months" is absent,
// but state() always fills that key in, so for its callers only the type check can fail.
const Json& months_of(const Json& data) {
  const Json& months = data.at("months");
  if (!months.is_object()) throw InvalidValue("a client's months are not an object");
  return months;
}

// An absent key and a stored null read the same to callers.
Json stored_or_null(const Json& entry, const char* key) {
  const auto found = entry.find(key);
  return found == entry.end() ? Json(nullptr) : *found;
}

}  // namespace

// Falls back to {"expected": null, "months": {}} when nothing is stored or the stored value is not
// an object. Other keys in the file stay in the result, so a later save writes them back.
Json Workspace::state(std::string_view tenant, std::string_view client_id) const {
  std::optional<Json> stored = read_json(client_dir(tenant, client_id) / STATE);
  Json data = stored && stored->is_object() ? std::move(*stored) : Json::object();
  if (!data.contains("expected")) data["expected"] = nullptr;
  if (!data.contains("months")) data["months"] = Json::object();
  return data;
}

// update_month calls this with lock_ already held, so lock_ must be a mutex that the same thread
// can take again.
void Workspace::save_state(std::string_view tenant, std::string_view client_id, const Json& data) {
  const fs::path path = client_dir(tenant, client_id) / STATE;
  std::lock_guard hold(lock_);
  // state() gives an empty state for a stored value that is not an object, so without this check a
  // save could replace a file's locks with that fallback.
  refuse_damaged(path);
  write_client_json(path, data, options_.write);
}

std::optional<std::vector<readiness::ExpectedAccount>> Workspace::expected(std::string_view tenant,
                                                                           std::string_view client_id) const {
  return expected_list(state(tenant, client_id).at("expected"));
}

// None and an empty list are different answers: null means no list is stored, while [] is a stored
// list without accounts. Locking a month keeps the two apart in "expected_at_lock".
std::optional<std::vector<readiness::ExpectedAccount>> expected_list(const Json& stored) {
  if (stored.is_null()) return std::nullopt;
  if (!stored.is_array()) throw InvalidValue("an expected-account list is not a list");
  std::vector<readiness::ExpectedAccount> accounts;
  for (const Json& each : stored) accounts.push_back(readiness::ExpectedAccount::from_json(each));
  return accounts;
}

// Gives the month in one fixed shape, whatever was stored. An entry of only {"due": "2024-05-10"}
// comes back with that due date, "locked" and "expected_frozen" false, an empty log and null for
// the rest, and a month with no entry differs only in its null "due".
Json Workspace::month_state(std::string_view tenant, std::string_view client_id, std::string_view month) const {
  const Json data = state(tenant, client_id);
  const Json& months = months_of(data);
  const auto found = months.find(std::string(month));
  Json entry = Json::object();
  // A falsy entry counts as an untouched month. A truthy one that is no object is refused, because
  // reading it as untouched would report a possible lock as open.
  if (found != months.end() && readiness::stored::truthy(*found)) {
    if (!found->is_object()) throw InvalidValue("a month's entry is not an object");
    entry = *found;
  }
  Json log = Json::array();
  if (const auto stored = entry.find("log"); stored != entry.end() && readiness::stored::truthy(*stored)) {
    if (!stored->is_array()) throw InvalidValue("a month's log is not a list");
    log = *stored;
  }
  // Built from nothing, so a stored key not named here is dropped, and update_month then writes
  // the entry back without it. A new month field has to be added here and in reported_state.
  Json normal = Json::object();
  normal["assignee"] = stored_or_null(entry, "assignee");
  normal["due"] = stored_or_null(entry, "due");
  normal["locked"] = readiness::stored::truthy(stored_or_null(entry, "locked"));
  normal["log"] = std::move(log);
  normal["expected_at_lock"] = stored_or_null(entry, "expected_at_lock");
  normal["expected_frozen"] = readiness::stored::truthy(stored_or_null(entry, "expected_frozen"));
  return normal;
}

// Reading, changing and writing happen under one hold of lock_, so two changes to the same client
// cannot overwrite each other. What is returned is the entry as saved.
Json Workspace::update_month(std::string_view tenant, std::string_view client_id, std::string_view month,
                             const std::function<void(Json& entry)>& change) {
  std::lock_guard hold(lock_);
  Json data = state(tenant, client_id);
  Json entry = month_state(tenant, client_id, month);
  // `change` may throw to refuse, as the lock and reopen routes do. Nothing has been written at
  // this point, so the file stays as it was.
  change(entry);
  data["months"][std::string(month)] = entry;
  save_state(tenant, client_id, data);
  return entry;
}

bool Workspace::lock_readable(std::string_view tenant, std::string_view client_id) const {
  return !is_damaged(client_dir(tenant, client_id) / STATE, {"months"});
}

// For views that must still answer when the state is damaged. A null "locked" means the lock is
// unknown, which callers must not read as false.
Json Workspace::reported_state(std::string_view tenant, std::string_view client_id, std::string_view month) const {
  if (lock_readable(tenant, client_id)) return month_state(tenant, client_id, month);
  Json unknown = Json::object();
  // The same keys as month_state gives, so callers can index either result without first testing
  // for the key.
  for (const char* key : {"assignee", "due", "locked", "log", "expected_at_lock", "expected_frozen"})
    unknown[key] = nullptr;
  return unknown;
}

std::set<std::string> Workspace::locked_months(std::string_view tenant, std::string_view client_id) const {
  fs::path folder;
  try {
    folder = client_dir(tenant, client_id);
  } catch (const clients::ClientError&) {
    // A client the store refuses has no locked months here, while a damaged state below is an
    // error.
    return {};
  }
  // A state that cannot be read is no proof that nothing is locked.
  refuse_damaged(folder / STATE);
  // Kept in a named variable because the loop walks a reference into it.
  const Json data = state(tenant, client_id);
  std::set<std::string> locked;
  for (const auto& [month, entry] : months_of(data).items()) {
    // An empty entry is an untouched month; any other that is no object cannot
    // be told from a lock, so it is refused as month_state refuses it.
    if (!entry.is_object()) {
      if (readiness::stored::truthy(entry)) throw InvalidValue("a month's entry is not an object");
      continue;
    }
    if (readiness::stored::truthy(stored_or_null(entry, "locked"))) locked.insert(month);
  }
  return locked;
}

// Gives the months that the records of one file were held apart from, sorted and without repeats.
// It harvests first, then finds the run's or batch's client, and gives nothing when there is none.
std::vector<std::string> Workspace::held_apart(std::string_view tenant, std::string_view kind, const RunMeta& meta,
                                               std::string_view ref) {
  const bool statement = kind == "statement";
  // What the inbox shows must be what the month-end shows.
  if (statement) {
    harvest_run(tenant, meta);
  } else {
    harvest_batch(tenant, meta, batch_link(tenant, meta));
  }
  const std::string& run_id = meta.run_id;
  const auto client = client_of(tenant, statement ? run_key(run_id) : batch_key(run_id));
  if (!client) return {};
  const auto of_file = [&](const std::string& name) {
    // With ref "f1" this takes "f1" and "f1.s2" but not "f10", because the ".s" must follow the
    // ref directly. An empty ref matches only a record whose own ref is empty.
    return name == ref || (!ref.empty() && name.starts_with(std::string(ref) + ".s"));
  };
  std::set<std::string> months;
  const auto take = [&](const auto& records, const auto& source) {
    for (const auto& record : records)
      if (source(record) == run_id && of_file(record.ref))
        months.insert(record.held_after_lock.begin(), record.held_after_lock.end());
  };
  if (statement) {
    take(statements(tenant, *client), [](const readiness::StatementRecord& record) { return record.run_id; });
  } else {
    take(document_list(tenant, *client), [](const readiness::DocumentRecord& record) { return record.batch_id; });
  }
  return {months.begin(), months.end()};
}

// Marks the months as being posted into until the last copy of the returned handle is gone, so the
// caller must keep it for the whole post. The handle refers to this Workspace and must not outlive
// it.
std::shared_ptr<void> Workspace::start_posting(std::string_view tenant, std::string_view client_id,
                                               const std::set<std::string>& months) {
  std::vector<std::string> keys;
  // posting_into builds the same key, for example "t1/c7/2024-03"; change both together or marks
  // are no longer found.
  for (const std::string& month : months)
    keys.push_back(std::string(tenant) + "/" + std::string(client_id) + "/" + month);
  {
    std::lock_guard hold(posting_lock_);
    for (const std::string& key : keys) posting_.insert(key);
  }
  // The pointer only carries the deleter, which takes the marks back and does not delete the
  // Workspace.
  return std::shared_ptr<void>(static_cast<void*>(this), [this, keys](void*) {
    std::lock_guard hold(posting_lock_);
    // Erasing by iterator takes out one entry, not all that equal the key: overlapping posts into
    // a month count on posting_ holding one mark for each.
    for (const std::string& key : keys) posting_.erase(posting_.find(key));
  });
}

// The lock route calls this while lock_ is held, so code holding posting_lock_ must not go on to
// take lock_.
bool Workspace::posting_into(std::string_view tenant, std::string_view client_id, std::string_view month) const {
  std::lock_guard hold(posting_lock_);
  return posting_.contains(std::string(tenant) + "/" + std::string(client_id) + "/" + std::string(month));
}

}  // namespace cw::workspace
