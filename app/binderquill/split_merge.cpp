// Splitting a PDF of a batch into a new batch and merging photos of a batch into
// one PDF: the new batch takes the source batch's kind, group and client, the
// source document is marked in the batch's books.json and set aside in month-end.
// The service lock is held throughout, so a mark is checked and written by one
// request at a time.
#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

#include "app/binderquill/batch_books.h"
#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/intake/pages/pages_pdf.h"
#include "app/service/http_error.h"
#include "app/service/upload_form.h"
#include "app/store/store_errors.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/intake/photos.h"
#include "engine/ocr/pdf_pages.h"

namespace cw::binderquill {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view NO_DOCUMENT = "No such document in this batch.";
constexpr std::string_view ALREADY_SPLIT = "This document was already split or merged.";
constexpr std::string_view NOT_SPLITTABLE = "Only a PDF of several pages can be split.";
constexpr std::string_view NOT_SPLIT = "This PDF could not be split.";
constexpr std::string_view TOO_FEW_PHOTOS = "Choose two or more photos of the same invoice.";
constexpr std::string_view NOT_PHOTOS = "Only photos (JPG or PNG) are merged into one document.";
constexpr std::string_view PHOTO_TAKEN = "A photo chosen was already split or merged.";
constexpr std::string_view PHOTO_UNREADABLE = "A photo chosen could not be read.";
// What a split or a merge says where the disk would not keep its new batch: what the
// person asked for, not an upload.
struct NotKeptSentences {
  // Each operation has its own pair. kept_or_refused uses not_moved for a refused move, and
  // not_synced both for an unconfirmed write and for one that was not made.
  std::string_view not_moved;
  std::string_view not_synced;
};
constexpr NotKeptSentences SPLIT_NOT_KEPT = {
    "The disk that holds the data folder cannot take new batches: it refused to move the split documents into "
    "place, so the document was not split and nothing was changed. Choose a data folder on another disk.",
    "The disk that holds the data folder did not confirm that the split documents were written, so the document "
    "was not split and nothing was changed. Check the disk and split it again."};
constexpr NotKeptSentences MERGE_NOT_KEPT = {
    "The disk that holds the data folder cannot take new batches: it refused to move the merged document into "
    "place, so the photos were not merged and nothing was changed. Choose a data folder on another disk.",
    "The disk that holds the data folder did not confirm that the merged document was written, so the photos "
    "were not merged and nothing was changed. Check the disk and merge them again."};
constexpr std::string_view SPLIT_PREFIX = "qz-split-";
constexpr std::string_view MERGE_PREFIX = "qz-merge-";
constexpr std::string_view DEFAULT_KIND = "invoice";

// Scratch folders lie in the data folder's staging folder, which the service
// empties at start, so a crash leaves no client page behind.
fs::path staging_parent(const Settings& config) { return config.data_dir / "staging"; }

std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : dumps(value); }

// None until the batch is done. Split turns that into a 404, merge into its request for two or
// more photos.
std::optional<Json> wire_of(RunStore& store, const RunMeta& meta) {
  if (meta.status != STATUS_DONE) return std::nullopt;
  return store.result(meta);
}

// A result without a documents array gives an empty list, so each lookup in it ends as an unknown
// document. Entries without a document_ref are passed over, and a reference that is not a string
// is listed in its dumped form, the number 7 as "7".
std::vector<std::string> refs_of(const Json& wire) {
  std::vector<std::string> refs;
  const auto documents = wire.find("documents");
  if (documents == wire.end() || !documents->is_array()) return refs;
  for (const Json& document : *documents)
    if (document.is_object() && document.contains("document_ref")) refs.push_back(text_of(document.at("document_ref")));
  return refs;
}

// The reference leads into `books`, so what the caller writes through it is part of the next save.
// An absent mark, or one that is not an object, is replaced by an empty object first.
Json& mark_map(Json& books, const char* mark) {
  Json& map = books[mark];
  if (!map.is_object()) map = Json::object();
  return map;
}

// The shown name's last component, split at either slash since names come from
// Windows too, less its last extension; a leading dot starts no extension.
std::string stem_of(const RunMeta& meta, std::string_view ref, std::string_view fallback) {
  // The file is matched by its stored id, not by its name; without a match the fallback names the
  // new document.
  const auto file = std::find_if(meta.files.begin(), meta.files.end(),
                                 [ref](const StoredFile& stored) { return stored.file_id == ref; });
  if (file == meta.files.end()) return std::string(fallback);
  std::string_view name = file->name;
  if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // "scans/march.inv.pdf" gives "march.inv", as only the last extension goes. "scan." keeps its
  // dot, since nothing follows it.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0 && dot + 1 < name.size())
    name = name.substr(0, dot);
  // A name that ends in a slash has nothing left after the cut above and takes the fallback.
  return name.empty() ? std::string(fallback) : std::string(name);
}

// Lowered so that a file stored as .PDF passes the same comparison as .pdf.
std::string lower_suffix(const fs::path& path) { return to_lower(path.extension().string()); }

// The new batch `make` gives, or the refusal in the words of what was asked.
template <typename Make>
RunMeta kept_or_refused(const NotKeptSentences& sentences, const Make& make) {
  // The specific refusals are listed ahead of UploadNotKept, whose own words are passed on. Other
  // exceptions go through untouched, among them the 413 that new_batch throws for a refused
  // upload.
  try {
    return make();
  } catch (const UploadNotMoved&) {
    throw ApiError(507, sentences.not_moved);
  } catch (const UploadNotSynced&) {
    throw ApiError(507, sentences.not_synced);
  } catch (const UploadNotWritten&) {
    throw ApiError(507, sentences.not_synced);
  } catch (const UploadNotKept& refusal) {
    throw ApiError(507, refusal.what());
  }
}

// Keeps the new batch only once every step after its creation has gone through.
class NewBatchGuard {
 public:
  // Armed from the start, so the batch is removed on every way out of the scope, an exception
  // included, until keep() is called. The store is held by reference and must outlive the guard.
  NewBatchGuard(RunStore& store, std::string run_id) : store_(store), run_id_(std::move(run_id)) {}
  ~NewBatchGuard() {
    if (armed_) (void)store_.remove(run_id_);
  }
  NewBatchGuard(const NewBatchGuard&) = delete;
  NewBatchGuard& operator=(const NewBatchGuard&) = delete;
  void keep() { armed_ = false; }

 private:
  RunStore& store_;
  std::string run_id_;
  bool armed_ = true;
};

// A missing key, a value that is not text and an empty text all give the fallback.
std::string nonempty_text(const Json& request, const char* key, std::string_view fallback) {
  const auto found = request.find(key);
  if (found != request.end() && found->is_string() && !found->get<std::string>().empty())
    return found->get<std::string>();
  return std::string(fallback);
}

}  // namespace

// The kind, group, client and origin are handed to create along with the uploads, so the batch has
// them before submit is called. The caller holds lock_ and keeps the files in `files` in place
// until this returns.
RunMeta Binderquill::new_batch(const Principal& who, const RunMeta& source,
                               const std::vector<std::pair<std::string, fs::path>>& files, const Json& derived) {
  // A source batch without a readable request is treated as an empty one: the new batch gets the
  // kind "invoice" and an empty group.
  std::optional<Json> request = documents.extra(source, "request");
  if (!request || !request->is_object()) request = Json::object();
  std::vector<SideFile> side_files = {{"request", dumps(Json{{"kind", nonempty_text(*request, "kind", DEFAULT_KIND)},
                                                             {"group", nonempty_text(*request, "group", "")}})}};
  // The client entry is added only when the source batch has a client.
  if (const std::optional<std::string> client = batch_client(who.tenant(), source))
    side_files.push_back({"client", dumps(Json{{"client_id", *client}})});
  side_files.push_back({"books", dumps(Json{{"derived_from", derived}})});
  RunMeta made;
  {
    // Each stream has its own heap allocation, so growing the vector does not move a stream
    // already given to a reader. Both vectors stay in scope until create has returned.
    std::vector<std::unique_ptr<std::ifstream>> streams;
    std::vector<Upload> uploads;
    for (const auto& [name, path] : files) {
      auto& stream = streams.emplace_back(std::make_unique<std::ifstream>(path, std::ios::binary));
      if (!*stream) throw IoError("a part for the new batch could not be read");
      uploads.push_back(Upload{.name = name, .stream = istream_reader(*stream), .extension = lower_suffix(path)});
    }
    // UploadNotKept is caught first so that it reaches kept_or_refused as it is; the remaining
    // storage refusals become a 413 here.
    try {
      made = documents.create(who.id, uploads, config.max_file_bytes, config.max_run_bytes, side_files);
    } catch (const UploadNotKept&) {
      // Said by the split or merge that asked for it.
      throw;
    } catch (const StorageError& refusal) {
      throw ApiError(413, refusal.what());
    }
  }
  // A batch left behind by a failed step would be counted again at every retry.
  NewBatchGuard guard(documents, made.run_id);
  // If submit throws, the guard removes the batch that create has just made.
  submit(made);
  guard.keep();
  return made;
}

// Runs after the mark is saved, so a failure is logged and not thrown: the split or merge has
// already happened and the request must still answer with the new batch.
void Binderquill::set_aside(const Principal& who, const RunMeta& meta, const std::vector<std::string>& refs,
                            const std::string& reason) const {
  // The local shared_ptr keeps the workspace alive for the whole call, even if the member is
  // replaced meanwhile.
  const std::shared_ptr<BooksWorkspace> attached = workspace;
  if (!attached) return;
  try {
    attached->harvest_for(who);
    (void)attached->set_aside_documents(who, meta.run_id, refs,
                                        readiness::SetAside{.by = who.id, .at = now_text(), .reason = reason});
  } catch (const std::exception& error) {
    // The new batch is made and the source marked; month-end catches up at its next harvest.
    log_event(spdlog::level::warn, BOOKS_LOGGER, "set_aside_failed",
              {{"exception", LogId(exception_type_name(error))}});
  }
}

// The checks come first, then the new batch is made, then the source is marked. That order means a
// refused request writes nothing, and a mark can name a batch that exists.
Json Binderquill::split(const Principal& who, const RunMeta& meta, const Json& body) {
  std::lock_guard hold(lock_);
  const std::optional<Json> wire = wire_of(documents, meta);
  const std::string ref = body.at("document_ref").get<std::string>();
  // Stays empty when the batch has no result, when the result does not list the reference and when
  // the store has no file for it; all three end in the same 404.
  std::optional<fs::path> path;
  if (wire) {
    const std::vector<std::string> refs = refs_of(*wire);
    if (std::find(refs.begin(), refs.end(), ref) != refs.end()) path = documents.file_path(meta, ref);
  }
  if (!path) throw ApiError(404, NO_DOCUMENT);
  Json books = books_of(documents, meta);
  if (is_marked(books, ref)) throw ApiError(409, ALREADY_SPLIT);
  if (lower_suffix(*path) != ".pdf") throw ApiError(400, NOT_SPLITTABLE);
  // `wire` has a value here, because a path is only set where it does.
  refuse_locked_batch(who, meta, *wire, {ref});

  const int pages = pdf_page_count(*path);
  if (pages < 2) throw ApiError(400, NOT_SPLITTABLE);
  // The set sorts the pages and drops repeats, so [5, 2, 5] becomes 2, 5.
  std::set<std::int64_t> after;
  for (const Json& page : body.at("after_pages")) after.insert(page.get<std::int64_t>());
  // As the set is sorted, its first and last entries bound the rest. A cut after the last page
  // would leave an empty part, so a PDF of 7 pages takes 1 to 6.
  if (after.empty() || *after.begin() < 1 || *after.rbegin() >= pages)
    throw ApiError(400, "Split after a page from 1 to " + std::to_string(pages - 1) + ".");
  // The pages asked for count from 1 and the indexes in the groups from 0, so "after page 2" is
  // also the index where the next part starts. For 7 pages cut after 2 and 5 the bounds are 0, 2,
  // 5, 7 and the groups 0-1, 2-4 and 5-6.
  std::vector<int> bounds = {0};
  for (const std::int64_t page : after) bounds.push_back(static_cast<int>(page));
  bounds.push_back(pages);
  std::vector<std::vector<int>> groups;
  // The bounds rise strictly, so each group has at least one page; the file names below rely on
  // that when they call front() and back().
  for (std::size_t part = 0; part + 1 < bounds.size(); ++part) {
    std::vector<int>& group = groups.emplace_back();
    for (int index = bounds[part]; index < bounds[part + 1]; ++index) group.push_back(index);
  }
  const std::string stem = stem_of(meta, ref, "document");
  const Json after_pages(std::vector<std::int64_t>(after.begin(), after.end()));

  RunMeta made;
  {
    // The scratch folder has to last until new_batch has read the parts from it, so the batch is
    // made inside this block.
    const StagingFolder scratch(staging_parent(config), SPLIT_PREFIX);
    std::vector<fs::path> outs;
    std::vector<std::pair<std::string, fs::path>> files;
    for (std::size_t part = 0; part < groups.size(); ++part) {
      outs.push_back(scratch.path() / ("part" + std::to_string(part + 1) + ".pdf"));
      // Back to page numbers that count from 1: the group 2-4 of "march.pdf" is named
      // "march_pages_3-5.pdf".
      files.emplace_back(stem + "_pages_" + std::to_string(groups[part].front() + 1) + "-" +
                             std::to_string(groups[part].back() + 1) + ".pdf",
                         outs.back());
    }
    // Whatever stops the split is answered as a PDF that could not be split. Only the exception's
    // type is logged, not its message.
    try {
      split_pdf(*path, groups, outs);
    } catch (const std::exception& error) {
      log_event(spdlog::level::warn, BOOKS_LOGGER, "split_failed", {{"exception", LogId(exception_type_name(error))}});
      throw ApiError(400, NOT_SPLIT);
    }
    made = kept_or_refused(SPLIT_NOT_KEPT, [&] {
      return new_batch(
          who, meta, files,
          Json{{"batch_id", meta.run_id}, {"document_ref", ref}, {"how", "split"}, {"after_pages", after_pages}});
    });
  }
  {
    // The guard inside new_batch has let go by now, so a second one covers marking the source. If
    // the save throws, the new batch is removed and the split can be asked for again.
    NewBatchGuard guard(documents, made.run_id);
    mark_map(books, "split")[ref] =
        Json{{"batch_id", made.run_id}, {"after_pages", after_pages}, {"by", who.id}, {"at", now_text()}};
    documents.save_extra(meta, "books", dumps(books));
    guard.keep();
  }
  set_aside(who, meta, {ref}, "Split into " + std::to_string(groups.size()) + " documents");
  log_event(spdlog::level::info, BOOKS_LOGGER, "document_split", {{"parts", groups.size()}});
  return Json{{"batch_id", made.run_id}};
}

// Every photo is checked before the first page is written, so one bad choice refuses the whole
// merge. The order of the references given is the order of the pages.
Json Binderquill::merge(const Principal& who, const RunMeta& meta, const Json& body) {
  std::lock_guard hold(lock_);
  const std::optional<Json> wire = wire_of(documents, meta);
  std::vector<std::string> refs;
  // Repeats are dropped and the first place is kept: b, a, b becomes b, a. The count is taken
  // afterwards, so the same photo given twice is too few.
  for (const Json& given : body.at("document_refs")) {
    const std::string ref = given.get<std::string>();
    if (std::find(refs.begin(), refs.end(), ref) == refs.end()) refs.push_back(ref);
  }
  if (!wire || refs.size() < 2) throw ApiError(400, TOO_FEW_PHOTOS);
  const std::vector<std::string> known = refs_of(*wire);
  Json books = books_of(documents, meta);
  std::vector<fs::path> photos;
  // The first photo that fails decides the answer. For one photo an unknown reference comes before
  // a wrong type, and that before an earlier split or merge.
  for (const std::string& ref : refs) {
    std::optional<fs::path> path;
    if (std::find(known.begin(), known.end(), ref) != known.end()) path = documents.file_path(meta, ref);
    if (!path) throw ApiError(404, NO_DOCUMENT);
    if (!is_merge_suffix(lower_suffix(*path))) throw ApiError(400, NOT_PHOTOS);
    if (is_marked(books, ref)) throw ApiError(409, PHOTO_TAKEN);
    photos.push_back(*path);
  }
  refuse_locked_batch(who, meta, *wire, refs);

  const CaptureLimits limits{};
  const Json derived{{"batch_id", meta.run_id}, {"document_refs", refs}, {"how", "merge"}};
  RunMeta made;
  {
    const StagingFolder scratch(staging_parent(config), MERGE_PREFIX);
    const fs::path merged = scratch.path() / "merged.pdf";
    {
      std::vector<fs::path> pages;
      for (std::size_t at = 0; at < photos.size(); ++at) {
        // Each photo is held only while its page is written.
        pages.push_back(scratch.path() / ("page" + std::to_string(at + 1) + ".png"));
        // Only a refused image becomes this 400; other failures leave as they are, before a new
        // batch exists.
        try {
          (void)clean_photo(photos[at], pages.back(), limits, false);
        } catch (const ImageRefused&) {
          throw ApiError(400, PHOTO_UNREADABLE);
        }
      }
      pages_pdf(pages, merged);
    }
    // The merged document is named after the first photo chosen: "march.jpg" gives
    // "march_merged.pdf".
    made = kept_or_refused(MERGE_NOT_KEPT, [&] {
      return new_batch(who, meta, {{stem_of(meta, refs.front(), "photo") + "_merged.pdf", merged}}, derived);
    });
  }
  {
    // The same cover as in split: if the marks cannot be saved, the new batch goes.
    NewBatchGuard guard(documents, made.run_id);
    const Json mark{{"batch_id", made.run_id}, {"with", refs}, {"by", who.id}, {"at", now_text()}};
    Json& marks = mark_map(books, "merged");
    // Each photo gets the same mark, whose "with" lists all the photos, the marked one included.
    // One save then writes all the marks.
    for (const std::string& ref : refs) marks[ref] = mark;
    documents.save_extra(meta, "books", dumps(books));
    guard.keep();
  }
  // The reason is shared by the photos, so the count leaves one out: three photos read "Merged
  // with 2 other photos into one document".
  set_aside(who, meta, refs, "Merged with " + std::to_string(refs.size() - 1) + " other photos into one document");
  log_event(spdlog::level::info, BOOKS_LOGGER, "documents_merged", {{"photos", refs.size()}});
  return Json{{"batch_id", made.run_id}};
}

}  // namespace cw::binderquill
