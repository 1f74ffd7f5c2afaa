#pragma once
// Each firm's clients on disk under <data folder>/clients/<tenant>/<client id>/:
// profile, chart, rules, confirmed history, and the firm's remembered bank
// accounts; a client moves between installations as one profile document. Every path is
// built from validated ids and must resolve inside the store's root; every file is
// replaced whole, so readers take no lock.
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/clients/history.h"
#include "app/clients/profile.h"
#include "engine/categorise/chart.h"
#include "engine/categorise/rules.h"
#include "engine/core/atomic_file.h"

namespace cw::clients {

inline constexpr std::size_t MAX_HISTORY = 200000;
inline constexpr std::string_view PROFILE_FORMAT = "sheafwright-client-profile";
inline constexpr int PROFILE_VERSION = 1;

// A deleted client's folder, set aside by one rename before it is removed; no listing
// reads a name that begins so. What the disk would not let go of stays there until the
// client is deleted again or the next start.
inline constexpr std::string_view REMOVED_PREFIX = ".removed-";
inline constexpr std::string_view NO_CLIENT = "That client does not exist.";

// What a client's delete did.
enum class Deleted {
  none = 0,         // no such client, nor a folder an earlier delete left
  whole = 1,        // the client is gone and nothing of it is left
  folder_left = 2,  // the client is gone, but the disk kept some of its folder
};

// Clients of a firm whose folders or profiles the disk failed to read, by id: a list
// without them would say they are gone.
class ClientsUnreadable : public DiskUnreadable {
 public:
  explicit ClientsUnreadable(std::vector<std::string> ids)
      : DiskUnreadable("clients could not be read", EIO), ids_(std::move(ids)) {}
  std::string_view type_name() const override { return "ClientsUnreadable"; }
  const std::vector<std::string>& ids() const { return ids_; }

 private:
  std::vector<std::string> ids_;
};

bool is_tenant_id(std::string_view id);
bool is_client_id(std::string_view id);

// How the store's files are written: through a hidden ".<name>.<16 hex>.tmp" and one
// rename, never retried.
AtomicWriteOptions store_write();
// One line of ASCII JSON, written so, into a folder that exists: a client's folder is
// made only with the client, so a write that loses the race with its delete brings
// none back.
void write_store_json(const std::filesystem::path& path, const Json& value,
                      const AtomicWriteOptions& options = store_write());
void write_store_text(const std::filesystem::path& path, std::string_view text,
                      const AtomicWriteOptions& options = store_write());
// None when the path is no regular file; InvalidValue on a byte-order mark,
// malformed UTF-8 or malformed JSON.
std::optional<Json> read_store_json(const std::filesystem::path& path);

class ClientStore {
 public:
  using Hook = std::function<void(const std::string& tenant, const std::string& client_id)>;

  // Each file is synced by `sync` as it is written (fsync when empty), its old text
  // kept by `link` meanwhile (link when empty), and moved into place by `rename`
  // (std::filesystem::rename when empty); tests stand in for a disk that does not
  // confirm a write, has no hard links or whose rename is no atomic replace.
  explicit ClientStore(const std::filesystem::path& data_dir, std::function<int(int descriptor)> sync = {},
                       LinkCall link = {}, RenameCall rename = {});

  const std::filesystem::path& root() const { return root_; }
  // Called in order, under the lock, before a client is removed; a failing hook
  // stops the removal.
  std::vector<Hook> before_delete;
  // Removes one entry of a folder being deleted (a file, a link or an emptied folder),
  // setting `error` where it cannot; std::filesystem::remove when empty. Tests stand in
  // for a disk that refuses one.
  std::function<void(const std::filesystem::path& entry, std::error_code& error)> remove_entry = {};

  std::filesystem::path client_path(std::string_view tenant, std::string_view client_id) const;
  // (changes counted by this store, chart, rules and history modification times in ns).
  std::array<std::int64_t, 4> revision(std::string_view tenant, std::string_view client_id) const;

  // ClientsUnreadable where the disk fails to read some of them.
  std::vector<ClientProfile> list_clients(std::string_view tenant) const;
  ClientProfile get(std::string_view tenant, std::string_view client_id) const;
  ClientProfile create(std::string_view tenant, std::string_view name, std::optional<std::string> province = std::nullopt);
  void save_profile(std::string_view tenant, const ClientProfile& profile);
  // Reads the profile, lets `change` alter it and saves it, all under the store's
  // lock, so two overlapping changes of one client never lose one. Whatever
  // `change` throws leaves the client as it was.
  ClientProfile update_profile(std::string_view tenant, std::string_view client_id,
                               const std::function<void(ClientProfile&)>& change);
  // Hooks, then the client's folder is set aside by one rename (the client is gone from
  // then on), its accounts are forgotten, and the folder is removed. A rename or an
  // accounts file the disk refuses leaves the client whole and throws (a filesystem_error
  // for a full or read-only disk, else WriteNotKept). Where only a folder an earlier delete
  // left is there, it is removed.
  Deleted delete_client(std::string_view tenant, std::string_view client_id);
  // Whether a delete of the client left some of its folder on the disk.
  bool left_over(std::string_view tenant, std::string_view client_id) const;
  bool delete_tenant(std::string_view tenant);

  std::optional<categorise::Chart> chart(std::string_view tenant, std::string_view client_id) const;
  void save_chart(std::string_view tenant, std::string_view client_id, const categorise::Chart& chart);
  // Another module's file in the client's folder (the company file it was last posted
  // to), written under the lock while the client is there.
  void save_file(std::string_view tenant, std::string_view client_id, std::string_view name, const Json& value);
  std::vector<categorise::Rule> rules(std::string_view tenant, std::string_view client_id) const;
  void save_rules(std::string_view tenant, std::string_view client_id, const std::vector<categorise::Rule>& rules);

  // Every readable entry of the history, in file order.
  std::vector<categorise::Confirmation> history(std::string_view tenant, std::string_view client_id) const;
  struct HistoryCounts {
    std::size_t confirmed = 0;
    std::size_t seeded = 0;
    bool operator==(const HistoryCounts&) const = default;
  };
  HistoryCounts history_counts(std::string_view tenant, std::string_view client_id) const;
  // Replaces everything under `scope` with `entries`, placed after every kept
  // entry. A key outside the scope is the caller's fault (std::invalid_argument);
  // more than MAX_HISTORY members is refused. Either way nothing is written.
  void record(std::string_view tenant, std::string_view client_id, std::string_view scope,
              const std::vector<std::pair<std::string, categorise::Confirmation>>& entries);
  // How many entries went; the file is written even when none did.
  std::size_t forget(std::string_view tenant, std::string_view client_id, std::string_view scope);
  // Seed import id to its number of entries, in first-seen order; keys only.
  std::vector<std::pair<std::string, std::size_t>> imports(std::string_view tenant, std::string_view client_id) const;

  // The client profile document, as the client's files stand.
  Json export_profile(std::string_view tenant, std::string_view client_id) const;
  // A new client from a profile document; refusals are ClientErrors and leave no
  // client behind. Its files are written under a name no listing reads and the
  // client appears by one rename, so a kill leaves it whole or absent.
  ClientProfile import_profile(std::string_view tenant, const Json& data);
  // What writes cut short by a kill left in the firms' and clients' folders: the
  // temporary files of state writes and imports never published. Once, at start,
  // before any write, and what deletes left of clients' folders; returns how many went.
  // Accounts remembered for a client whose folder is gone (a delete cut short) are
  // forgotten too.
  int remove_unfinished();

  std::vector<std::pair<std::string, std::string>> remembered_accounts(std::string_view tenant) const;
  void remember_accounts(std::string_view tenant, std::string_view client_id, const std::vector<std::string>& account_keys);

 private:
  std::filesystem::path tenant_dir(std::string_view tenant) const;
  std::filesystem::path client_dir(std::string_view tenant, std::string_view client_id) const;
  std::filesystem::path existing(std::string_view tenant, std::string_view client_id) const;
  // A file of the existing client's folder as read_store_json reads it, read again where
  // a write of it or the client's delete was in its way (read_settled); ClientError
  // NO_CLIENT where the client is gone.
  std::optional<Json> client_json(std::string_view tenant, std::string_view client_id, std::string_view name) const;
  HistoryMembers client_history(std::string_view tenant, std::string_view client_id) const;
  void touch(std::string_view tenant, std::string_view client_id);
  // Removes the tree without following links (a link goes, its target stays), passing
  // over whatever cannot be removed; whether nothing of it is left.
  bool remove_tree(const std::filesystem::path& path) const;
  // Drops from the firm's remembered accounts each one whose client `gone` names;
  // writes only when one went.
  void forget_accounts_of(std::string_view tenant, const std::function<bool(const std::string&)>& gone);
  // A new client's record, its name checked; nothing written.
  ClientProfile new_profile(std::string_view name, std::optional<std::string> province) const;

  std::filesystem::path root_;
  AtomicWriteOptions write_ = store_write();
  std::recursive_mutex lock_;
  mutable std::mutex revision_lock_;
  std::map<std::pair<std::string, std::string>, std::int64_t> revisions_;
};

}  // namespace cw::clients
