/*
 * Sends one intake item down the path a person picked. choose_route runs its refusals first, none
 * of which writes anything, then claims the item through the store's transition, records the
 * choice on the claimed copy and hands that copy to dispatch as a list of one. The refusals judge
 * the caller's copy, which may be stale by the time of the claim, so the claim tests state and
 * attempt count again on the stored item.
 */
#include "app/intake/route_choice.h"

#include <algorithm>

#include "app/intake/arrival.h"
#include "app/intake/store.h"
#include "app/service/http_error.h"
#include "engine/core/unicode.h"
#include "engine/documents/model.h"

namespace cw::intake {
namespace {

constexpr std::string_view STILL_ARRIVING = "This file is still being received. Choose once it has arrived.";
constexpr std::string_view NOT_KEPT = "This file was not kept, so it cannot be read another way.";
constexpr std::string_view TRY_AGAIN_FIRST = "This file has not been read yet. Try it again first.";
constexpr std::string_view BEING_READ = "This file is being read. Choose again once it has its result.";
constexpr std::string_view NOT_A_STATEMENT_TYPE = "Statements are not read from this type of file.";
constexpr std::string_view CHOOSE_KIND = "Choose which kind of document this is.";
constexpr std::string_view ALREADY_SENT = "This file is already being sent to be read. Wait for its result.";

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& suffixes, std::string_view suffix) {
  return std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end();
}

// Whether the last attempt's run or batch is still waiting for, or under, the engine.
bool in_flight(const Intake& intake, const IntakeItem& item, const std::string& who) {
  const auto last = item.latest();
  if (!last || !last->run_id) return false;
  // Runs and batches live in separate stores, so the id is looked up in the one the attempt's
  // target names.
  RunStore& store = last->target == target_name(Target::runs) ? *intake.runs : *intake.documents;
  const auto meta = store.meta(who, *last->run_id);
  // A run the store does not return counts as not in flight, so a missing record does not block a
  // new choice.
  return meta && (meta->status == STATUS_QUEUED || meta->status == STATUS_PROCESSING);
}

}  // namespace

IntakeItem choose_route(const Intake& intake, const IntakeItem& item, Route route,
                        const std::optional<std::string>& kind, const std::string& by, const std::string& who,
                        const std::optional<std::string>& currency) {
  // An item another choice has just claimed is in processing too and stops here; in_flight below
  // covers items already dispatched.
  if (item.is(State::quarantined) || item.is(State::received) || item.is(State::processing))
    throw ApiError(409, STILL_ARRIVING);
  const auto path = intake.store->file_path(item);
  // An interrupted or unscanned item still holds its file: what it offers is a retry.
  if (item.is(State::refused) && path && item.refusal && is_retryable(*item.refusal))
    throw ApiError(409, TRY_AGAIN_FIRST);
  // Retryable refusals that still have a file were answered above, so this must stay after that
  // check or they would be reported as not kept.
  if (item.is(State::refused) || !path) throw ApiError(409, NOT_KEPT);
  if (in_flight(intake, item, who)) throw ApiError(409, BEING_READ);
  const std::string suffix = to_lower(path->extension().string());
  if (route == Route::statement && !listed(STATEMENT_SUFFIXES, suffix)) throw ApiError(409, NOT_A_STATEMENT_TYPE);
  if (route == Route::document &&
      (!kind || !from_name<documents::DocumentKind>(*kind) || !listed(DOCUMENT_SUFFIXES, suffix)))
    throw ApiError(400, CHOOSE_KIND);

  // Claimed only while no attempt was added since the caller read the item: a choice
  // that lands just after another has dispatched it is the same race lost.
  auto claimed = intake.store->transition(item.tenant, item.item_id, {State::not_identified, State::dispatched},
                                          State::processing, [&item](IntakeItem& current) {
                                            // If the caller saw one attempt and the stored item
                                            // now has two, the claim fails and the answer is
                                            // ALREADY_SENT.
                                            if (current.attempts.size() != item.attempts.size()) return false;
                                            current.claimed_at = utc_now();
                                            return true;
                                          });
  if (!claimed) throw ApiError(409, ALREADY_SENT);
  IntakeItem& chosen = *claimed;
  const Json choice = {
      {"route", route_name(route)}, {"kind", kind ? Json(*kind) : Json(nullptr)}, {"by", by}, {"at", utc_now()}};
  // A decision of another source is left as it stands.
  if (!chosen.decision || chosen.decision->value("source", Json()) == Json(source_name(Source::engine))) {
    // The engine's other members stay and only "chosen" is replaced; an item without a decision
    // starts from an empty object.
    Json decision = chosen.decision && chosen.decision->is_object() ? *chosen.decision : Json::object();
    decision.erase("chosen");
    decision["chosen"] = choice;
    chosen.decision = std::move(decision);
  }
  // Without a stated currency an earlier assertion stays in place.
  if (route == Route::statement && currency) chosen.currency_assertion = currency;
  // The vector holds a copy, so what dispatch changes shows in one.front() and not in chosen.
  std::vector<IntakeItem> one = {chosen};
  dispatch(intake, one, route, route == Route::document ? kind : std::nullopt, Source::person, by);
  return one.front();
}

}  // namespace cw::intake
