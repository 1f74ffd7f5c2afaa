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
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/clients/store.h"
#include "app/service/auth.h"
#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "app/workspace/files.h"
#include "app/workspace/intake_source.h"
#include "engine/core/date.h"
#include "engine/core/json.h"
#include "engine/readiness/packs/packs.h"
#include "engine/readiness/records/documents.h"
#include "engine/readiness/readiness/expected.h"
#include "engine/readiness/readiness/readiness.h"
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

// A batch's documents that belong to its client, each with the number of
// cross-channel duplicate flags the intake put on it; keys in code-point order.
using BatchRefs = std::map<std::string, std::int64_t>;
struct BatchLink {
  std::string client_id;
  BatchRefs refs = {};
  bool operator==(const BatchLink&) const = default;
};
// A firm's batches as the intake links them, by batch id.
using BatchLinks = std::map<std::string, BatchLink>;
// The refs as a batch's stamp shows them: [["document_1", 0], ["document_2", 1]].
std::string refs_text(const BatchRefs& refs);

// The months asked, in the order first asked, each with its readiness.
using MonthReadiness = std::vector<std::pair<std::string, readiness::Readiness>>;
// A stored expected list read as records; none for null (never confirmed).
std::optional<std::vector<readiness::ExpectedAccount>> expected_list(const Json& stored);

// Every stored run and batch, each store's as all_runs lists them.
struct StoredRuns {
  std::vector<RunMeta> runs;
  std::vector<RunMeta> batches;
};

using AfterHarvest = std::function<void(const Principal& who)>;
// Per month, the statement rows of a client without a confirmed receipt; none
// where the month was not measured.
using ReceiptsCounts = std::function<std::map<std::string, std::optional<std::int64_t>>(
    const std::string& tenant, const std::string& client_id)>;

struct WorkspaceOptions {
  // Every workspace file is written with these; tests stand in for the rename.
  AtomicWriteOptions write = single_rename();
};

// The workspace's lock: recursive, and while held, the holder's reads of workspace
// files go to the disk, since what is read under it may be written back.
class StateLock {
 public:
  void lock() {
    mutex_.lock();
    begin_fresh_reads();
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    begin_fresh_reads();
    return true;
  }
  void unlock() {
    end_fresh_reads();
    mutex_.unlock();
  }

 private:
  std::recursive_mutex mutex_;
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
  // The local date whose month ends the practice grid's default range; today's
  // when empty. Tests pin it.
  std::function<Date()> today;
  // Packs a download's entries, in order, into a zip; tests stand in for it.
  std::function<std::string(const std::vector<std::pair<std::string, std::string>>&)> pack_zip = readiness::zip_files;

  // Held by every operation that writes a workspace file. The operations below
  // whose comment says "unlocked" take no lock themselves: a caller that reads a
  // file to write it back holds this across both.
  StateLock& lock() { return lock_; }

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
  // Every user's saved grid filters of the firm, by user id. Unlocked; the caller
  // refuses a damaged file before it reads the one it changes.
  void save_filters(std::string_view tenant, const Json& filters);

  // Brings one run's records up to date under the run's client. `read` is the run's
  // result as a caller already read it: used while "result.json" is still the file
  // read, else the view stored with the result, and where there is none made from it,
  // the file is read again.
  void harvest_run(std::string_view tenant, const RunMeta& meta, const StoredResult* read = nullptr);
  // Removes every record a run or batch left under the client, with its stamp,
  // and saves the file. Unlocked.
  void drop_source(std::string_view tenant, std::string_view client_id, std::string_view key);
  // Where a run's or batch's stored result lies; the id is not checked.
  static std::filesystem::path result_path(const RunStore& store, std::string_view run_id);

  // The firm's batches as the intake links them; empty without an intake.
  BatchLinks document_links(std::string_view tenant) const;
  // The batch's client and its documents there, or none. Builds the intake links
  // when none are handed in.
  std::optional<BatchLink> batch_link(std::string_view tenant, const RunMeta& meta,
                                      const BatchLinks* links = nullptr) const;
  // Brings one batch's document records up to date under the link's client.
  void harvest_batch(std::string_view tenant, const RunMeta& meta, const std::optional<BatchLink>& link);

  // The client's "workspace.json" with "expected" and "months" present.
  Json state(std::string_view tenant, std::string_view client_id) const;
  // Unlocked; DamagedStateFile as save_periods.
  void save_state(std::string_view tenant, std::string_view client_id, const Json& data);
  // The confirmed list, or none when never confirmed.
  std::optional<std::vector<readiness::ExpectedAccount>> expected(std::string_view tenant,
                                                                  std::string_view client_id) const;
  // The month's entry with its six keys, defaults filled in.
  Json month_state(std::string_view tenant, std::string_view client_id, std::string_view month) const;
  // The one way a month's entry changes: read, `change`, write, under the lock. A
  // throwing `change` writes nothing.
  Json update_month(std::string_view tenant, std::string_view client_id, std::string_view month,
                    const std::function<void(Json& entry)>& change);
  // Whether the client's month state reads, so that a lock can be told from it;
  // ClientError as client_dir.
  bool lock_readable(std::string_view tenant, std::string_view client_id) const;
  // The month's entry as views report it: month_state, or, when the state does
  // not read, every member null: a lock not checked is never reported open.
  Json reported_state(std::string_view tenant, std::string_view client_id, std::string_view month) const;
  // The months that refuse changes; empty for a client that does not exist. A
  // state file that cannot be read, or a month entry that is neither empty nor an
  // object, throws: no lock could be checked.
  std::set<std::string> locked_months(std::string_view tenant, std::string_view client_id) const;

  // Marks a post into the client's months as under way until the handle goes:
  // such a month is not locked meanwhile, so its records gain no event after
  // their lock. The caller holds lock() across its own lock check and this call.
  std::shared_ptr<void> start_posting(std::string_view tenant, std::string_view client_id,
                                      const std::set<std::string>& months);
  // Whether a post into the client's month is under way.
  bool posting_into(std::string_view tenant, std::string_view client_id, std::string_view month) const;

  MonthReadiness readiness_of(std::string_view tenant, std::string_view client_id,
                              const std::vector<std::string>& months) const;
  readiness::Readiness readiness(std::string_view tenant, std::string_view client_id, const std::string& month) const;

  // Appends the event to the run's statement records the refs name (none: all);
  // how many. Writes only when one matched.
  std::int64_t record_event(std::string_view tenant, std::string_view run_id,
                            const std::optional<std::vector<std::string>>& refs, const readiness::Event& event);
  std::int64_t record_document_event(std::string_view tenant, std::string_view batch_id,
                                     const std::optional<std::vector<std::string>>& refs,
                                     const readiness::Event& event);
  // Sets the batch's document records the refs name aside, replacing only their set-aside.
  std::int64_t set_aside_documents(const Principal& who, std::string_view batch_id,
                                   const std::vector<std::string>& refs, const readiness::SetAside& aside);
  // The records held apart from the month (they arrived after it was locked)
  // count in it from now on; writes only when one was held, and says whether it did.
  bool release_held(std::string_view tenant, std::string_view client_id, std::string_view month);
  // At start, for every firm's clients: the records still held apart from a month that
  // is no longer locked (a reopen whose release the disk refused) count in it. Logs and
  // never throws.
  void release_unlocked_holds() noexcept;
  // The locked months the records of one file of a run or batch ("statement" or
  // "document") are held apart from, in month order, the source harvested first;
  // `ref` stands for its split parts ("<ref>.s1") too. Empty when the source has
  // no client or none is held.
  std::vector<std::string> held_apart(std::string_view tenant, std::string_view kind, const RunMeta& meta,
                                      std::string_view ref);
  // The months the run's filed statement records count in.
  std::set<std::string> run_months(std::string_view tenant, std::string_view run_id,
                                   const std::optional<std::vector<std::string>>& refs = std::nullopt) const;
  // The months the run's statements count in as its stored result has them.
  std::set<std::string> result_months(const RunMeta& meta) const;
  // The batch's client and the months of its filed document records.
  std::pair<std::optional<std::string>, std::set<std::string>> batch_months(std::string_view tenant,
                                                                           std::string_view batch_id) const;

  // One firm's runs and batches. A run that cannot be harvested is logged and
  // passed over; a firm id that is refused goes to the caller.
  void harvest(std::string_view tenant, const std::vector<RunMeta>& runs, const std::vector<RunMeta>& batches);
  // The caller's firm, then the after-harvest hooks.
  void harvest_for(const Principal& who);
  // The firm a stored run belongs to, or none.
  std::optional<std::string> tenant_of(RunStore& store, std::string_view run_id);
  // Every firm; logs and never throws.
  void harvest_all() noexcept;
  // The same over the runs and batches as the caller just listed them.
  void harvest_all(const StoredRuns& listed) noexcept;
  // The records of a deleted run or batch go with it.
  void forget(std::string_view tenant, std::string_view key);
  // The client under which a source's records sit, or none.
  std::optional<std::string> client_of(std::string_view tenant, std::string_view key) const;

 private:
  // What one harvest read of the firm's shared files, kept for its runs and batches:
  // the index once and each client's records once, so a harvest costs what its runs
  // hold. Good while no save of another meanwhile (`saves_seen`).
  struct HarvestPass {
    std::uint64_t saves_seen = 0;
    std::optional<Json> index;
    std::map<std::string, Json, std::less<>> periods;
  };
  // The pass as it stands, or anew where another saved since. Locked.
  void renew(HarvestPass& pass) const;
  Json& pass_index(HarvestPass& pass, std::string_view tenant) const;
  // ClientError as periods.
  Json& pass_periods(HarvestPass& pass, std::string_view tenant, const std::string& client_id) const;
  void harvest_run_in(HarvestPass& pass, std::string_view tenant, const RunMeta& meta, const StoredResult* read);
  void harvest_batch_in(HarvestPass& pass, std::string_view tenant, const RunMeta& meta,
                        const std::optional<BatchLink>& link);

  std::string stamp(const std::filesystem::path& folder, const std::string& client_id) const;
  // Each month `released` names leaves the held markers of the client's records; writes
  // only when one went, and says whether it did.
  bool release_where(std::string_view tenant, std::string_view client_id,
                     const std::function<bool(const Json& month)>& released);

  WorkspaceOptions options_;
  StateLock lock_;
  // Every save of a client's records or of a firm's index, under lock_.
  std::uint64_t saves_ = 0;
  // Firm of each stored run, by "<store kind>:<run id>"; housekeeping and request
  // threads share it.
  std::mutex tenants_lock_;
  std::map<std::string, std::string> tenants_;
  // "<tenant>/<client id>/<month>" of every post under way, once per post.
  mutable std::mutex posting_lock_;
  std::multiset<std::string> posting_;
};

}  // namespace cw::workspace
