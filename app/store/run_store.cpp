#include "app/store/run_store.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/errors.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

bool is_extra_name(std::string_view name) {
  return std::find(EXTRA_NAMES.begin(), EXTRA_NAMES.end(), name) != EXTRA_NAMES.end();
}

struct OpenedFile {
  int descriptor = -1;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  explicit OpenedFile(const fs::path& path) : descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenedFile() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

FileStamp stamp_of(const struct stat& about) {
  return FileStamp{.device = static_cast<std::uint64_t>(about.st_dev),
                   .inode = static_cast<std::uint64_t>(about.st_ino),
                   .size = static_cast<std::int64_t>(about.st_size),
                   .modified_ns = static_cast<std::int64_t>(about.st_mtim.tv_sec) * 1'000'000'000 + about.st_mtim.tv_nsec};
}

// The whole of an open regular file of that size; none when a read fails or ends short.
std::optional<std::string> read_whole(int descriptor, std::size_t size) {
  std::string text(size, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t read = ::pread(descriptor, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (read <= 0) return std::nullopt;
    got += static_cast<std::size_t>(read);
  }
  return text;
}

// Beside "result.json", the stamp its file had when this store wrote it: the mark
// that the text is the serialiser's own, whatever process wrote it.
constexpr const char* kWrittenMark = "result.written";

std::string stamp_text(const FileStamp& stamp) {
  return std::to_string(stamp.device) + " " + std::to_string(stamp.inode) + " " + std::to_string(stamp.size) + " " +
         std::to_string(stamp.modified_ns);
}

// The stored export view, and beside it the stamps of the result it was made from
// and of its own file.
constexpr const char* kViewFile = "view.jsonl";
constexpr const char* kViewMark = "view.written";

// Beside "result.json", the run list's summary of it with the stamp of the result it
// was made from: a list reads this small file instead of the result.
constexpr const char* kSummaryFile = "summary.json";

std::optional<FileStamp> read_stamp(std::istream& in) {
  FileStamp stamp{};
  if (!(in >> stamp.device >> stamp.inode >> stamp.size >> stamp.modified_ns)) return std::nullopt;
  return stamp;
}

// The stamp a mark holds; none for a missing or unreadable one.
std::optional<FileStamp> read_mark(const fs::path& path) {
  std::ifstream in(path);
  return read_stamp(in);
}

std::optional<Json> read_json_file(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  return parse_json(read_file(path));
}

// The same, read again where a write of the file or the run's removal was in its way.
std::optional<Json> settled_json_file(const fs::path& path) {
  return read_settled<std::optional<Json>>(
      path, read_json_file, [](const std::optional<Json>& value) { return !value; });
}

// Whether a summary made from the result whose file had `made_from` still speaks for
// the file that has `now`: the same size and modification time. Where the disk put the
// file is not asked, so a data folder copied, moved or restored with its times keeps
// its summaries.
bool summarises(const std::optional<FileStamp>& made_from, const FileStamp& now) {
  return made_from && made_from->size == now.size && made_from->modified_ns == now.modified_ns;
}

// The summary kept at `path` when it was made from the result whose file has
// `result`; none otherwise. One that does not read is made again, never an error.
std::optional<ResultSummary> kept_summary(const fs::path& path, const FileStamp& result) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  try {
    const Json kept = parse_json(read_file(path));
    std::istringstream made_from(kept.at("result").get<std::string>());
    if (!summarises(read_stamp(made_from), result)) return std::nullopt;
    return result_summary_from_json(kept.at("summary"));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The kept form of the summary of the result whose file has `result`.
std::string kept_summary_text(const FileStamp& result, const ResultSummary& summary) {
  return dumps(Json{{"result", stamp_text(result)}, {"summary", result_summary_json(summary)}});
}

void sort_newest_first(std::vector<RunMeta>& runs) {
  // The fixed-width created_at sorts as text in the order of time.
  std::sort(runs.begin(), runs.end(), [](const RunMeta& a, const RunMeta& b) { return a.created_at > b.created_at; });
}

}  // namespace

std::optional<FileStamp> file_stamp(const fs::path& path) {
  struct stat about {};
  if (::stat(path.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) return std::nullopt;
  return stamp_of(about);
}

ByteStream istream_reader(std::istream& stream) {
  return [&stream](std::size_t max_bytes) {
    std::string piece(max_bytes, '\0');
    stream.read(piece.data(), static_cast<std::streamsize>(max_bytes));
    if (stream.bad()) throw IoError("cannot read an upload");
    piece.resize(static_cast<std::size_t>(stream.gcount()));
    return piece;
  };
}

LocalRunStore::LocalRunStore(const fs::path& root, LocalRunStoreOptions options) : options_(std::move(options)) {
  create_private_directories(root);
  root_ = fs::canonical(root);
  // The store's own folder: closing it keeps out other users also where an
  // earlier version left run folders open. A disk that keeps no permissions (FAT,
  // exFAT) serves as well, only not privately.
  keeps_private_ = set_owner_only(root_, options_.disk.chmod);
}

std::optional<fs::path> LocalRunStore::run_dir(std::string_view run_id) const {
  if (!is_run_id(run_id)) return std::nullopt;
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(root_ / std::string(run_id), error);
  // A link named like a run that leads elsewhere is never served.
  if (error || resolved.parent_path() != root_) return std::nullopt;
  return resolved;
}

fs::path LocalRunStore::existing_run_dir(const RunMeta& meta) const {
  auto dir = run_dir(meta.run_id);
  // Records come from this store, so an id that does not validate is a fault here.
  if (!dir) throw InvalidValue("a run record whose id does not validate");
  return *dir;
}

std::optional<RunMeta> LocalRunStore::read(std::string_view run_id) const {
  const auto dir = run_dir(run_id);
  if (!dir) return std::nullopt;
  const fs::path path = *dir / "meta.json";
  // A damaged record makes its run absent; nothing is repaired. A record being replaced
  // is missing for a moment on some disks: it is read as it stood.
  const std::optional<RunMeta> meta = read_settled<std::optional<RunMeta>>(
      path,
      [](const fs::path& file) -> std::optional<RunMeta> {
        std::error_code error;
        if (!fs::is_regular_file(file, error)) return std::nullopt;
        try {
          return run_meta_from_json(parse_json(read_file(file)));
        } catch (const std::exception&) {
          return std::nullopt;
        }
      },
      [](const std::optional<RunMeta>& read) { return !read; });
  if (!meta) return std::nullopt;
  std::lock_guard hold(held_lock_);
  if (const auto held = held_.find(run_id); held != held_.end()) return held->second;
  return meta;
}

void LocalRunStore::write_if_run_exists(const fs::path& dir, const fs::path& target, std::string_view text) {
  write_if_run_exists(dir, target, [text](const TextSink& sink) { sink(text); });
}

void LocalRunStore::write_if_run_exists(const fs::path& dir, const fs::path& target, const TextWriter& write) {
  std::lock_guard hold(lock_);
  std::error_code error;
  if (!fs::is_directory(dir, error)) return;
  write_stream_atomic(target, write, options_.write);
}

std::vector<RunMeta> LocalRunStore::all_runs() {
  std::vector<RunMeta> runs;
  std::error_code error;
  if (!fs::is_directory(root_, error)) return runs;
  for (fs::directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
    if (auto meta = read(entry->path().filename().string())) runs.push_back(std::move(*meta));
  }
  sort_newest_first(runs);
  return runs;
}

std::vector<RunMeta> LocalRunStore::runs_of(std::string_view owner) {
  std::vector<RunMeta> runs = all_runs();
  std::erase_if(runs, [owner](const RunMeta& meta) { return meta.owner != owner; });
  return runs;
}

std::optional<RunMeta> LocalRunStore::meta(std::string_view owner, std::string_view run_id) {
  auto meta = read(run_id);
  if (!meta || meta->owner != owner) return std::nullopt;
  return meta;
}

void LocalRunStore::update(const RunMeta& meta) {
  const fs::path dir = existing_run_dir(meta);
  write_if_run_exists(dir, dir / "meta.json", run_meta_text(meta));
  // The disk holds the record now: none is held in its place.
  std::lock_guard hold(held_lock_);
  if (const auto held = held_.find(meta.run_id); held != held_.end()) held_.erase(held);
}

void LocalRunStore::hold_record(const RunMeta& meta) {
  std::lock_guard hold(held_lock_);
  held_.insert_or_assign(meta.run_id, meta);
}

bool LocalRunStore::result_whole(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return false;
  const std::optional<FileStamp> result = file_stamp(*dir / "result.json");
  return result && read_mark(*dir / kWrittenMark) == result;
}

std::optional<fs::path> LocalRunStore::file_path(const RunMeta& meta, std::string_view file_id) {
  const auto dir = run_dir(meta.run_id);
  if (!dir || !is_file_id(file_id)) return std::nullopt;
  const auto entry = std::find_if(meta.files.begin(), meta.files.end(),
                                  [file_id](const StoredFile& file) { return file.file_id == file_id; });
  if (entry == meta.files.end()) return std::nullopt;
  std::error_code error;
  const fs::path base = fs::weakly_canonical(*dir / "files", error);
  if (error) return std::nullopt;
  fs::path resolved = fs::weakly_canonical(base / entry->stored_name, error);
  // Only a regular file directly inside files/ is ever served.
  if (error || resolved.parent_path() != base || !fs::is_regular_file(resolved, error)) return std::nullopt;
  return resolved;
}

std::optional<Json> LocalRunStore::result(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return std::nullopt;
  return settled_json_file(*dir / "result.json");
}

std::optional<std::string> LocalRunStore::result_text(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return std::nullopt;
  // The stamp and the text come from one open file, so a result replaced meanwhile
  // cannot lend its stamp to other text.
  const OpenedFile file(*dir / "result.json");
  struct stat about {};
  if (file.descriptor < 0 || ::fstat(file.descriptor, &about) != 0 || !S_ISREG(about.st_mode)) return std::nullopt;
  const FileStamp stamp = stamp_of(about);
  std::optional<std::string> read = read_whole(file.descriptor, static_cast<std::size_t>(about.st_size));
  if (!read) return std::nullopt;
  std::string& text = *read;
  // A damaged file is left to `result`, whose error the caller already answers.
  if (!known_well_formed(meta.run_id, *dir, stamp) && !is_json(text)) return std::nullopt;
  mark_well_formed(meta.run_id, stamp);
  return text;
}

ResultFile::~ResultFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool ResultFile::read(std::size_t offset, std::size_t length, std::string& into) const {
  const std::size_t start = into.size();
  into.resize(start + length);
  const ssize_t got = ::pread(descriptor_, into.data() + start, length, static_cast<off_t>(offset));
  into.resize(start + (got > 0 ? static_cast<std::size_t>(got) : 0));
  return got > 0;
}

std::shared_ptr<const ResultFile> LocalRunStore::result_file(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return nullptr;
  // Served from the file that was stamped, so a result replaced meanwhile cannot lend
  // its stamp to other text.
  OpenedFile file(*dir / "result.json");
  struct stat about {};
  // A missing result and a file that is none are left to `result`, as is a damaged one.
  if (file.descriptor < 0 || ::fstat(file.descriptor, &about) != 0 || !S_ISREG(about.st_mode)) return nullptr;
  const FileStamp stamp = stamp_of(about);
  if (!known_well_formed(meta.run_id, *dir, stamp)) {
    // Written by none of this store's writes, or changed since: checked once, whole.
    std::optional<std::string> text = read_whole(file.descriptor, static_cast<std::size_t>(about.st_size));
    if (!text || !is_json(*text)) return nullptr;
    mark_well_formed(meta.run_id, stamp);
  }
  const int descriptor = std::exchange(file.descriptor, -1);
  return std::make_shared<const ResultFile>(descriptor, static_cast<std::size_t>(about.st_size));
}

bool LocalRunStore::known_well_formed(std::string_view run_id, const fs::path& dir, const FileStamp& stamp) {
  {
    std::lock_guard hold(checked_lock_);
    const auto found = checked_.find(run_id);
    if (found != checked_.end() && found->second == stamp) return true;
  }
  return read_mark(dir / kWrittenMark) == stamp;
}

void LocalRunStore::mark_well_formed(std::string_view run_id, const FileStamp& stamp) {
  std::lock_guard hold(checked_lock_);
  checked_.insert_or_assign(std::string(run_id), stamp);
}

std::optional<StoredResult> LocalRunStore::stored_result(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return std::nullopt;
  // As with the text: the stamp and the object come from one open file.
  const OpenedFile file(*dir / "result.json");
  struct stat about {};
  if (file.descriptor >= 0 && ::fstat(file.descriptor, &about) == 0 && S_ISREG(about.st_mode)) {
    if (std::optional<std::string> text = read_whole(file.descriptor, static_cast<std::size_t>(about.st_size)))
      return StoredResult{.result = parse_json(*text), .stamp = stamp_of(about)};
  }
  // What cannot be read so is answered as `result` answers it, with no stamp.
  std::optional<Json> parsed = result(meta);
  if (!parsed) return std::nullopt;
  return StoredResult{.result = std::move(*parsed), .stamp = std::nullopt};
}

std::optional<ResultSummary> LocalRunStore::result_summary(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return std::nullopt;
  const std::optional<FileStamp> now = file_stamp(*dir / "result.json");
  // No result, or none to stamp: answered as the result itself answers.
  if (!now) return RunStore::result_summary(meta);
  if (std::optional<ResultSummary> kept = kept_summary(*dir / kSummaryFile, *now)) return kept;
  // Stored before summaries were kept, or replaced since: read once, and kept.
  const std::optional<StoredResult> stored = stored_result(meta);
  if (!stored) return std::nullopt;
  const ResultSummary summary = summarise_result(stored->result);
  if (stored->stamp) {
    try {
      write_if_run_exists(*dir, *dir / kSummaryFile, kept_summary_text(*stored->stamp, summary));
    } catch (const std::exception&) {
      // The summary is only a shortcut: the next list reads the result again.
    }
  }
  return summary;
}

void LocalRunStore::keep_summary(const RunMeta& meta, const ResultSummary& summary) {
  const fs::path dir = existing_run_dir(meta);
  // No result to pair it with: a list has none to summarise either.
  const std::optional<FileStamp> result = file_stamp(dir / "result.json");
  if (!result) return;
  write_if_run_exists(dir, dir / kSummaryFile, kept_summary_text(*result, summary));
}

void LocalRunStore::save_result(const RunMeta& meta, std::string_view text) {
  write_result(meta, [text](const TextSink& sink) { sink(text); });
}

void LocalRunStore::write_result(const RunMeta& meta, const TextWriter& write) {
  const fs::path dir = existing_run_dir(meta);
  std::lock_guard hold(lock_);
  std::error_code error;
  if (!fs::is_directory(dir, error)) return;
  // The marks of an earlier result go first, so no moment pairs them with this one.
  fs::remove(dir / kWrittenMark, error);
  fs::remove(dir / kViewMark, error);
  fs::remove(dir / kViewFile, error);
  fs::remove(dir / kSummaryFile, error);
  write_stream_atomic(dir / "result.json", write, options_.write);
  // What was just written is the serialiser's own text; its stamp marks it checked,
  // here and, in the mark beside it, for any later store over the same folder.
  const std::optional<FileStamp> stamp = file_stamp(dir / "result.json");
  if (!stamp) return;
  mark_well_formed(meta.run_id, *stamp);
  write_file_atomic(dir / kWrittenMark, stamp_text(*stamp), options_.write);
}

void LocalRunStore::write_view(const RunMeta& meta, const TextWriter& write) {
  const fs::path dir = existing_run_dir(meta);
  std::lock_guard hold(lock_);
  std::error_code error;
  if (!fs::is_directory(dir, error)) return;
  const std::optional<FileStamp> result = file_stamp(dir / "result.json");
  if (!result) return;
  write_stream_atomic(dir / kViewFile, write, options_.write);
  const std::optional<FileStamp> view = file_stamp(dir / kViewFile);
  if (!view) return;
  write_file_atomic(dir / kViewMark, stamp_text(*result) + " " + stamp_text(*view), options_.write);
}

std::optional<std::string> LocalRunStore::view_text(const RunMeta& meta) {
  const auto dir = run_dir(meta.run_id);
  if (!dir) return std::nullopt;
  std::ifstream mark(*dir / kViewMark);
  const std::optional<FileStamp> made_from = read_stamp(mark);
  const std::optional<FileStamp> written = read_stamp(mark);
  // A view of another result, or one changed since it was written, is not read.
  if (!made_from || !written || file_stamp(*dir / "result.json") != made_from) return std::nullopt;
  const OpenedFile file(*dir / kViewFile);
  struct stat about {};
  if (file.descriptor < 0 || ::fstat(file.descriptor, &about) != 0 || stamp_of(about) != *written) return std::nullopt;
  return read_whole(file.descriptor, static_cast<std::size_t>(about.st_size));
}

fs::path LocalRunStore::extra_path(const RunMeta& meta, std::string_view name) const {
  const auto dir = run_dir(meta.run_id);
  if (!dir || !is_extra_name(name)) throw StorageError(std::string(NOT_PART_OF_A_RUN));
  return *dir / (std::string(name) + ".json");
}

std::optional<Json> LocalRunStore::extra(const RunMeta& meta, std::string_view name) {
  return settled_json_file(extra_path(meta, name));
}

void LocalRunStore::save_extra(const RunMeta& meta, std::string_view name, std::string_view text) {
  const fs::path path = extra_path(meta, name);
  write_if_run_exists(path.parent_path(), path, text);
}

bool LocalRunStore::remove(std::string_view run_id) {
  const auto dir = run_dir(run_id);
  std::error_code error;
  if (!dir || !fs::exists(fs::symlink_status(*dir, error))) return false;
  {
    std::lock_guard hold(lock_);
    // Best effort: whatever resists removal stays, and the answer says so.
    fs::remove_all(*dir, error);
    // The removal reaches the disk before it is answered. A sync refused does not refuse
    // it: the run is gone from every listing, and one a power cut brings back is
    // deleted again.
    (void)sync_folder(root_, options_.write.sync);
  }
  {
    std::lock_guard hold(checked_lock_);
    if (const auto found = checked_.find(run_id); found != checked_.end()) checked_.erase(found);
  }
  const bool gone = !fs::exists(fs::symlink_status(*dir, error));
  if (gone) {
    std::lock_guard hold(held_lock_);
    if (const auto held = held_.find(run_id); held != held_.end()) held_.erase(held);
  }
  return gone;
}

fs::path LocalRunStore::spool_dir() const { return root_ / std::string(SPOOL_FOLDER); }

TidiedStore LocalRunStore::tidy_at_start() {
  std::error_code ignored;
  // Uploads a process died in before answering: never runs, and never shown.
  {
    std::lock_guard hold(lock_);
    fs::remove_all(spool_dir(), ignored);
  }
  TidiedStore tidied;
  std::error_code error;
  for (fs::directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Only this store's own run folders; a link or a stranger's entry stays.
    if (!is_run_id(name) || !fs::is_directory(entry->symlink_status(ignored))) continue;
    // Every run folder was answered with its record. Nothing of one whose record is
    // missing or does not read is touched, not even a temporary file: it may be all
    // that is left of its record, and its files are the person's.
    std::optional<RunMeta> meta = read(name);
    if (!meta) {
      tidied.unreadable.push_back(name);
      continue;
    }
    remove_stale_temporaries(entry->path());
    tidied.runs.push_back(std::move(*meta));
  }
  std::sort(tidied.unreadable.begin(), tidied.unreadable.end());
  sort_newest_first(tidied.runs);
  return tidied;
}

}  // namespace cw
