#include "app/store/processor.h"

#include <chrono>
#include <thread>

#include "app/store/storage_check.h"
#include "engine/core/log.h"
#include "engine/ocr/page_listener.h"

namespace cw {
namespace {

constexpr const char* APP_LOG = "cobblewhistle.app";

constexpr FinalRecordWords RUN_FINAL_WORDS = {.result_kept = RECORD_NOT_SAVED,
                                              .result_not_kept = RESULT_NOT_SAVED,
                                              .event = "run_record_not_saved",
                                              .id_key = "run"};

}  // namespace

bool mark_started(RunStore& store, RunMeta& meta, std::string_view sentence, const char* event, const char* id_key) {
  try {
    store.update(meta);
    return true;
  } catch (const std::exception& error) {
    log_event(spdlog::level::warn, APP_LOG, event,
              {{id_key, LogId(meta.run_id)}, {"exception", LogId(exception_type_name(error))}});
  }
  meta.status = std::string(STATUS_FAILED);
  meta.error = std::string(sentence);
  if (const auto trouble = storage_trouble(store.root())) *meta.error += " " + *trouble;
  try {
    if (store.meta(meta.owner, meta.run_id)) store.update(meta);
  } catch (const std::exception&) {
    // Not even this write is taken: the next start finds the run interrupted.
  }
  return false;
}

void write_final(RunStore& store, const RunMeta& meta, const FinalRecordWords& words) {
  for (int attempt = 1;; ++attempt) {
    try {
      if (store.meta(meta.owner, meta.run_id)) store.update(meta);
      return;
    } catch (const std::exception& error) {
      if (attempt >= FINAL_WRITE_ATTEMPTS) {
        log_event(spdlog::level::warn, APP_LOG, words.event,
                  {{words.id_key, LogId(meta.run_id)}, {"exception", LogId(exception_type_name(error))}});
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(FINAL_WRITE_PAUSE_MS));
  }
  RunMeta held = meta;
  if (held.status == STATUS_DONE) {
    held.status = std::string(STATUS_FAILED);
    held.error = std::string(store.result_whole(meta) ? words.result_kept : words.result_not_kept);
    if (const auto trouble = storage_trouble(store.root())) *held.error += " " + *trouble;
  }
  store.hold_record(held);
}

Processor::Processor(RunStore& store, Bytes account_key, EngineStep engine, ProcessorOptions options)
    : store_(store),
      account_key_(std::move(account_key)),
      engine_(std::move(engine)),
      options_(std::move(options)),
      jobs_("qz-engine_0") {}

std::future<void> Processor::submit(const RunMeta& meta) {
  return jobs_.submit([this, owner = meta.owner, run_id = meta.run_id] { process(owner, run_id); });
}

void Processor::shutdown() { jobs_.shutdown(); }

std::vector<InputDocument> Processor::input_documents(const RunMeta& meta) {
  std::vector<InputDocument> inputs;
  for (const StoredFile& file : meta.files) {
    const auto path = store_.file_path(meta, file.file_id);
    if (!path) throw StoredFileMissing(file.file_id);
    inputs.push_back(
        InputDocument::make({.path = *path, .display_name = file.name, .currency_assertion = file.currency_assertion}));
  }
  return inputs;
}

void Processor::process(const std::string& owner, const std::string& run_id) {
  auto found = store_.meta(owner, run_id);
  // Deleted after it was queued: nothing to do and nothing to say.
  if (!found) return;
  RunMeta meta = std::move(*found);
  meta.status = std::string(STATUS_PROCESSING);
  if (!mark_started(store_, meta, RUN_NOT_STARTED, "run_not_started", "run")) return;
  try {
    const std::vector<InputDocument> inputs = input_documents(meta);
    PageCounter counter(store_, meta, options_.clock);
    // Each file read is written at once: the progress tells the files apart.
    const CountInputs files_read([&meta, &counter] {
      ++meta.files_done;
      counter.save();
    });
    const EngineOutput output = engine_(inputs, account_key_, [&counter] { counter(); });
    try {
      if (output.write_result) {
        store_.write_result(meta, output.write_result);
      } else {
        store_.save_result(meta, output.result_json);
      }
    } catch (const std::exception& error) {
      // The run was read; it is the disk that did not take its result.
      meta.status = std::string(STATUS_FAILED);
      meta.error = std::string(RESULT_NOT_SAVED);
      if (const auto trouble = storage_trouble(store_.root())) *meta.error += " " + *trouble;
      log_event(spdlog::level::warn, APP_LOG, "run_result_not_saved",
                {{"run", LogId(run_id)}, {"exception", LogId(exception_type_name(error))}});
      write_final(store_, meta, RUN_FINAL_WORDS);
      return;
    }
    if (output.write_view) {
      // The view only spares the exports a reading of the result: a run without one
      // is exported from its result, so the run is done all the same.
      try {
        store_.write_view(meta, output.write_view);
      } catch (const std::exception& error) {
        log_event(spdlog::level::warn, APP_LOG, "view_not_stored",
                  {{"run", LogId(run_id)}, {"exception", LogId(exception_type_name(error))}});
      }
    }
    // The run list's summary is kept now, so that no list reads the result: the one the
    // engine made as it wrote the result, else one read from the result this once.
    try {
      if (output.summary) {
        store_.keep_summary(meta, *output.summary);
      } else {
        (void)store_.result_summary(meta);
      }
    } catch (const std::exception& error) {
      log_event(spdlog::level::warn, APP_LOG, "summary_not_kept",
                {{"run", LogId(run_id)}, {"exception", LogId(exception_type_name(error))}});
    }
    meta.status = std::string(STATUS_DONE);
    meta.error = std::nullopt;
    log_event(spdlog::level::info, APP_LOG, "run_done",
              {{"run", LogId(run_id)}, {"inputs", inputs.size()}, {"statements", output.statement_count}});
  } catch (const std::exception& error) {
    meta.status = std::string(STATUS_FAILED);
    meta.error = std::string(ENGINE_FAILED);
    // The error's type only: its message may name a file.
    log_event(spdlog::level::warn, APP_LOG, "run_failed",
              {{"run", LogId(run_id)}, {"exception", LogId(exception_type_name(error))}});
  }
  // The final status and page count together, unless the run was deleted meanwhile.
  write_final(store_, meta, RUN_FINAL_WORDS);
}

}  // namespace cw
