// A person's verdict on a document's duplicate flags, kept in the batch's books.json.
#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/wire_access.h"
#include "app/service/document_batches.h"
#include "app/service/http_error.h"
#include "engine/core/log.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NO_DOCUMENT = "No such document in this batch.";
constexpr std::string_view NO_FLAG = "This document carries no duplicate flag to settle.";

// The reference points into `enriched`, so the caller has to keep that value alive or copy what it
// gets. A document that enrichment leaves out is answered 404 like an unknown one.
const Json& state_in(const Json& enriched, std::string_view ref) {
  const Json* document = find_document(enriched, ref);
  if (document == nullptr) throw ApiError(404, NO_DOCUMENT);
  return document->at("duplicate");
}

}  // namespace

// A null body reopens the document by erasing its settlement; any other body must carry an
// outcome, which is recorded over an earlier one.
Json Binderquill::settle(const Principal& who, const RunMeta& meta, const Json& body, std::string_view ref) {
  std::lock_guard hold(lock_);
  const std::optional<Json> result = meta.status == "done" ? documents.result(meta) : std::nullopt;
  if (!result || find_document(*result, ref) == nullptr) throw ApiError(404, NO_DOCUMENT);
  refuse_locked_batch(who, meta, *result, {std::string(ref)});
  // Copied into a value, because state_in returns a reference into the temporary from enrich,
  // which ends with this statement.
  const Json current = state_in(enrich(who, meta, *result), ref);

  Json side = side_object(documents, meta, "books");
  Json settlements = member_object(side, "duplicates");
  const bool reopen = body.is_null();
  std::string outcome = "reopened";
  if (reopen) {
    settlements.erase(std::string(ref));
  } else {
    const Json& flags = current.at("flags");
    // Only a new verdict needs a flag. Reopening skips this check, and erasing a reference that
    // has no settlement changes nothing.
    if (flags.empty()) throw ApiError(409, NO_FLAG);
    outcome = body.at("outcome").get<std::string>();
    // The ids of the flags as they stand now go into the settlement, tying the verdict to the
    // flags it was given on.
    std::vector<std::string> ids;
    for (const Json& flag : flags) ids.push_back(flag.at("id").get<std::string>());
    settlements[std::string(ref)] =
        documents::Settlement{.outcome = from_name<documents::SettlementOutcome>(outcome).value(),
                              .by = Json(who.id),
                              .at = now_text(),
                              .flags = std::move(ids)}
            .to_json();
  }
  // The whole file goes back, so the split, merge and origin entries stay as they were.
  side["duplicates"] = std::move(settlements);
  documents.save_extra(meta, "books", dumps(side));

  // Enriched afresh after the save; `current` still holds the state from before it.
  Json answer = state_in(enrich(who, meta, *result), ref);
  log_event(spdlog::level::info, BOOKS_LOGGER, "duplicate_settled", {{"outcome", LogId(outcome)}});
  return answer;
}

}  // namespace cw::binderquill
