#pragma once
// Reads stored document batches on one background worker, one batch at a time in
// the order submitted: each file by the document reader of the batch's kind, with the
// answers a person gave in the batch's books, the results stored whole as the batch's
// documents object. A batch is read again so when an answer is given or taken back.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/job_queue.h"
#include "app/store/page_counter.h"
#include "app/store/run_store.h"
#include "engine/documents/model.h"

namespace cw {

// The error sentence of a batch that could not be read.
inline constexpr std::string_view DOCUMENTS_FAILED =
    "The documents could not be processed. Try again, and if it keeps happening, tell us.";
// The error sentence of a batch whose first status write the disk did not take.
inline constexpr std::string_view BATCH_NOT_STARTED =
    "These documents could not be read, because the disk that holds the data folder did not take the batch's "
    "record. Check the disk and upload the files again.";
// The error sentence, while the service runs, of a batch read whole whose results are
// on the disk but whose last record the disk would not take.
inline constexpr std::string_view BATCH_RECORD_NOT_SAVED =
    "These documents were read and their results were saved, but the disk that holds the data folder did not take "
    "the batch's record. Check the disk: the batch is shown with its results when the service starts again.";
// The same where the results cannot be vouched for.
inline constexpr std::string_view BATCH_RESULT_NOT_SAVED =
    "These documents were read, but the disk that holds the data folder did not take the batch's record. Check the "
    "disk and upload the files again.";
// The error sentence of a batch read whole whose results the disk did not take; the
// reason the data folder gives follows it when it gives one.
inline constexpr std::string_view BATCH_RESULTS_NOT_TAKEN =
    "These documents were read, but the disk that holds the data folder did not take their results. Check the disk "
    "and upload the files again.";
// The reason of a file whose reading raised.
inline constexpr std::string_view ENGINE_ERROR = "engine_error";
inline constexpr std::string_view DOCUMENTS_THREAD = "qz-documents_0";

// Reads one stored file as a document of the kind under the reference; throws when
// the reading cannot go on. The document reader by default.
using DocumentReader = std::function<documents::DocumentResult(const std::filesystem::path& path, std::string_view kind,
                                                               const std::string& document_ref)>;

// The batch's results as the documents object's text, with the batch's group label.
using DocumentSerializer =
    std::function<std::string(const std::vector<documents::DocumentResult>& results,
                              const std::map<std::string, std::string>& names, std::string_view group)>;

struct DocumentProcessorOptions {
  DocumentReader reader = {};
  // The reader of a batch a person merged from photos, whose pages are one document by
  // their word: the document reader told that every page is tied to the ones before it
  // when empty, or `reader` where only that is given (a stand-in reads every file alike).
  DocumentReader merged_reader = {};
  // The reader of a file a person answered is all one document, whose lines after its
  // close are then not asked about: the document reader told so (and in a merged batch
  // told too that its pages are tied) when empty, or `reader` where only that is given.
  DocumentReader answered_reader = {};
  // documents::to_json when empty.
  DocumentSerializer serialize = {};
  // The clock of the page counter.
  SecondsClock clock = monotonic_seconds;
};

class DocumentProcessor {
 public:
  explicit DocumentProcessor(RunStore& store, DocumentProcessorOptions options = {});
  virtual ~DocumentProcessor() = default;
  DocumentProcessor(const DocumentProcessor&) = delete;
  DocumentProcessor& operator=(const DocumentProcessor&) = delete;

  // Queues the batch by its ids and returns at once; the worker reads its record
  // afresh when it starts. Throws ProcessorStopped after shutdown.
  virtual void submit(const RunMeta& meta);
  // Cancels the queued batches, which stay "queued"; the one being read goes on
  // to its end. Does not wait.
  virtual void shutdown();
  // Whether a batch is being read now.
  bool busy() const { return jobs_.busy(); }
  bool idle() const { return jobs_.idle(); }

 private:
  void process(const std::string& owner, const std::string& batch_id);

  RunStore& store_;
  DocumentProcessorOptions options_;
  // Last, so the worker stops before what it reads goes.
  JobQueue jobs_;
};

}  // namespace cw
