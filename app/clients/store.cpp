/*
 * Keeps each firm's clients as folders of JSON files under one root, with the firm's accounts.json
 * beside them; a client counts as there when its profile.json is. Paths come from tenant_dir and
 * client_dir, which check the ids and where links lead. Reads mostly take no lock and wait out a
 * write in the way through read_settled, while changes hold lock_ and replace whole files. Changes
 * to a client's content then raise a counter through touch(), which revision() joins with file
 * times so that callers can notice them. A delete renames the folder away before removing what is
 * in it.
 */
#include "app/clients/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "app/store/run_ids.h"
#include "engine/categorise/json_text.h"
#include "engine/core/atomic_file.h"
#include "engine/core/date.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/documents/gst_paper.h"

namespace cw::clients {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFirmUnknown = "That firm is not known.";
constexpr std::string_view kNoClient = NO_CLIENT;
// Counted in code points after trimming. The sentence in new_profile spells the number out, so the
// two have to change together.
constexpr std::size_t kNameMax = 120;
// Also in code points; remember_accounts skips a longer key without an error.
constexpr std::size_t kAccountKeyMax = 64;

// The id becomes a folder name, and this alphabet has no dot or slash, so an id cannot name a
// parent folder or a nested path. The static is built once, on first use.
const Regex& tenant_pattern() {
  static const Regex pattern("[A-Za-z0-9_-]{1,64}");
  return pattern;
}
// Exactly sixteen lowercase hex digits: "cl_0123456789abcdef" passes, while a capital letter or a
// fifteenth digit as the last does not. list_clients relies on this to tell client folders from
// staged and set-aside ones.
const Regex& client_pattern() {
  static const Regex pattern("cl_[0-9a-f]{16}");
  return pattern;
}

// Whether a regular file is there; DiskUnreadable where the disk fails to tell, which
// says nothing of the file being gone.
bool is_regular(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A missing file can set the error as well, so is_absence separates "not there", which goes on
  // to answer false, from a disk fault, which throws.
  if (error && !is_absence(error.value())) throw DiskUnreadable("a client's file could not be read", error.value());
  return fs::is_regular_file(status);
}

// Looks at the entry itself and not at what it points to, so a link whose target is gone still
// counts as there.
bool exists_at(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Syncs a folder's entries where the disk offers it; a delete is not refused for a
// sync, since the rename it follows was taken.
void sync_entries(const fs::path& folder, const std::function<int(int)>& sync) {
  if (sync_folder(folder, sync) != 0)
    log_event(spdlog::level::warn, "cobblewhistle.clients", "client_delete_not_synced");
}

// A rename the disk refused, as the disk's own state explains it where it does.
[[noreturn]] void refused_rename(const std::error_code& error, const fs::path& from, const fs::path& to) {
  // These causes leave as a filesystem_error with the disk's code and both paths, so a caller can
  // tell a full or read-only disk from the rest.
  if (error == std::errc::no_space_on_device || error.value() == EDQUOT || error == std::errc::read_only_file_system ||
      error == std::errc::permission_denied)
    throw fs::filesystem_error("a client's folder could not be set aside", from, to, error);
  throw WriteNotKept("a client's folder could not be set aside");
}

// A file that cannot be looked up gives 0, so a missing file has a steady stamp and its first
// write changes it. One second and 5 nanoseconds give 1000000005.
std::int64_t modified_ns(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// A missing file means no client. The ClientError thrown for it is an InvalidValue by inheritance,
// which is how list_clients comes to skip a client deleted during the listing.
ClientProfile profile_in(const fs::path& file) {
  const std::optional<Json> data = read_store_json(file);
  if (!data) throw ClientError(std::string(kNoClient));
  return ClientProfile::from_json(*data);
}

// The client's profile, read as it stood where a write of it or the client's delete was
// in its way.
ClientProfile settled_profile_at(const fs::path& folder) {
  // The predicate is constantly false because profile_in throws for a missing profile, so no value
  // it returns stands for absence.
  return read_settled<ClientProfile>(
      folder / "profile.json", profile_in, [](const ClientProfile&) { return false; });
}

// Tells read_settled that an empty result may only mean the file was being replaced at that
// moment.
bool no_json(const std::optional<Json>& value) { return !value; }

}  // namespace

bool is_tenant_id(std::string_view id) { return tenant_pattern().fullmatch(id).has_value(); }
bool is_client_id(std::string_view id) { return client_pattern().fullmatch(id).has_value(); }

AtomicWriteOptions store_write() { return AtomicWriteOptions{.name_bytes = 8, .rename_attempts = 1}; }

void write_store_json(const fs::path& path, const Json& value, const AtomicWriteOptions& options) {
  write_store_text(path, dumps(value), options);
}

void write_store_text(const fs::path& path, std::string_view text, const AtomicWriteOptions& options) {
  write_file_atomic(path, text, options);
}

// No file gives nullopt, while a file with unusable content throws, so callers can take nullopt to
// mean that nothing has been stored.
std::optional<Json> read_store_json(const fs::path& path) {
  if (!is_regular(path)) return std::nullopt;
  const std::string bytes = read_file(path);
  // The parser would pass over a byte-order mark silently; the store's files never hold one.
  if (bytes.starts_with("\xEF\xBB\xBF")) throw InvalidValue("a store file begins with a byte-order mark");
  if (!is_valid_utf8(bytes)) throw InvalidValue("a store file is not UTF-8");
  return parse_json(bytes);
}

ClientStore::ClientStore(const fs::path& data_dir, std::function<int(int descriptor)> sync, LinkCall link,
                         RenameCall rename) {
  write_.sync = std::move(sync);
  write_.link = std::move(link);
  write_.rename = std::move(rename);
  const fs::path root = fs::absolute(data_dir / "clients");
  // The folder has to exist before the next step, since canonical() fails on a missing path.
  // tenant_dir compares parents with root_, and that comparison holds only while root_ itself is
  // free of links.
  create_private_directories(root);
  root_ = fs::canonical(root);
}

namespace {

// The path with its links followed as far as it exists: a folder set aside between the
// look and the resolving (a client's delete) is resolved again as it stands then. None
// where it is gone then; DiskUnreadable where the disk fails to read it, which is no
// sign of it being gone.
std::optional<fs::path> resolved_path(const fs::path& path) {
  std::error_code error;
  // The second try covers a folder renamed away during the first. The error is cleared each time,
  // so what is judged below belongs to the last try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    error.clear();
    fs::path resolved = fs::weakly_canonical(path, error);
    if (!error) return resolved;
  }
  if (is_absence(error.value())) return std::nullopt;
  throw DiskUnreadable("a client's folder could not be read", error.value());
}

}  // namespace

// Gives the firm's path whether or not the folder exists, since create() needs it before there is
// one. The parent check refuses a link that resolves to somewhere other than directly under the
// root.
fs::path ClientStore::tenant_dir(std::string_view tenant) const {
  if (!is_tenant_id(tenant)) throw ClientError(std::string(kFirmUnknown));
  const std::optional<fs::path> resolved = resolved_path(root_ / std::string(tenant));
  if (!resolved || resolved->parent_path() != root_) throw ClientError(std::string(kFirmUnknown));
  return *resolved;
}

// Checks the form of the id and the place it resolves to, not that the client exists; existing()
// adds that. Comparing with the firm's folder also refuses a link from one firm into another.
fs::path ClientStore::client_dir(std::string_view tenant, std::string_view client_id) const {
  if (!is_client_id(client_id)) throw ClientError(std::string(kNoClient));
  const fs::path firm = tenant_dir(tenant);
  const std::optional<fs::path> resolved = resolved_path(firm / std::string(client_id));
  if (!resolved || resolved->parent_path() != firm) throw ClientError(std::string(kNoClient));
  return *resolved;
}

namespace {

// The client's folder, where its profile is there: a profile being replaced is missing
// for a moment on some disks, so the client is gone only where it is missing once no
// write of it is in the way.
fs::path present(const fs::path& folder) {
  const fs::path profile = folder / "profile.json";
  // A "not found" is the answer that may be passing, so that is what the predicate marks; a
  // "found" is taken at once.
  const bool there = read_settled<bool>(profile, is_regular, [](const bool& found) { return !found; });
  if (!there) throw ClientError(std::string(kNoClient));
  return folder;
}

}  // namespace

// Methods that write into a client's folder come through here, so that a write does not bring a
// deleted client back as a folder with a lone file.
fs::path ClientStore::existing(std::string_view tenant, std::string_view client_id) const {
  return present(client_dir(tenant, client_id));
}

// Returns nullopt only for a client that is there but has no such file; for a client that is gone
// it throws.
std::optional<Json> ClientStore::client_json(std::string_view tenant, std::string_view client_id,
                                             std::string_view name) const {
  const fs::path folder = client_dir(tenant, client_id);
  const fs::path file = folder / std::string(name);
  return read_settled<std::optional<Json>>(
      file,
      [&folder](const fs::path& path) {
        (void)present(folder);
        // The client is checked inside the reader, as part of each read, because it may be deleted
        // after client_dir has answered. Its missing file would otherwise pass for one never
        // written.
        return read_store_json(path);
      },
      no_json);
}

// Works as client_json does, with an empty history in the place of a missing file, since
// read_settled is told to doubt a result of size 0.
HistoryMembers ClientStore::client_history(std::string_view tenant, std::string_view client_id) const {
  const fs::path folder = client_dir(tenant, client_id);
  return read_settled<HistoryMembers>(
      folder / "history.json",
      [&folder](const fs::path& path) {
        (void)present(folder);
        return read_history_file(path);
      },
      [](const HistoryMembers& members) { return members.size() == 0; });
}

fs::path ClientStore::client_path(std::string_view tenant, std::string_view client_id) const {
  return existing(tenant, client_id);
}

// Uses its own lock so that revision() need not wait for a file write under lock_. Callers call it
// after the write has succeeded, so a failed write leaves the counter alone. A client not yet in
// the map starts from 0.
void ClientStore::touch(std::string_view tenant, std::string_view client_id) {
  const std::lock_guard guard(revision_lock_);
  ++revisions_[{std::string(tenant), std::string(client_id)}];
}

// A stamp to compare for equality. The counter lives in memory and tells apart two saves that fall
// on the same file time, say {1, t, 0, 0} and {2, t, 0, 0}; the times show changes made before a
// restart or outside this object. profile.json has no time here, so a profile change shows only in
// the counter.
std::array<std::int64_t, 4> ClientStore::revision(std::string_view tenant, std::string_view client_id) const {
  const fs::path folder = client_dir(tenant, client_id);
  std::int64_t counter = 0;
  {
    // The block lets go of the lock before the files are looked up.
    const std::lock_guard guard(revision_lock_);
    const auto found = revisions_.find({std::string(tenant), std::string(client_id)});
    if (found != revisions_.end()) counter = found->second;
  }
  return {counter, modified_ns(folder / "chart.json"), modified_ns(folder / "rules.json"),
          modified_ns(folder / "history.json")};
}

std::vector<ClientProfile> ClientStore::list_clients(std::string_view tenant) const {
  const fs::path firm = tenant_dir(tenant);
  std::vector<ClientProfile> profiles;
  std::error_code error;
  // A valid firm without a folder has no clients yet and gets an empty list; only a failure of the
  // disk throws.
  if (!fs::is_directory(firm, error)) {
    if (error && !is_absence(error.value())) throw DiskUnreadable("a firm's folder could not be read", error.value());
    return profiles;
  }
  std::vector<fs::path> entries;
  for (fs::directory_iterator entry(firm, error), end; !error && entry != end; entry.increment(error)) {
    entries.push_back(entry->path());
  }
  if (error && !is_absence(error.value())) throw DiskUnreadable("a firm's folder could not be read", error.value());
  // Folder order is up to the disk. Sorting by path first means the stable sort by name leaves
  // clients of equal name in id order.
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> unreadable;
  for (const fs::path& entry : entries) {
    if (!is_client_id(entry.filename().string())) continue;
    try {
      profiles.push_back(settled_profile_at(entry));
    } catch (const DiskUnreadable&) {
      // Nothing says this client is gone: the list is not given without it.
      unreadable.push_back(entry.filename().string());
    } catch (const InvalidValue&) {
    } catch (const NotFound&) {
    } catch (const Json::exception&) {
      // A damaged profile, or a client deleted meanwhile, leaves that one out of the list.
    }
  }
  // Thrown after the whole loop, so the error names each client that could not be read and not
  // just the first.
  if (!unreadable.empty()) throw ClientsUnreadable(std::move(unreadable));
  std::stable_sort(profiles.begin(), profiles.end(), [](const ClientProfile& a, const ClientProfile& b) {
    // Folding case puts "acme" and "Acme" together as equals.
    return case_fold(a.name) < case_fold(b.name);
  });
  return profiles;
}

ClientProfile ClientStore::get(std::string_view tenant, std::string_view client_id) const {
  return settled_profile_at(existing(tenant, client_id));
}

// Checks the name and province before taking the lock or touching the disk, and takes back the
// folders it made if the profile cannot be written.
ClientProfile ClientStore::create(std::string_view tenant, std::string_view name, std::optional<std::string> province) {
  ClientProfile profile = new_profile(name, std::move(province));
  const std::lock_guard guard(lock_);
  const fs::path folder = client_dir(tenant, profile.id);
  // Has to be asked before the folders are made, as afterwards the firm's folder exists in either
  // case and the clean-up could not tell whether it was new.
  const bool new_firm = !exists_at(folder.parent_path());
  try {
    // Owner-only, like every folder of the data folder: a client's books are in it.
    create_private_directories(folder, write_.sync);
    write_store_json(folder / "profile.json", profile.to_json(), write_);
  } catch (...) {
    // The folders made for it go with it (only while empty): a profile the disk would
    // not keep leaves no client folder, nor a firm's, behind.
    std::error_code ignored;
    // remove() takes only an empty folder, so the firm's folder stays if anything else has come to
    // be in it.
    fs::remove(folder, ignored);
    if (new_firm) fs::remove(folder.parent_path(), ignored);
    throw;
  }
  return profile;
}

// Builds a profile in memory and writes nothing; create() and import_profile() share it so that
// both apply the same rule for names.
ClientProfile ClientStore::new_profile(std::string_view name, std::optional<std::string> province) const {
  const std::string trimmed(strip(name));
  // Counts characters as code points and not bytes: 120 letters of two bytes each are 240 bytes
  // and still pass. A name of blanks only trims to length 0 and is refused.
  const std::size_t length = code_point_count(trimmed);
  if (length == 0 || length > kNameMax) throw ClientError("A client needs a name of 1 to 120 characters.");
  if (province && !is_province(*province)) throw ClientError("That is not a Canadian province or territory code.");
  ClientSettings settings;
  if (province) {
    settings.province = province;
    settings.tax_codes = documents::starter_codes(*province);
    const bool has_g = std::any_of(settings.tax_codes.begin(), settings.tax_codes.end(),
                                   [](const auto& code) { return code.first == "G"; });
    // The default is set only where the province's starter codes hold "G", so it does not name a
    // code the client lacks.
    if (has_g) settings.default_tax_code = "G";
  }
  // The hex text has to be sixteen digits long, or client_dir would refuse the new id.
  return ClientProfile{.id = "cl_" + random_hex(8), .name = trimmed, .created_at = created_at_text(local_now()),
                       .settings = std::move(settings)};
}

// The folder is chosen by the id inside the profile, and a client that no longer exists is refused
// rather than made again.
void ClientStore::save_profile(std::string_view tenant, const ClientProfile& profile) {
  const std::lock_guard guard(lock_);
  const fs::path folder = existing(tenant, profile.id);
  write_store_json(folder / "profile.json", profile.to_json(), write_);
  touch(tenant, profile.id);
}

// Reads, changes and writes under one hold of lock_, so two updates cannot overwrite each other's
// work. If the change throws, the stored profile stays as it was. The change must leave the id
// alone, because save_profile picks the folder by it.
ClientProfile ClientStore::update_profile(std::string_view tenant, std::string_view client_id,
                                         const std::function<void(ClientProfile&)>& change) {
  const std::lock_guard guard(lock_);
  ClientProfile profile = get(tenant, client_id);
  change(profile);
  // save_profile takes lock_ again on the same thread, so lock_ has to be a recursive mutex.
  save_profile(tenant, profile);
  return profile;
}

// Removes a tree from the leaves up and carries on past what the disk refuses, so as much as
// possible goes. symlink_status does not follow links, so a link is removed as an entry and its
// target is left alone.
bool ClientStore::remove_tree(const fs::path& path) const {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error) return status.type() == fs::file_type::not_found;
  if (status.type() == fs::file_type::directory) {
    // The names are gathered before anything is deleted, so the folder does not change under the
    // iterator.
    std::vector<fs::path> children;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
      children.push_back(entry->path());
    }
    // The children's answers are dropped because a child that stays also keeps its parent from
    // being removed, which the check at the end sees.
    for (const fs::path& child : children) (void)remove_tree(child);
  }
  error.clear();
  // When remove_entry is set, it takes the place of the disk's own remove.
  if (remove_entry) {
    remove_entry(path, error);
  } else {
    fs::remove(path, error);
  }
  return !exists_at(path);
}

// Setting the folder aside is what deletes the client; emptying it comes second and may fall
// short. The result tells those apart: none where there was nothing, whole where all of it went,
// folder_left where files remain for left_over() to report and a later delete or remove_unfinished
// to clear.
Deleted ClientStore::delete_client(std::string_view tenant, std::string_view client_id) {
  Deleted deleted = Deleted::none;
  {
    const std::lock_guard guard(lock_);
    const fs::path folder = client_dir(tenant, client_id);
    const fs::path aside = folder.parent_path() / (std::string(REMOVED_PREFIX) + std::string(client_id));
    if (!exists_at(folder)) {
      // What a delete the disk refused left: the client is gone already.
      if (!exists_at(aside)) return Deleted::none;
      // A repeated delete finishes the earlier one. The hooks and the accounts are not gone
      // through again here.
      deleted = remove_tree(aside) ? Deleted::whole : Deleted::folder_left;
    } else {
      // The hooks run under lock_ while the client is still in place, so one that throws stops the
      // delete with nothing changed.
      for (const Hook& hook : before_delete) hook(std::string(tenant), std::string(client_id));
      // One rename takes the client away whole, so a disk that then keeps some of its
      // files keeps them out of every listing and read; what it keeps goes later.
      if (exists_at(aside)) (void)remove_tree(aside);
      std::error_code error;
      fs::rename(folder, aside, error);
      if (error) refused_rename(error, folder, aside);
      try {
        // No account is left leading to a client that is gone.
        forget_accounts_of(tenant, [&client_id](const std::string& owner) { return owner == client_id; });
      } catch (...) {
        // The client comes back whole and nothing was changed; where even that is
        // refused it stays gone, and the next start forgets its accounts.
        std::error_code back;
        fs::rename(aside, folder, back);
        // With the client back in place the first error is passed on as a failed delete. Otherwise
        // the delete goes on, as the client can no longer be found under its id.
        if (!back) throw;
        log_event(spdlog::level::warn, "cobblewhistle.clients", "client_accounts_not_forgotten");
      }
      // Syncs the rename before the files start to go, so that the client's absence is on the disk
      // first. The later sync covers the removal of the set-aside folder in both branches.
      sync_entries(folder.parent_path(), write_.sync);
      touch(tenant, client_id);
      deleted = remove_tree(aside) ? Deleted::whole : Deleted::folder_left;
    }
    sync_entries(folder.parent_path(), write_.sync);
  }
  log_event(spdlog::level::info, "cobblewhistle.clients",
            deleted == Deleted::whole ? "client_deleted removed=True" : "client_deleted removed=False");
  return deleted;
}

// True while a delete's set-aside folder is still on the disk. Malformed ids get a plain false
// here rather than the ClientError other methods throw.
bool ClientStore::left_over(std::string_view tenant, std::string_view client_id) const {
  if (!is_tenant_id(tenant) || !is_client_id(client_id)) return false;
  return exists_at(tenant_dir(tenant) / (std::string(REMOVED_PREFIX) + std::string(client_id)));
}

// True means nothing of the firm is left, including when there was nothing to begin with; false
// means the disk kept something, and calling again tries the rest.
bool ClientStore::delete_tenant(std::string_view tenant) {
  const std::lock_guard guard(lock_);
  const fs::path firm = tenant_dir(tenant);
  if (!exists_at(firm)) return true;
  remove_tree(firm);
  {
    // revision_lock_ is taken inside lock_, as it is when touch() is called from a change. Taking
    // them the other way round somewhere could deadlock.
    const std::lock_guard revision_guard(revision_lock_);
    std::erase_if(revisions_, [&](const auto& entry) { return entry.first.first == tenant; });
  }
  return !exists_at(firm);
}

// No chart yet, or a top level that is not an object, gives nullopt; an object that
// Chart::from_json refuses throws on to the caller.
std::optional<categorise::Chart> ClientStore::chart(std::string_view tenant, std::string_view client_id) const {
  const std::optional<Json> data = client_json(tenant, client_id, "chart.json");
  if (!data || !data->is_object()) return std::nullopt;
  return categorise::Chart::from_json(*data);
}

void ClientStore::save_chart(std::string_view tenant, std::string_view client_id, const categorise::Chart& chart) {
  const std::lock_guard guard(lock_);
  write_store_json(existing(tenant, client_id) / "chart.json", chart.to_json(), write_);
  touch(tenant, client_id);
}

// Does not raise the counter, so revision() shows such a write only where it changes the time of
// one of its three files.
void ClientStore::save_file(std::string_view tenant, std::string_view client_id, std::string_view name,
                            const Json& value) {
  const std::lock_guard guard(lock_);
  write_store_json(existing(tenant, client_id) / std::string(name), value, write_);
}

std::vector<categorise::Rule> ClientStore::rules(std::string_view tenant, std::string_view client_id) const {
  const std::optional<Json> data = client_json(tenant, client_id, "rules.json");
  std::vector<categorise::Rule> rules;
  // A top level that is no array gives no rules.
  if (!data || !data->is_array()) return rules;
  for (const Json& element : *data) {
    try {
      rules.push_back(categorise::Rule::from_json(element));
    } catch (const InvalidValue&) {
    } catch (const NotFound&) {
      // A stored rule that cannot be read is left out; the rest still teach.
    }
  }
  return rules;
}

// Replaces the whole list. A stored rule that rules() left out as unreadable is therefore lost
// once its result is saved back.
void ClientStore::save_rules(std::string_view tenant, std::string_view client_id,
                             const std::vector<categorise::Rule>& rules) {
  const std::lock_guard guard(lock_);
  Json list = Json::array();
  for (const categorise::Rule& rule : rules) list.push_back(rule.to_json());
  write_store_json(existing(tenant, client_id) / "rules.json", list, write_);
  touch(tenant, client_id);
}

// Each member is kept as text and parsed only here, which is why one bad entry can be passed over
// without losing the others.
std::vector<categorise::Confirmation> ClientStore::history(std::string_view tenant,
                                                         std::string_view client_id) const {
  const HistoryMembers members = client_history(tenant, client_id);
  std::vector<categorise::Confirmation> confirmations;
  confirmations.reserve(members.size());
  for (const auto& [key, text] : members.members()) {
    try {
      confirmations.push_back(confirmation_from_json(parse_json(text)));
    } catch (const InvalidValue&) {
    } catch (const NotFound&) {
      // An unreadable entry teaches nothing; it stays in the file.
    }
  }
  return confirmations;
}

ClientStore::HistoryCounts ClientStore::history_counts(std::string_view tenant, std::string_view client_id) const {
  HistoryCounts counts;
  for (const categorise::Confirmation& confirmation : history(tenant, client_id)) {
    // The conditional picks a counter and the increment applies to that one: three seeded entries
    // and two others give seeded 3 and confirmed 2. Entries history() leaves out are not counted.
    ++(confirmation.source == categorise::SEEDED ? counts.seeded : counts.confirmed);
  }
  return counts;
}

// Replaces what is stored under the scope with the given entries, so recording the same import
// again does not double it. A refusal is thrown before the write, which leaves the file as it was.
void ClientStore::record(std::string_view tenant, std::string_view client_id, std::string_view scope,
                         const std::vector<std::pair<std::string, categorise::Confirmation>>& entries) {
  const std::lock_guard guard(lock_);
  const fs::path path = existing(tenant, client_id) / "history.json";
  HistoryMembers result = read_history_file(path);
  result.remove_under(scope);
  for (const auto& [key, confirmation] : entries) {
    // A key outside the scope would not be removed when that scope is recorded again or forgotten,
    // so it is treated as a mistake of the caller.
    if (!sits_under(key, scope)) throw std::invalid_argument("an entry key must sit under its scope");
    result.set_value(key, confirmation_to_json(confirmation));
  }
  // Checked on the result and not on the number added: replacing 300 entries under a scope by 250
  // makes the history smaller and passes even if it was full.
  if (result.size() > MAX_HISTORY) throw ClientError("This client's history is full. Remove an earlier import first.");
  write_store_text(path, result.text(), write_);
  touch(tenant, client_id);
}

// Returns how many entries sat under the scope. With none the file is still rewritten and the
// counter still goes up.
std::size_t ClientStore::forget(std::string_view tenant, std::string_view client_id, std::string_view scope) {
  const std::lock_guard guard(lock_);
  const fs::path path = existing(tenant, client_id) / "history.json";
  HistoryMembers kept = read_history_file(path);
  const std::size_t removed = kept.remove_under(scope);
  write_store_text(path, kept.text(), write_);
  touch(tenant, client_id);
  return removed;
}

// Counts history entries per import, in the order the imports first appear. The keys "seed|a|1",
// "seed|b|1" and "seed|a|2" give a with 2 and b with 1; keys with another beginning are left out.
std::vector<std::pair<std::string, std::size_t>> ClientStore::imports(std::string_view tenant,
                                                                     std::string_view client_id) const {
  const HistoryMembers members = client_history(tenant, client_id);
  std::vector<std::pair<std::string, std::size_t>> counts;
  std::unordered_map<std::string, std::size_t> index;
  for (const auto& [key, value] : members.members()) {
    const std::string_view name = key;
    if (!name.starts_with("seed|")) continue;
    const std::string_view rest = name.substr(5);
    // Without a second bar find() gives npos and substr takes all that is left, so "seed|a" also
    // counts for a.
    const std::string id(rest.substr(0, rest.find('|')));
    // The map holds each id's position in counts. For an id seen before, try_emplace keeps the old
    // position, so the increment lands on the existing pair.
    const auto [found, added] = index.try_emplace(id, counts.size());
    if (added) counts.emplace_back(id, 0);
    ++counts[found->second].second;
  }
  return counts;
}

// Gives pairs of account key and client id for the whole firm; a missing file or a top level that
// is no object gives none.
std::vector<std::pair<std::string, std::string>> ClientStore::remembered_accounts(std::string_view tenant) const {
  const fs::path path = tenant_dir(tenant) / "accounts.json";
  const std::optional<Json> data =
      read_settled<std::optional<Json>>(path, read_store_json, no_json);
  std::vector<std::pair<std::string, std::string>> accounts;
  if (!data || !data->is_object()) return accounts;
  for (const auto& [key, value] : data->items()) accounts.emplace_back(key, categorise::as_text(value));
  return accounts;
}

// Takes no lock itself: delete_client and remove_unfinished call it with lock_ held, which its
// read and rewrite of the file need. Values that are not strings are kept, and a file with nothing
// to drop is not written.
void ClientStore::forget_accounts_of(std::string_view tenant, const std::function<bool(const std::string&)>& gone) {
  const fs::path path = tenant_dir(tenant) / "accounts.json";
  const std::optional<Json> accounts = read_store_json(path);
  if (!accounts || !accounts->is_object()) return;
  Json kept = Json::object();
  bool dropped = false;
  for (const auto& [key, value] : accounts->items()) {
    if (value.is_string() && gone(value.get_ref<const std::string&>())) {
      dropped = true;
    } else {
      kept[key] = value;
    }
  }
  if (dropped) write_store_json(path, kept, write_);
}

// Points each account key at this client. A key that led to another client of the firm moves to
// this one, and keys not named stay as they were.
void ClientStore::remember_accounts(std::string_view tenant, std::string_view client_id,
                                    const std::vector<std::string>& account_keys) {
  const std::lock_guard guard(lock_);
  // Called for its check alone: it throws for a client that is gone, so no account is made to lead
  // to one.
  existing(tenant, client_id);
  const fs::path path = tenant_dir(tenant) / "accounts.json";
  const std::optional<Json> stored = read_store_json(path);
  Json accounts = stored && stored->is_object() ? *stored : Json::object();
  for (const std::string& key : account_keys) {
    const std::size_t length = code_point_count(key);
    // An empty or overlong key is passed over, and the remaining keys are still stored.
    if (length == 0 || length > kAccountKeyMax) continue;
    accounts[key] = std::string(client_id);
  }
  write_store_json(path, accounts, write_);
}

}  // namespace cw::clients
