#include "app/store/document_processor.h"

#include <map>
#include <set>
#include <vector>

#include "app/store/document_answers.h"
#include "app/store/processor.h"
#include "app/store/storage_check.h"
#include "engine/core/log.h"
#include "engine/documents/reading/read_document.h"
#include "engine/documents/serialize.h"
#include "engine/ocr/page_listener.h"

namespace cw {
namespace {

constexpr const char* APP_LOG = "cobblewhistle.app";
constexpr std::string_view DEFAULT_GROUP = "batch";
constexpr FinalRecordWords BATCH_FINAL_WORDS = {.result_kept = BATCH_RECORD_NOT_SAVED,
                                                .result_not_kept = BATCH_RESULT_NOT_SAVED,
                                                .event = "documents_record_not_saved",
                                                .id_key = "batch"};

documents::DocumentResult read_with_reader(const std::filesystem::path& path, std::string_view kind,
                                           const std::string& document_ref) {
  return documents::read_document(path, kind, document_ref);
}

// A file a person merged from photos is one document by their word: each of its pages
// is tied to the ones before it.
documents::DocumentResult read_merged(const std::filesystem::path& path, std::string_view kind,
                                      const std::string& document_ref) {
  return documents::read_document(path, kind, document_ref, documents::ReadOptions{.pages_tied = true});
}

// A file a person answered is all one document: read so, its pages tied too where a
// merge made it.
DocumentReader answered_reader(bool merged) {
  return [merged](const std::filesystem::path& path, std::string_view kind, const std::string& document_ref) {
    return documents::read_document(path, kind, document_ref,
                                    documents::ReadOptions{.pages_tied = merged, .one_document = true});
  };
}

std::string text_member(const Json& object, std::string_view key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Whether the batch's books say a person's merge made it.
bool made_by_merge(const std::optional<Json>& books) {
  if (!books || !books->is_object()) return false;
  const auto derived = books->find("derived_from");
  return derived != books->end() && text_member(*derived, "how") == "merge";
}

}  // namespace

DocumentProcessor::DocumentProcessor(RunStore& store, DocumentProcessorOptions options)
    : store_(store), options_(std::move(options)), jobs_(DOCUMENTS_THREAD) {
  if (!options_.merged_reader) options_.merged_reader = options_.reader ? options_.reader : read_merged;
  if (!options_.answered_reader && options_.reader) options_.answered_reader = options_.reader;
  if (!options_.reader) options_.reader = read_with_reader;
  if (!options_.serialize) options_.serialize = documents::to_json;
}

void DocumentProcessor::submit(const RunMeta& meta) {
  // Nothing of the job comes back: its outcome is the batch's record.
  (void)jobs_.submit([this, owner = meta.owner, batch_id = meta.run_id] { process(owner, batch_id); });
}

void DocumentProcessor::shutdown() { jobs_.shutdown(); }

void DocumentProcessor::process(const std::string& owner, const std::string& batch_id) {
  auto found = store_.meta(owner, batch_id);
  if (!found) return;
  const std::optional<Json> request = store_.extra(*found, "request");
  // A batch without its request is never read.
  if (!request) return;
  RunMeta meta = std::move(*found);
  const std::string kind = text_member(*request, "kind");
  const std::string group_text = text_member(*request, "group");
  const std::string group = group_text.empty() ? std::string(DEFAULT_GROUP) : group_text;
  meta.status = std::string(STATUS_PROCESSING);
  if (!mark_started(store_, meta, BATCH_NOT_STARTED, "documents_not_started", "batch")) return;

  try {
    std::vector<documents::DocumentResult> results;
    std::map<std::string, std::string> names;
    PageCounter counter(store_, meta, options_.clock, "batch");
    // Every file is read as the request's kind; a kind no reader knows fails the batch.
    const auto document_kind = from_name<documents::DocumentKind>(kind);
    if (!document_kind) throw InvalidValue("unknown document kind");
    const std::optional<Json> books = store_.extra(meta, "books");
    const bool merged = made_by_merge(books);
    const DocumentReader& reader = merged ? options_.merged_reader : options_.reader;
    const std::set<std::string> answered = answered_refs(books);
    const DocumentReader by_answer = options_.answered_reader ? options_.answered_reader : answered_reader(merged);
    for (const StoredFile& file : meta.files) {
      const auto path = store_.file_path(meta, file.file_id);
      if (!path) throw StoredFileMissing(file.file_id);
      try {
        const CountPages counting([&counter] { counter(); });
        results.push_back((answered.contains(file.file_id) ? by_answer : reader)(*path, kind, file.file_id));
      } catch (const std::exception& error) {
        // The type only: a message may name the file or print a figure.
        log_event(spdlog::level::warn, APP_LOG, "document_failed",
                  {{"batch", LogId(batch_id)},
                   {"file", LogId(file.file_id)},
                   {"exception", LogId(exception_type_name(error))}});
        results.push_back(documents::DocumentResult{.document_ref = file.file_id,
                                                    .kind = *document_kind,
                                                    .disposition = documents::DocDisposition::kUnreadable,
                                                    .reason = std::string(ENGINE_ERROR),
                                                    .acquisition_mode = std::nullopt,
                                                    .page_count = 0});
      }
      names[file.file_id] = file.name;
      ++meta.files_done;
      counter.save();
    }
    const std::string text = options_.serialize(results, names, group);
    try {
      store_.save_result(meta, text);
    } catch (const std::exception& error) {
      // The batch was read; it is the disk that did not take its results.
      meta.status = std::string(STATUS_FAILED);
      meta.error = std::string(BATCH_RESULTS_NOT_TAKEN);
      if (const auto trouble = storage_trouble(store_.root())) *meta.error += " " + *trouble;
      log_event(spdlog::level::warn, APP_LOG, "documents_result_not_saved",
                {{"batch", LogId(batch_id)}, {"exception", LogId(exception_type_name(error))}});
      write_final(store_, meta, BATCH_FINAL_WORDS);
      return;
    }
    meta.status = std::string(STATUS_DONE);
    meta.error = std::nullopt;
    log_event(spdlog::level::info, APP_LOG, "documents_done",
              {{"batch", LogId(batch_id)}, {"kind", LogId(kind)}, {"files", results.size()}});
  } catch (const std::exception& error) {
    meta.status = std::string(STATUS_FAILED);
    meta.error = std::string(DOCUMENTS_FAILED);
    log_event(spdlog::level::warn, APP_LOG, "documents_failed",
              {{"batch", LogId(batch_id)}, {"exception", LogId(exception_type_name(error))}});
  }
  // A batch deleted while it was read is never brought back.
  write_final(store_, meta, BATCH_FINAL_WORDS);
}

}  // namespace cw
