#pragma once
// The month-end workspace store: for each client of each firm, the period records
// harvested from stored run and document-batch results (so a record outlives the
// run it came from), the firm's index of which client holds each source's
// records, and the harvests that keep them current. Nothing is held in memory but
// the firm of each stored run: every record is read from its file when needed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/clients/store.h"
#include "app/service/auth.h"
#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "app/workspace/files.h"
#include "app/workspace/intake_source.h"
#include "engine/core/json.h"
#include "engine/readiness/records/documents.h"
#include "engine/readiness/records/records.h"

namespace cw::workspace {

inline constexpr std::string_view RUNS_PREFIX = "runs:";
inline constexpr std::string_view DOCUMENTS_PREFIX = "documents:";
// The firm of every run of a storage that cannot tell one firm from another.
inline constexpr std::string_view LOCAL_FIRM = "local";
inline constexpr std::string_view FIRM_NOT_KNOWN = "That firm is not known.";

// The key that names where records came from.
std::string run_key(std::string_view run_id);
std::string batch_key(std::string_view batch_id);

using AfterHarvest = std::function<void(const Principal& who)>;
// Per month, the statement rows of a client without a confirmed receipt; none
// where the month was not measured.
using ReceiptsCounts = std::function<std::map<std::string, std::optional<std::int64_t>>(
    const std::string& tenant, const std::string& client_id)>;

struct WorkspaceOptions {
  // Every workspace file is written with these; tests stand in for the rename.
  AtomicWriteOptions write = single_rename();
};

class Workspace {
 public:
  Workspace(RunStore& runs, RunStore& documents, clients::ClientStore& clients,
            const IntakeSource* intake = nullptr, WorkspaceOptions options = {});
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  RunStore& runs;
  RunStore& documents;
  clients::ClientStore& clients;
  const IntakeSource* intake;
  // Run in order after a harvest made for a caller; a failing one is logged and
  // the next still runs.
  std::vector<AfterHarvest> after_harvest;
  ReceiptsCounts receipts_counts;

  // Held by every operation that writes a workspace file. The operations below
  // whose comment says "unlocked" take no lock themselves: a caller that reads a
  // file to write it back holds this across both.
  std::recursive_mutex& lock() { return lock_; }

  // The firm's folder (it need not exist); ClientError FIRM_NOT_KNOWN for an id
  // of another form or one whose folder resolves anywhere but directly under the root.
  std::filesystem::path tenant_dir(std::string_view tenant) const;
  // The existing client's folder; ClientError as the client store refuses.
  std::filesystem::path client_dir(std::string_view tenant, std::string_view client_id) const;

  // The client's "periods.json" with "statements", "documents" and "sources"
  // present (a missing one appended empty). Unlocked.
  Json periods(std::string_view tenant, std::string_view client_id) const;
  // Unlocked. Throws DamagedStateFile, writing nothing, when the file on disk
  // cannot be read as period records.
  void save_periods(std::string_view tenant, std::string_view client_id, const Json& data);
  std::vector<readiness::StatementRecord> statements(std::string_view tenant, std::string_view client_id) const;
  std::vector<readiness::DocumentRecord> document_list(std::string_view tenant, std::string_view client_id) const;
  // The firm's index, source key to client id, as an object. Unlocked.
  Json index(std::string_view tenant) const;
  // Unlocked; DamagedStateFile as save_periods.
  void save_index(std::string_view tenant, const Json& index);

  // Brings one run's records up to date under the run's client.
  void harvest_run(std::string_view tenant, const RunMeta& meta);
  // Removes every record a run or batch left under the client, with its stamp,
  // and saves the file. Unlocked.
  void drop_source(std::string_view tenant, std::string_view client_id, std::string_view key);
  // Where a run's or batch's stored result lies; the id is not checked.
  static std::filesystem::path result_path(const RunStore& store, std::string_view run_id);

  // One firm's runs and batches. A run that cannot be harvested is logged and
  // passed over; a firm id that is refused goes to the caller.
  void harvest(std::string_view tenant, const std::vector<RunMeta>& runs, const std::vector<RunMeta>& batches);
  // The caller's firm, then the after-harvest hooks.
  void harvest_for(const Principal& who);
  // The firm a stored run belongs to, or none.
  std::optional<std::string> tenant_of(RunStore& store, std::string_view run_id);
  // Every firm; logs and never throws.
  void harvest_all() noexcept;
  // The records of a deleted run or batch go with it.
  void forget(std::string_view tenant, std::string_view key);
  // The client under which a source's records sit, or none.
  std::optional<std::string> client_of(std::string_view tenant, std::string_view key) const;

 private:
  std::string stamp(const std::filesystem::path& folder, const std::string& client_id) const;

  WorkspaceOptions options_;
  std::recursive_mutex lock_;
  // Firm of each stored run, by "<store kind>:<run id>"; housekeeping and request
  // threads share it.
  std::mutex tenants_lock_;
  std::map<std::string, std::string> tenants_;
};

}  // namespace cw::workspace
