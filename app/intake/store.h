#pragma once
// The intake item store: one folder per item under the store's root, holding the
// record "item.json" and the item's bytes under a fixed name. Writes of records and the
// three locked moves share one re-entrant lock; reads take none and see whole records.
// Records read are remembered with the identity of their file, so a listing of the
// whole inbox looks each record up by one stat and parses only what changed.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/intake/claimant.h"
#include "app/intake/records.h"
#include "engine/core/atomic_file.h"
#include "engine/intake/types.h"

namespace cw::intake {

// Who a new item belongs to and how it came.
struct NewItem {
  std::string tenant;
  std::string owner;
  std::string arrival_id;
  std::string channel = std::string(channel_name(Channel::upload));
  std::optional<std::string> client_id = std::nullopt;
};

// What another channel may say about a file as it stores it.
struct AddOptions {
  std::optional<std::string> sender = std::nullopt;
  std::optional<std::string> refusal = std::nullopt;     // a code of SENTENCES
  std::optional<std::string> quarantine = std::nullopt;  // a code of QUARANTINE
  std::optional<std::string> currency = std::nullopt;
};

class LocalIntakeStore {
 public:
  // Resolves the root and creates it (owner-only) when it is missing. `write` carries the
  // rename seam of the record writes.
  explicit LocalIntakeStore(const std::filesystem::path& root, AtomicWriteOptions write = {});
  virtual ~LocalIntakeStore() = default;
  LocalIntakeStore(const LocalIntakeStore&) = delete;
  LocalIntakeStore& operator=(const LocalIntakeStore&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Stores one offered file: its first bytes decide its kind, the rest is copied in
  // pieces and counted, stopping at the piece that passes `max_file`. A refused file is
  // an item without bytes. On an error the item's folder is removed and the error passes on.
  IntakeItem add(const NewItem& who, const Offered& offered, std::int64_t max_file,
                 const std::optional<std::set<FileKind>>& accepted, const AddOptions& options = {});
  // One document photographed as several pages; `max_file` bounds them together.
  IntakeItem add_capture(const NewItem& who, std::span<const Offered> pages, std::int64_t max_file,
                         const std::set<FileKind>& accepted);
  // A file its channel refused, recorded without bytes.
  IntakeItem add_refused(const NewItem& who, std::string_view name, std::string_view refusal,
                         const std::optional<std::string>& sender = std::nullopt,
                         const std::optional<std::string>& quarantine = std::nullopt);

  // Writes the record; nothing when the item's folder is gone. A record written in
  // "processing" is written by the claim's holder, which is named beside it first.
  void update(const IntakeItem& item);
  // Moves `source` in as the item's one stored file; the caller writes the record.
  void replace_file(IntakeItem& item, const std::filesystem::path& source, std::string_view stored_name);
  // Deletes the item's bytes; `size` keeps telling how large they were.
  void forget_file(IntakeItem& item);

  // The item's folder, directly in the root; none for an id of another form or a
  // folder that resolves elsewhere. The folder need not exist.
  std::optional<std::filesystem::path> dir(std::string_view item_id) const;

  // A damaged record reads as absent; nothing is repaired.
  std::optional<IntakeItem> read(std::string_view item_id) const;
  // Another tenant's item reads as absent.
  std::optional<IntakeItem> get(std::string_view tenant, std::string_view item_id) const;
  // Newest first, by (received_at, item_id).
  std::vector<IntakeItem> all_items() const;
  std::vector<IntakeItem> items(std::string_view tenant) const;
  // Oldest first.
  std::vector<IntakeItem> arrival(std::string_view tenant, std::string_view arrival_id) const;

  // The item moved to "processing" for this caller when it is in one of `states`.
  std::optional<IntakeItem> claim(std::string_view tenant, std::string_view item_id,
                                  const std::set<State>& states = {State::received});
  // The item moved to `to_state` when it is in one of `states` and `change` (which may
  // alter it first) accepts; a refusal writes nothing.
  std::optional<IntakeItem> transition(std::string_view tenant, std::string_view item_id,
                                       const std::set<State>& states, State to_state,
                                       const std::function<bool(IntakeItem&)>& change);
  // Every "received" item of the arrival moved to "processing", oldest first.
  std::vector<IntakeItem> claim_arrival(std::string_view tenant, std::string_view arrival_id);

  // A regular file directly in the item's folder: `name`, or the stored file.
  std::optional<std::filesystem::path> file_path(const IntakeItem& item,
                                                 std::optional<std::string_view> name = std::nullopt) const;
  // The process that last wrote the item in "processing"; none when no claim names one.
  std::optional<Claimant> claimant(const IntakeItem& item) const;
  // Best effort, no lock: whether the folder existed and is gone.
  bool remove(std::string_view item_id);
  // At start: the hidden files that writes killed mid-way left in item folders go. A
  // folder whose record does not read keeps them: they may be all that is left of it.
  // Returns how many went.
  int tidy_at_start();

 protected:
  // Called after every record write, outside the lock.
  virtual void saved(const IntakeItem& item) { (void)item; }

 private:
  // Which file a remembered record was read from: a record rewritten by its rename is
  // a new file, and one rewritten in place has a newer time, so either reads afresh.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  // A record that does not read is remembered as absent until its file changes.
  struct Remembered {
    Stamp stamp;
    std::optional<IntakeItem> item;
  };
  static Stamp stamp_of(const struct stat& seen);

  void write(const IntakeItem& item);
  std::filesystem::path new_folder(IntakeItem& item);
  std::filesystem::path folder_of(std::string_view item_id) const;
  void remember(const std::string& item_id, const Stamp& stamp, const std::optional<IntakeItem>& item) const;
  void forget(const std::string& item_id) const;
  // The record in `folder`, which `dir` gives for `item_id`, read again where a write of
  // it was in the way.
  std::optional<IntakeItem> read_record(const std::filesystem::path& folder, const std::string& item_id) const;
  std::optional<IntakeItem> read_record_once(const std::filesystem::path& folder, const std::string& item_id) const;

  std::filesystem::path root_;
  AtomicWriteOptions write_options_;
  mutable std::recursive_mutex lock_;
  mutable std::mutex remembered_lock_;
  mutable std::unordered_map<std::string, Remembered> remembered_;
};

// What the month-end workspace reads of a firm's items, newest first.
struct IntakeLink {
  std::optional<std::string> client_id;
  std::size_t duplicates = 0;
  std::optional<std::string> target;  // of the latest attempt, as the three below
  std::optional<std::string> run_id;
  std::optional<std::string> file_id;
  bool operator==(const IntakeLink&) const = default;
};
std::vector<IntakeLink> intake_links(const LocalIntakeStore& store, std::string_view tenant);

}  // namespace cw::intake
