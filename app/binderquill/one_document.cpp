// A person's answer that the pages of a file refused as several documents, for a line
// after its close, are all the document's: kept in the batch's books.json and the batch
// read again on the document worker, the file then read as one; taken back, it is read
// again without it. Nothing is read as one without the answer.
#include "app/binderquill/binderquill.h"

#include "app/binderquill/batch_books.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/wire_access.h"
#include "app/service/document_batches.h"
#include "app/service/http_error.h"
#include "app/store/document_answers.h"
#include "app/store/document_processor.h"
#include "engine/core/log.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NO_DOCUMENT = "No such document in this batch.";
constexpr std::string_view ALREADY_SPLIT = "This document was already split or merged.";
constexpr std::string_view NOT_ASKED =
    "Only a file refused as several documents for a line after its close can be answered that its pages are all "
    "one document's.";

Json answer_reply(const RunMeta& meta) { return Json{{"batch_id", meta.run_id}, {"status", meta.status}}; }

}  // namespace

Json Binderquill::answer_pages(const Principal& who, const RunMeta& batch, const std::string& ref,
                               bool one_document) {
  std::lock_guard hold(lock_);
  // Read afresh under the lock: of two answers at once, the second finds the batch queued.
  std::optional<RunMeta> found = documents.meta(batch.owner, batch.run_id);
  if (!found) throw ApiError(404, BATCH_GONE);
  RunMeta meta = std::move(*found);
  if (meta.status == STATUS_FAILED) throw ApiError(409, meta.error.value_or(std::string(DOCUMENTS_FAILED)));
  const std::optional<Json> wire = meta.status == STATUS_DONE ? documents.result(meta) : std::nullopt;
  if (!wire) throw ApiError(409, BATCH_BUSY);
  const Json* document = find_document(*wire, ref);
  if (document == nullptr) throw ApiError(404, NO_DOCUMENT);
  Json books = books_of(documents, meta);
  const bool answered = answered_refs(books).contains(ref);
  // Given twice, or taken back where none was given: nothing to read again.
  if (answered == one_document) return answer_reply(meta);
  if (one_document && !document->contains("foreign_line")) throw ApiError(409, NOT_ASKED);
  if (is_marked(books, ref)) throw ApiError(409, ALREADY_SPLIT);
  refuse_locked_batch(who, meta, *wire, {ref});

  Json& answers = books[std::string(ONE_DOCUMENT_ANSWERS)];
  if (!answers.is_object()) answers = Json::object();
  if (one_document) {
    answers[ref] = Json{{"by", who.id}, {"at", now_text()}, {"line", document->at("foreign_line")}};
  } else {
    answers.erase(ref);
  }
  // The record first: a books.json the disk refuses then leaves the batch done as it was,
  // and a stop before the batch is read again leaves it queued with its answer, read
  // again at the next start.
  const RunMeta was = meta;
  meta.status = std::string(STATUS_QUEUED);
  meta.error = std::nullopt;
  meta.files_done = 0;
  meta.pages_read = 0;
  documents.update(meta);
  try {
    documents.save_extra(meta, "books", dumps(books));
  } catch (const std::exception&) {
    try {
      documents.update(was);
    } catch (const std::exception& error) {
      // The batch stays queued with the answers as they were: the next start finds its
      // result read with them, done.
      log_event(spdlog::level::warn, BOOKS_LOGGER, "answer_record_not_restored",
                {{"exception", LogId(exception_type_name(error))}});
    }
    throw;
  }
  submit(meta);
  log_event(spdlog::level::info, BOOKS_LOGGER, one_document ? "pages_answered_one_document" : "answer_taken_back");
  return answer_reply(meta);
}

}  // namespace cw::binderquill
