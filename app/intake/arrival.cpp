/*
 * Takes an arrival's items from claimed to dispatched: each is prepared, written to the store,
 * sorted by its decided route and handed to the sink with its group. The groups hold copies, so
 * dispatch updates and stores those while the claimed list keeps the prepared state. An error in
 * preparing marks only its own item. An error in dispatching ends the whole pass, except a
 * StorageError from the sink, which becomes part of the items' record.
 */
#include "app/intake/arrival.h"

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "app/intake/store.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/intake/types.h"

namespace cw::intake {
namespace {

namespace fs = std::filesystem;

constexpr const char* INTAKE_LOG = "cobblewhistle.intake";
constexpr std::string_view DETECTION_FAILED = "detection_failed";

// The upload of one item, reading from a stream the caller keeps open until the sink answers.
Upload upload_of(const Intake& intake, const IntakeItem& item, Route route,
                 std::vector<std::unique_ptr<std::ifstream>>& streams) {
  const auto path = intake.store->file_path(item);
  if (!path) throw NotFound("an item to dispatch has no stored file");
  const std::string stored_suffix = path->extension().string();
  // Each stream lives on the heap because the reader made below refers to it: when the vector
  // grows, only the pointers move and the stream stays where it is.
  auto& stream = streams.emplace_back(std::make_unique<std::ifstream>(*path, std::ios::binary));
  if (!*stream) throw IoError("an item's stored file could not be read");
  // A photo stored as PNG keeps its name, with the stored suffix after it.
  const std::string name = suffix_of(item.name) == stored_suffix ? item.name : item.name + stored_suffix;
  // The currency asserted for an item is passed on for statements only; a document upload carries
  // none.
  return Upload{.name = name,
                .stream = istream_reader(*stream),
                .extension = to_lower(stored_suffix),
                .currency = route == Route::statement ? item.currency_assertion : std::nullopt};
}

// No decision, a missing key and a value that is not text all give an empty string, which matches
// no route in process_arrival.
std::string decision_text(const IntakeItem& item, std::string_view key) {
  if (!item.decision || !item.decision->is_object()) return {};
  const auto found = item.decision->find(key);
  return found != item.decision->end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// The items must not be empty, since the first one stands for the group when the sink is called.
void dispatch(const Intake& intake, std::span<IntakeItem> items, Route route, const std::optional<std::string>& kind,
              Source source, const std::optional<std::string>& by) {
  std::optional<RunMeta> meta;
  std::optional<std::string> refusal;
  {
    // Closed when the sink has answered, whatever it answered.
    std::vector<std::unique_ptr<std::ifstream>> streams;
    std::vector<Upload> uploads;
    // All files are opened before the sink is called, so a missing or unreadable one throws before
    // anything is handed over and before any attempt is recorded.
    for (const IntakeItem& item : items) uploads.push_back(upload_of(intake, item, route, streams));
    try {
      if (route == Route::statement) {
        meta = intake.sink->statements(items.front(), uploads);
      } else {
        if (!kind) throw InvalidValue("a document dispatch names no kind");
        meta = intake.sink->documents(items.front(), uploads, *kind);
      }
    } catch (const StorageError& refused) {
      // From here on either meta or refusal is set, never both, and the attempts below take their
      // target, run and file ids from meta alone.
      refusal = refused.what();
    }
  }
  const std::string at = utc_now();
  // File ids count from 1 in the order of the uploads, so the third item gets "document_3". The
  // loop must therefore keep the order in which the uploads were built.
  std::int64_t index = 0;
  for (IntakeItem& item : items) {
    ++index;
    // The number is worked out before the attempt is added: an item with two earlier attempts gets
    // 3.
    item.attempts.push_back(Attempt{
        .n = static_cast<std::int64_t>(item.attempts.size()) + 1,
        .route = std::string(route_name(route)),
        .kind = route == Route::document ? kind : std::nullopt,
        .source = std::string(source_name(source)),
        .at = at,
        .by = by,
        .target =
            meta ? std::optional<std::string>(target_name(route == Route::statement ? Target::runs : Target::documents))
                 : std::nullopt,
        .run_id = meta ? std::optional<std::string>(meta->run_id) : std::nullopt,
        .file_id = meta ? std::optional<std::string>("document_" + std::to_string(index)) : std::nullopt,
        .refusal = refusal});
    // A refused item is also marked dispatched; only the refusal on its latest attempt tells the
    // two outcomes apart.
    item.state = std::string(state_name(State::dispatched));
    intake.store->update(item);
  }
  log_event(spdlog::level::info, INTAKE_LOG, "intake_dispatched",
            {{"route", LogId(route_name(route))},
             {"kind", LogId(route == Route::document && kind ? *kind : "None")},
             {"items", items.size()},
             {"refused", LogId(refusal ? "True" : "False")}});
}

// Prepares every claimed item before the first group is sent, because a group can only go out
// whole once all its members are known.
void process_arrival(const Intake& intake, std::string_view tenant, std::string_view arrival_id,
                     const RouteDecider& decide) {
  std::vector<IntakeItem> claimed = intake.store->claim_arrival(tenant, arrival_id);
  std::vector<IntakeItem> statements;
  std::map<std::string, std::vector<IntakeItem>> documents;
  std::size_t ready = 0;
  for (IntakeItem& item : claimed) {
    try {
      prepare(intake, item, decide);
    } catch (const std::exception& error) {
      log_event(spdlog::level::warn, INTAKE_LOG, "intake_prepare_failed",
                {{"item", LogId(item.item_id)}, {"exception", LogId(exception_type_name(error))}});
      // State and decision are both replaced, so whatever prepare had set in them before it failed
      // does not remain.
      item.state = std::string(state_name(State::not_identified));
      item.decision = Json{{"route", route_name(Route::not_identified)},
                           {"reason", DETECTION_FAILED},
                           {"kind", nullptr},
                           {"detail", nullptr},
                           {"source", source_name(Source::engine)},
                           {"decided_at", utc_now()}};
    }
    // Written before any dispatch, so the decision is already stored if a later dispatch throws.
    intake.store->update(item);
    // Only items still processing and holding a decision go on; one that prepare has settled in
    // another state ends here.
    if (!item.is(State::processing) || !item.decision) continue;
    const std::string route = decision_text(item, "route");
    if (route == route_name(Route::statement)) {
      statements.push_back(item);
      ++ready;
    } else if (route == route_name(Route::document)) {
      // The map groups by the kind's text and keeps the kinds sorted, which fixes the order of the
      // batches.
      documents[decision_text(item, "kind")].push_back(item);
      ++ready;
    }
  }
  // Statements first, then one batch per kind in the order of the kind's text.
  if (!statements.empty()) dispatch(intake, statements, Route::statement, std::nullopt, Source::engine, std::nullopt);
  for (auto& [kind, items] : documents) dispatch(intake, items, Route::document, kind, Source::engine, std::nullopt);
  // Reached only when every dispatch has returned. The "dispatched" figure counts the items handed
  // over, including those in a group the store refused.
  log_event(spdlog::level::info, INTAKE_LOG, "intake_arrival_done", {{"items", claimed.size()}, {"dispatched", ready}});
}

}  // namespace cw::intake
