#pragma once
// Runs the engine over stored runs on one background worker, one run at a time
// in the order submitted, off the request threads.
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/job_queue.h"
#include "app/store/page_counter.h"
#include "app/store/result_summary.h"
#include "app/store/run_store.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/model/inputs.h"

namespace cw {

// The error sentence of a run the engine did not complete.
inline constexpr std::string_view ENGINE_FAILED =
    "The engine did not complete this run. Try again, and if it keeps happening, tell us.";
// The error sentence of a run read whole whose result the disk did not take; the
// reason the data folder gives follows it when it gives one.
inline constexpr std::string_view RESULT_NOT_SAVED =
    "This run was read, but the disk that holds the data folder did not take its result. Its files are kept: check "
    "the disk and read them again.";
// The error sentence of a run whose first status write the disk did not take.
inline constexpr std::string_view RUN_NOT_STARTED =
    "This run could not be started, because the disk that holds the data folder did not take its record. Its "
    "files are kept: read them again.";

// The error sentence, while the service runs, of a run read whole whose result is on
// the disk but whose last record the disk would not take: the next start finds the
// result and shows the run done with it.
inline constexpr std::string_view RECORD_NOT_SAVED =
    "This run was read and its result was saved, but the disk that holds the data folder did not take its record. "
    "Check the disk: the run is shown with its result when the service starts again.";
// How often the last record of a run or batch is written before the disk is taken to
// refuse it, and the pause between two writes.
inline constexpr int FINAL_WRITE_ATTEMPTS = 3;
inline constexpr int FINAL_WRITE_PAUSE_MS = 50;

// Called once for each scanned page read, on the thread that reads it.
using PageListener = std::function<void()>;

struct EngineOutput {
  // The run-result wire text, stored whole as "result.json" when `write_result` is empty.
  std::string result_json;
  std::size_t statement_count;
  // Writes the run-result wire text to the sink it is given a piece at a time, so the
  // stored result is written straight from the run's values; called once.
  TextWriter write_result = {};
  // Writes the run's export view, made from the same result, once the result is
  // written; none when the engine gives no view.
  TextWriter write_view = {};
  // What the run list says of the result, made from the values it is written from;
  // none, and the stored result is read once to make it.
  std::optional<ResultSummary> summary = std::nullopt;
};

// Reads the inputs as one run and serialises the result with the account key,
// calling `on_page` for every OCR page it reads; throws when the run cannot be read.
using EngineStep = std::function<EngineOutput(const std::vector<InputDocument>& inputs, const Bytes& account_key,
                                              const PageListener& on_page)>;

struct ProcessorOptions {
  // The clock of the page counter.
  SecondsClock clock = monotonic_seconds;
};

// A stored file of the run is not there to read.
class StoredFileMissing : public NotFound {
 public:
  explicit StoredFileMissing(std::string_view file_id) : NotFound("stored file not found: " + std::string(file_id)) {}
  std::string_view type_name() const override { return "StoredFileMissing"; }
};

// Writes the record of a run or batch about to be read, its status set: true once the
// store takes it. Where the disk does not, the run is never left "queued" in silence:
// it fails at once with `sentence` (and the data folder's reason when it gives one),
// its files kept, and `event` is logged with the id under `id_key`; false.
bool mark_started(RunStore& store, RunMeta& meta, std::string_view sentence, const char* event, const char* id_key);

// What the last record of a run or batch says while the service runs, where the disk
// would not take it.
struct FinalRecordWords {
  // Of one read whole, its result on the disk as the store wrote it.
  std::string_view result_kept;
  // Of one read whole whose result the store cannot vouch for.
  std::string_view result_not_kept;
  // Logged with the id under `id_key`.
  const char* event;
  const char* id_key;
};

// Writes the last record of a run or batch, unless it was deleted meanwhile, trying
// again where the disk refuses it. Where the disk keeps refusing, the run is never left
// "processing" without a word: the store holds a failed record in its place saying so
// (a run that failed keeps its own sentence), and the next start judges the run from
// what is on the disk. Never throws.
void write_final(RunStore& store, const RunMeta& meta, const FinalRecordWords& words);

class Processor {
 public:
  Processor(RunStore& store, Bytes account_key, EngineStep engine, ProcessorOptions options = {});
  // Shuts down, then waits for the running job to end.
  ~Processor() = default;
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  // Queues the run by its ids; the worker reads its record afresh when it starts.
  // Throws ProcessorStopped after shutdown.
  std::future<void> submit(const RunMeta& meta);
  // Accepts no more jobs and cancels the queued ones; the running job goes on to
  // its end. Does not wait.
  void shutdown();
  // Whether a run is being read now.
  bool busy() const { return jobs_.busy(); }
  bool idle() const { return jobs_.idle(); }

 private:
  void process(const std::string& owner, const std::string& run_id);
  std::vector<InputDocument> input_documents(const RunMeta& meta);

  RunStore& store_;
  const Bytes account_key_;
  EngineStep engine_;
  ProcessorOptions options_;
  // Last, so the worker stops before what it reads goes.
  JobQueue jobs_;
};

}  // namespace cw
