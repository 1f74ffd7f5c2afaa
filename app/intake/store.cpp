/*
 * Keeps each intake item in a folder of its own under one root: its files, its record, and a claim
 * naming the process that took it. The adding methods make the folder first and write the record
 * last, and a folder without a readable record is not listed as an item. Claims and transitions
 * read, check and write under lock_, so two threads sharing the store cannot both take an item.
 * Every lookup by id goes through dir, which keeps it inside the root. Parsed records are
 * remembered by file stamp under a separate mutex, so listing does not parse settled records
 * again.
 */
#include "app/intake/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "app/store/run_meta.h"
#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::intake {
namespace fs = std::filesystem;
namespace {

// The file that makes a folder an item: where it is missing or unreadable, reads answer none.
constexpr std::string_view kRecord = "item.json";
// Beside the record rather than in it: the record's form is read by other editions.
constexpr std::string_view kClaim = "claim.json";
// How old a record must be, by its file's time, before it is remembered by its stamp.
constexpr time_t SETTLED_SECONDS = 2;

// A file of the item's folder named by its record: a plain name, never a path.
bool plain_name(std::string_view name) {
  // A slash or ".." could lead out of the item's folder. A NUL would end the name early in the
  // system calls, so the file touched would not be the one checked.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// A file already gone or a failed removal is passed over, and the caller is not told.
void remove_quietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// One new file, created exclusively and owner-only, written in pieces.
class NewFile {
 public:
  // O_EXCL makes an existing file or a link at this path an error instead of something to write
  // over.
  explicit NewFile(const fs::path& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw IoError("cannot create an intake file");
  }
  ~NewFile() { close(); }
  // A copy would hold the same descriptor and close it a second time.
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void write(std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
      // A write may take fewer bytes than offered. If 4,096 of 10,000 are taken, the next turn
      // starts at offset 4,096 with 5,904 left; a call interrupted by a signal is simply made
      // again.
      const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw IoError("cannot write an intake file");
      }
      written += static_cast<std::size_t>(n);
    }
  }
  void close() {
    // Resetting fd_ below lets the destructor run after an explicit close without closing a number
    // that may by then belong to another file.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Copies the first bytes and then the rest of `stream` into `file` in pieces, adding to
// `total`; the piece that takes `total` past `max_file` ends the copy unwritten.
void copy_counted(NewFile& file, std::string_view head, const ByteStream& stream, std::int64_t max_file,
                  std::int64_t& total) {
  // The first bytes are written before any comparison with the limit, so the caller must compare
  // `total` with `max_file` afterwards in every case.
  total += static_cast<std::int64_t>(head.size());
  file.write(head);
  for (;;) {
    const std::string piece = stream(CHUNK);
    if (piece.empty()) return;
    total += static_cast<std::int64_t>(piece.size());
    // With a limit of 100, a head of 60 and a piece of 50, `total` becomes 110 and the piece is
    // dropped. The total left above the limit is the only sign to the caller that the file is
    // incomplete.
    if (total > max_file) return;
    file.write(piece);
  }
}

bool newest_first(const IntakeItem& a, const IntakeItem& b) {
  // Items received at the same time are ordered by id, so the order does not vary from one listing
  // to the next.
  return std::tie(a.received_at, a.item_id) > std::tie(b.received_at, b.item_id);
}

// The whole of an open file.
std::optional<std::string> read_all(int fd) {
  // An empty file gives an empty text, while a failed read gives none even if some bytes had
  // already arrived.
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The record's text as one value; none for a text that is no record.
std::optional<IntakeItem> parse_record(const std::string& text) {
  if (!is_valid_utf8(text)) return std::nullopt;
  try {
    return IntakeItem::from_json(parse_json(text));
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the record, so it must not make a good one count as
    // unreadable.
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool in_states(const IntakeItem& item, const std::set<State>& states) {
  // A state name that is not known belongs to no set, so such an item cannot be claimed or moved
  // on.
  const auto state = state_from_name(item.state);
  return state && states.contains(*state);
}

}  // namespace

LocalIntakeStore::LocalIntakeStore(const fs::path& root, AtomicWriteOptions write) : write_options_(std::move(write)) {
  const fs::path absolute = fs::absolute(root);
  create_private_directories(absolute);
  // canonical needs a path that exists, so the folder is created first. The root must be resolved
  // because dir compares resolved parents with it.
  root_ = fs::canonical(absolute);
}

std::optional<fs::path> LocalIntakeStore::dir(std::string_view item_id) const {
  if (!is_item_id(item_id)) return std::nullopt;
  // An id is a plain name and the root is resolved: only a link in its place can
  // lead elsewhere, and only a link needs resolving.
  fs::path direct = root_ / std::string(item_id);
  struct stat seen {};
  // Nothing there yet is accepted as well, since new_folder asks for the path before making it. A
  // link, or an lstat that failed for another reason, goes on to be resolved.
  if (::lstat(direct.c_str(), &seen) == 0 ? !S_ISLNK(seen.st_mode) : errno == ENOENT) return direct;
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(root_ / std::string(item_id), error);
  // A link is followed only to a place directly under the root; one that leads deeper or elsewhere
  // gives none.
  if (error || resolved.parent_path() != root_) return std::nullopt;
  return resolved;
}

// For callers that cannot go on without a folder: the none that dir answers becomes an exception.
fs::path LocalIntakeStore::folder_of(std::string_view item_id) const {
  auto folder = dir(item_id);
  if (!folder) throw Error("an intake item id without a folder");
  return *folder;
}

// Gives the item its id as well as its folder, so it must run before write, which finds the folder
// by that id.
fs::path LocalIntakeStore::new_folder(IntakeItem& item) {
  item.item_id = new_item_id();
  const fs::path folder = folder_of(item.item_id);
  // The folder must be new: one that exists belongs to another item.
  if (::mkdir(folder.c_str(), 0700) != 0) throw IoError("cannot create an intake item folder");
  // The root is synced so that the new entry itself outlasts a crash. If that cannot be confirmed,
  // the still empty folder is taken away again and no item is made.
  if (sync_folder(folder.parent_path(), write_options_.sync) != 0) {
    ::rmdir(folder.c_str());
    throw WriteNotKept("cannot confirm an intake item folder");
  }
  return folder;
}

// A refused file still becomes an item with a record, so the refusal can be shown, but its bytes
// are not kept.
IntakeItem LocalIntakeStore::add(const NewItem& who, const Offered& offered, std::int64_t max_file,
                                 const std::optional<std::set<FileKind>>& accepted, const AddOptions& options) {
  IntakeItem item{.item_id = {},
                  .arrival_id = who.arrival_id,
                  .tenant = who.tenant,
                  .owner = who.owner,
                  .client_id = who.client_id,
                  .channel = who.channel,
                  .received_at = utc_now(),
                  .name = offered.name,
                  .kind = std::nullopt,
                  .quarantine = options.quarantine,
                  .sender = options.sender,
                  .currency_assertion = options.currency};
  // Made outside the try, so the clean-up below only ever removes a folder that this call created.
  const fs::path folder = new_folder(item);
  try {
    // These bytes are now gone from the stream, so they are handed to copy_counted to be written
    // ahead of the rest.
    const std::string head = offered.stream(HEAD_BYTES);
    const Sniffed sniffed = sniff(offered.name, head, accepted);
    if (sniffed.kind) item.kind = std::string(file_kind_name(*sniffed.kind));
    // The caller's own refusal goes before the one from sniffing. sniffed.refusal is read only
    // when the caller gave none, which here means that sniffing did not accept the file.
    if (options.refusal || !sniffed.accepted()) {
      item.state = state_name(State::refused);
      item.refusal = options.refusal ? *options.refusal : std::string(sniff_refusal_name(*sniffed.refusal));
      write(item);
      return item;
    }
    // The offered name lends only its suffix; in full it is kept in the record and not used as a
    // path.
    const std::string stored_name = "file" + suffix_of(offered.name);
    const fs::path stored = folder / stored_name;
    std::int64_t size = 0;
    {
      NewFile file(stored);
      copy_counted(file, head, offered.stream, max_file, size);
      file.close();
    }
    // The part already written is removed, and stored_name stays unset so that the record does not
    // name a missing file.
    if (size > max_file) {
      remove_quietly(stored);
      item.state = state_name(State::refused);
      item.refusal = refusal_name(Refusal::file_too_large);
    } else {
      item.stored_name = stored_name;
      item.size = size;
      // Set only for a file that was kept. A refused one stays refused, but its quarantine code is
      // in the record and status_of looks at that first.
      if (options.quarantine) item.state = state_name(State::quarantined);
    }
    write(item);
    return item;
  } catch (...) {
    std::error_code ignored;
    // Any failure, from the stream or the disk, takes the whole folder with it, so no files are
    // left without a record.
    fs::remove_all(folder, ignored);
    throw;
  }
}

// Makes one item out of several photos, all or nothing: the first page that is refused or goes
// over the limit refuses the whole capture.
IntakeItem LocalIntakeStore::add_capture(const NewItem& who, std::span<const Offered> pages, std::int64_t max_file,
                                         const std::set<FileKind>& accepted) {
  IntakeItem item{.item_id = {},
                  .arrival_id = who.arrival_id,
                  .tenant = who.tenant,
                  .owner = who.owner,
                  .client_id = who.client_id,
                  .channel = std::string(channel_name(Channel::capture)),
                  .received_at = utc_now(),
                  .name = pages.size() > 1 ? "capture.pdf" : "capture.png",
                  .kind = std::nullopt};
  const fs::path folder = new_folder(item);
  try {
    std::set<FileKind> photos;
    // Only image kinds that the caller also accepts may be pages. set_intersection needs both
    // ranges sorted in the same order.
    std::set_intersection(accepted.begin(), accepted.end(), IMAGE_KINDS.begin(), IMAGE_KINDS.end(),
                          std::inserter(photos, photos.begin()));
    // Carried across the pages, so the limit holds for the capture as a whole: with a limit of
    // 100, pages of 60 and 50 are refused at the second.
    std::int64_t total = 0;
    for (std::size_t index = 0; index < pages.size(); ++index) {
      const Offered& page = pages[index];
      const std::string head = page.stream(HEAD_BYTES);
      const Sniffed sniffed = sniff(page.name, head, photos);
      if (!sniffed.accepted()) {
        item.state = state_name(State::refused);
        item.refusal = sniff_refusal_name(*sniffed.refusal);
        break;
      }
      // Numbered from 1, so two pages offered under the same name do not collide.
      const std::string page_name = "page" + std::to_string(index + 1) + suffix_of(page.name);
      const fs::path stored = folder / page_name;
      {
        NewFile file(stored);
        copy_counted(file, head, page.stream, max_file, total);
        file.close();
      }
      if (total > max_file) {
        remove_quietly(stored);
        item.state = state_name(State::refused);
        item.refusal = refusal_name(Refusal::file_too_large);
        break;
      }
      // Listed only once it is wholly written. The page that broke the limit was removed above, so
      // this list is exactly what a refusal still has to clear.
      item.pages.push_back(page_name);
    }
    if (item.is(State::refused)) {
      for (const std::string& name : item.pages) remove_quietly(folder / name);
      item.pages.clear();
    }
    item.size = total;
    write(item);
    return item;
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw;
  }
}

// Records an arrival of which no file is kept. A quarantine code may stand beside the refused
// state, and status_of then shows the quarantine.
IntakeItem LocalIntakeStore::add_refused(const NewItem& who, std::string_view name, std::string_view refusal,
                                         const std::optional<std::string>& sender,
                                         const std::optional<std::string>& quarantine) {
  IntakeItem item{.item_id = {},
                  .arrival_id = who.arrival_id,
                  .tenant = who.tenant,
                  .owner = who.owner,
                  .client_id = who.client_id,
                  .channel = who.channel,
                  .received_at = utc_now(),
                  .name = std::string(name),
                  .kind = std::nullopt,
                  .state = std::string(state_name(State::refused)),
                  .refusal = std::string(refusal),
                  .quarantine = quarantine,
                  .sender = sender};
  new_folder(item);
  write(item);
  return item;
}

void LocalIntakeStore::write(const IntakeItem& item) {
  const fs::path folder = folder_of(item.item_id);
  {
    // The mutex is recursive because claim, transition and claim_arrival already hold it when they
    // call write.
    std::lock_guard<std::recursive_mutex> hold(lock_);
    std::error_code error;
    // A deleted item is never brought back by a late write.
    if (fs::is_directory(folder, error)) {
      // Named before the record says "processing", so no claim is ever left unnamed.
      if (item.is(State::processing))
        write_file_atomic(folder / kClaim, dumps(claimant_json(this_process())), write_options_);
      write_file_atomic(folder / kRecord, item_text(item), write_options_);
    }
  }
  // Runs after this method's own hold on lock_ has ended, though a caller such as claim may still
  // hold it. It is reached even when the folder was gone and nothing was written.
  saved(item);
}

void LocalIntakeStore::update(const IntakeItem& item) { write(item); }

// Moves `source` in as the item's single file, in place of its pages or earlier file. Only the
// item in memory is changed; the caller has to write the record.
void LocalIntakeStore::replace_file(IntakeItem& item, const fs::path& source, std::string_view stored_name) {
  const fs::path folder = folder_of(item.item_id);
  if (!plain_name(stored_name)) throw Error("a stored name that is not a plain file name");
  std::vector<std::string> old = item.pages;
  if (item.stored_name) old.push_back(*item.stored_name);
  for (const std::string& name : old) {
    // A file with the new name is left alone here, because the rename below replaces it.
    if (name != stored_name && plain_name(name)) remove_quietly(folder / name);
  }
  const fs::path target = folder / std::string(stored_name);
  // A rename works only within one file system, so `source` must lie on the same one as the store.
  fs::rename(source, target);
  item.pages.clear();
  item.stored_name = std::string(stored_name);
  item.size = static_cast<std::int64_t>(fs::file_size(target));
}

// Deletes the files but keeps the item. The record on disk names them until the caller writes the
// item, and item.size keeps its value.
void LocalIntakeStore::forget_file(IntakeItem& item) {
  const auto folder = dir(item.item_id);
  if (!folder) return;
  std::vector<std::string> names = item.pages;
  if (item.stored_name) names.push_back(*item.stored_name);
  for (const std::string& name : names) {
    if (plain_name(name)) remove_quietly(*folder / name);
  }
  item.pages.clear();
  item.stored_name = std::nullopt;
}

// Device and inode tell a replaced file, size and times one changed in place. Seconds and
// nanoseconds are joined into one number: 5 s and 20 ns give 5,000,000,020.
LocalIntakeStore::Stamp LocalIntakeStore::stamp_of(const struct stat& seen) {
  return Stamp{.device = seen.st_dev,
               .inode = seen.st_ino,
               .size = seen.st_size,
               .modified_ns = static_cast<std::int64_t>(seen.st_mtim.tv_sec) * 1'000'000'000 + seen.st_mtim.tv_nsec,
               .changed_ns = static_cast<std::int64_t>(seen.st_ctim.tv_sec) * 1'000'000'000 + seen.st_ctim.tv_nsec};
}

// `item` may be none: a record that cannot be parsed is remembered too, and is not parsed again
// until its stamp changes.
void LocalIntakeStore::remember(const std::string& item_id, const Stamp& stamp,
                                const std::optional<IntakeItem>& item) const {
  std::lock_guard<std::mutex> hold(remembered_lock_);
  remembered_.insert_or_assign(item_id, Remembered{.stamp = stamp, .item = item});
}

void LocalIntakeStore::forget(const std::string& item_id) const {
  std::lock_guard<std::mutex> hold(remembered_lock_);
  remembered_.erase(item_id);
}

std::optional<IntakeItem> LocalIntakeStore::read_record(const fs::path& folder, const std::string& item_id) const {
  // A record being replaced is missing for a moment on some disks: it is read again after
  // a brief wait for its writer, and only one that stays unreadable is none.
  return read_settled<std::optional<IntakeItem>>(
      folder / kRecord, [&] { return read_record_once(folder, item_id); },
      [](const std::optional<IntakeItem>& item) { return !item; });
}

std::optional<IntakeItem> LocalIntakeStore::read_record_once(const fs::path& folder,
                                                             const std::string& item_id) const {
  const fs::path record = folder / kRecord;
  struct stat seen {};
  // With no regular file there, what was remembered for this id no longer holds and is dropped.
  if (::stat(record.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) {
    forget(item_id);
    return std::nullopt;
  }
  {
    std::lock_guard<std::mutex> hold(remembered_lock_);
    const auto found = remembered_.find(item_id);
    // An equal stamp answers without opening the file, and the answer may be a remembered none.
    if (found != remembered_.end() && found->second.stamp == stamp_of(seen)) return found->second.item;
  }
  // The stamp is taken from the file that is read, so a record replaced meanwhile is
  // never remembered under the newer file's stamp.
  const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat opened {};
  const bool stated = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
  const std::optional<std::string> text = stated ? read_all(fd) : std::nullopt;
  ::close(fd);
  if (!text) return std::nullopt;
  std::optional<IntakeItem> item = parse_record(*text);
  // A file changed in place keeps its identity, and its time may not move within the
  // clock's tick: only a record already a while old when read is known by its stamp.
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Compared in whole seconds: a record modified at second 100 is not yet remembered at 102, since
  // 102 < 102 is false, but is at 103. Until then each read parses it afresh.
  if (opened.st_mtim.tv_sec + SETTLED_SECONDS < now.tv_sec) {
    remember(item_id, stamp_of(opened), item);
  } else {
    forget(item_id);
  }
  return item;
}

int LocalIntakeStore::tidy_at_start() {
  // Held throughout, so that no write through this store is part way through its own temporary
  // file while old ones are being removed.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    std::error_code ignored;
    // Only this store's own item folders; a link or a stranger's entry stays.
    if (!is_item_id(name) || !fs::is_directory(entry->symlink_status(ignored))) continue;
    // A folder whose record cannot be read is left untouched, with whatever temporary files it
    // holds.
    if (read_record(entry->path(), name)) removed += remove_stale_temporaries(entry->path());
  }
  return removed;
}

std::optional<IntakeItem> LocalIntakeStore::read(std::string_view item_id) const {
  const auto folder = dir(item_id);
  if (!folder) return std::nullopt;
  return read_record(*folder, std::string(item_id));
}

std::optional<IntakeItem> LocalIntakeStore::get(std::string_view tenant, std::string_view item_id) const {
  auto item = read(item_id);
  // An item of another tenant is answered just like a missing one, so the caller cannot learn that
  // the id exists.
  if (!item || item->tenant != tenant) return std::nullopt;
  return item;
}

std::vector<IntakeItem> LocalIntakeStore::all_items() const {
  std::vector<IntakeItem> found;
  std::unordered_set<std::string> listed;
  std::error_code error;
  for (fs::directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    std::error_code kind_error;
    // A folder (not a link) directly in the resolved root is where `dir` resolves its
    // id to; anything else is looked up through `dir`.
    const bool own_folder = is_item_id(name) && entry->is_directory(kind_error) && !entry->is_symlink(kind_error);
    // Entries that are no item, such as stray files, come back as none and are left out.
    auto item = own_folder ? read_record(entry->path(), name) : read(name);
    if (item) found.push_back(std::move(*item));
    listed.insert(std::move(name));
  }
  // Only a complete listing may prune. One cut short by an error would drop records whose folders
  // are still there.
  if (!error) {
    // Folders removed behind the store's back are not remembered for ever.
    std::lock_guard<std::mutex> hold(remembered_lock_);
    std::erase_if(remembered_, [&listed](const auto& entry) { return !listed.contains(entry.first); });
  }
  std::sort(found.begin(), found.end(), newest_first);
  return found;
}

std::vector<IntakeItem> LocalIntakeStore::items(std::string_view tenant) const {
  // Reads the items of all tenants and then filters, so the cost grows with the whole store and
  // not with this tenant's share.
  std::vector<IntakeItem> found = all_items();
  std::erase_if(found, [&](const IntakeItem& item) { return item.tenant != tenant; });
  return found;
}

std::vector<IntakeItem> LocalIntakeStore::arrival(std::string_view tenant, std::string_view arrival_id) const {
  std::vector<IntakeItem> found = items(tenant);
  std::erase_if(found, [&](const IntakeItem& item) { return item.arrival_id != arrival_id; });
  // The list comes newest first; an arrival is given oldest first.
  std::reverse(found.begin(), found.end());
  return found;
}

std::optional<IntakeItem> LocalIntakeStore::claim(std::string_view tenant, std::string_view item_id,
                                                  const std::set<State>& states) {
  // Held from the read to the write. Otherwise two threads could both see the item in an allowed
  // state and both take it.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto item = get(tenant, item_id);
  if (!item || !in_states(*item, states)) return std::nullopt;
  item->state = state_name(State::processing);
  item->claimed_at = utc_now();
  write(*item);
  return item;
}

std::optional<IntakeItem> LocalIntakeStore::transition(std::string_view tenant, std::string_view item_id,
                                                       const std::set<State>& states, State to_state,
                                                       const std::function<bool(IntakeItem&)>& change) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  auto item = get(tenant, item_id);
  if (!item || !in_states(*item, states)) return std::nullopt;
  // `change` edits a copy while lock_ is held; when it answers false, nothing is written and the
  // record stays as it was. The new state is set afterwards, so it overrides one set by `change`.
  if (!change(*item)) return std::nullopt;
  item->state = state_name(to_state);
  write(*item);
  return item;
}

std::vector<IntakeItem> LocalIntakeStore::claim_arrival(std::string_view tenant, std::string_view arrival_id) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  std::vector<IntakeItem> claimed;
  for (IntakeItem& item : arrival(tenant, arrival_id)) {
    // Items of the arrival that are already past received are skipped, so a second call does not
    // claim them again.
    if (!item.is(State::received)) continue;
    item.state = state_name(State::processing);
    item.claimed_at = utc_now();
    write(item);
    claimed.push_back(std::move(item));
  }
  return claimed;
}

std::optional<fs::path> LocalIntakeStore::file_path(const IntakeItem& item, std::optional<std::string_view> name) const {
  const auto folder = dir(item.item_id);
  if (!folder) return std::nullopt;
  std::string wanted;
  // An empty name counts as none given. Without a name only stored_name is used, so a capture that
  // has just pages gives none unless a page is asked for.
  if (name && !name->empty()) {
    wanted = std::string(*name);
  } else if (item.stored_name) {
    wanted = *item.stored_name;
  } else {
    return std::nullopt;
  }
  // A plain name of a regular file, not a link, is its own resolved path.
  if (plain_name(wanted)) {
    fs::path direct = *folder / wanted;
    struct stat seen {};
    if (::lstat(direct.c_str(), &seen) == 0 && S_ISREG(seen.st_mode)) return direct;
  }
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(*folder / wanted, error);
  // The resolved file must lie directly in the item's folder, so neither a link nor a name with
  // ".." can reach a file elsewhere.
  if (error || resolved.parent_path() != *folder || !fs::is_regular_file(resolved, error)) return std::nullopt;
  return resolved;
}

// No method here removes the claim when processing ends, so it names the last process that claimed
// the item and does not show that work is still going on.
std::optional<Claimant> LocalIntakeStore::claimant(const IntakeItem& item) const {
  const auto folder = dir(item.item_id);
  if (!folder) return std::nullopt;
  std::error_code error;
  // An item that was never claimed has no such file; a damaged one is answered the same way below.
  if (!fs::is_regular_file(*folder / kClaim, error)) return std::nullopt;
  try {
    return claimant_from_json(parse_json(read_file(*folder / kClaim)));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool LocalIntakeStore::remove(std::string_view item_id) {
  const auto folder = dir(item_id);
  std::error_code error;
  if (!folder || !fs::exists(*folder, error)) return false;
  // Dropped by hand, so the parsed record does not stay in memory until the next full listing.
  forget(std::string(item_id));
  fs::remove_all(*folder, error);
  // As a run's removal: synced before it is answered, never refused for the sync.
  (void)sync_folder(folder->parent_path(), write_options_.sync);
  // The answer rests on a fresh look at the disk: true only when the folder is really gone.
  return !fs::exists(*folder, error) && !error;
}

std::vector<IntakeLink> intake_links(const LocalIntakeStore& store, std::string_view tenant) {
  std::vector<IntakeLink> links;
  for (const IntakeItem& item : store.items(tenant)) {
    IntakeLink link{.client_id = item.client_id, .duplicates = item.duplicates.size()};
    // Only the latest attempt is linked. An item without attempts still gets an entry, with just
    // its client and its number of duplicates.
    if (const auto latest = item.latest()) {
      link.target = latest->target;
      link.run_id = latest->run_id;
      link.file_id = latest->file_id;
    }
    links.push_back(std::move(link));
  }
  return links;
}

}  // namespace cw::intake
