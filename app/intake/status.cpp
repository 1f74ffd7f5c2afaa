/*
 * Works out what the inbox says about one item, as JSON. status_of goes through its cases in a
 * fixed order, and the first that fits decides: quarantine, then the item's own state, then the
 * run or batch its latest attempt points at. Only a finished result reaches the views, whose
 * status may then be changed for duplicates and for locked months. describe lays out the item's
 * fields and merges that status over them. Both take an optional RunReads, so one answer about
 * many items can share its reads.
 */
#include "app/intake/status.h"

#include <array>

#include "app/intake/internal/json_members.h"
#include "app/intake/pairing.h"
#include "app/intake/result_views.h"
#include "app/intake/store.h"

namespace cw::intake {
namespace {

// Promises a file that is still kept, so status_of uses it only after file_path has found one.
constexpr std::string_view REREAD =
    "The service stopped before this finished. The file is still kept: choose how to read it again.";

Json optional_text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

Json reading() { return Json{{"status", status_name(Status::reading)}}; }

// Absent and empty count alike, so an empty code or error gets the fallback sentence instead of
// showing as blank text.
bool is_blank(const std::optional<std::string>& value) { return !value || value->empty(); }

constexpr std::array<std::string_view, 12> MONTH_NAMES = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};

// "2024-01" as "January 2024"; anything else as it is.
std::string month_words(const std::string& month) {
  // The length is checked first, so the indexes 4 to 6 below exist. "2024-1" has six characters
  // and comes back as it is.
  if (month.size() != 7 || month[4] != '-') return month;
  // For "2024-11" this gives 1 * 10 + 1 = 11, which picks index 10, "November". The range check
  // keeps the index inside the twelve names, so "2024-13" comes back unchanged.
  const int number = (month[5] - '0') * 10 + (month[6] - '0');
  if (number < 1 || number > 12) return month;
  return std::string(MONTH_NAMES[static_cast<std::size_t>(number - 1)]) + " " + month.substr(0, 4);
}

// The sentence of a file kept apart from locked months, naming them.
std::string kept_apart_text(const std::vector<std::string>& months) {
  std::string named;
  for (std::size_t i = 0; i < months.size(); ++i) {
    // Three months read "January 2024, February 2024 and March 2024": at i = 1 a comma is added,
    // at i = 2 the last name is reached and gets " and ".
    if (i > 0) named += i + 1 == months.size() ? " and " : ", ";
    named += month_words(months[i]);
  }
  return "Kept apart from " + named + (months.size() == 1 ? ", which is locked" : ", which are locked") +
         ": it counts there once the month is reopened.";
}

}  // namespace

Json status_of(const Intake& intake, const IntakeItem& item, const std::string& who, RunReads* shared) {
  RunReads own;
  RunReads& reads = shared != nullptr ? *shared : own;
  // A quarantine code wins over every state.
  if (item.is(State::quarantined) || item.quarantine) {
    // An item in the quarantined state without a code still needs one to show, so the state's own
    // word stands in.
    const std::string code = is_blank(item.quarantine) ? std::string("quarantined") : *item.quarantine;
    return Json{{"status", status_name(Status::quarantined)},
                {"reason",
                 {{"code", code},
                  {"text", sentence_of(QUARANTINE, code).value_or("Held for a person.")},
                  {"detail", optional_text(item.refusal)}}}};
  }
  if (item.is(State::received) || item.is(State::processing)) return reading();
  if (item.is(State::refused)) {
    // A missing or unknown code still gives a sentence; the detail keeps the raw code, or null
    // when there is none.
    const std::string code = item.refusal.value_or("");
    return needs("refused", sentence_of(SENTENCES, code).value_or("The file was refused."),
                 {{"detail", optional_text(item.refusal)}});
  }
  if (item.is(State::not_identified)) {
    // The decision may be absent, and its reason missing, empty or not a string. The type is
    // tested before get, which would throw on another type; all these cases end as
    // NOTHING_MATCHED.
    const Json reason = item.decision ? member(*item.decision, "reason") : Json(nullptr);
    const std::string code = reason.is_string() && !reason.get<std::string>().empty()
                                 ? reason.get<std::string>()
                                 : std::string(NOTHING_MATCHED);
    return needs("not_identified", sentence_of(NOT_IDENTIFIED, code).value_or("Not identified."),
                 {{"detail", code}});
  }

  const std::optional<Attempt> attempt = item.latest();
  // No attempt has been recorded yet, so there is no run to ask about and the item still reads as
  // in progress.
  if (!attempt) return reading();
  // A store's refusal of the run or batch is already a sentence.
  if (attempt->refusal || !attempt->run_id)
    return needs("refused", is_blank(attempt->refusal) ? std::string("The file could not be started.")
                                                      : *attempt->refusal);
  // One flag picks the store, the view and the word given to held_apart, so the three must agree.
  // A target other than runs is looked up among the documents.
  const bool into_run = attempt->target == target_name(Target::runs);
  RunStore& store = into_run ? *intake.runs : *intake.documents;
  const std::optional<RunMeta> meta = reads.meta(store, who, *attempt->run_id);
  if (!meta) return needs("result_gone", "Its result is no longer kept (retention).");
  if (meta->status == STATUS_QUEUED || meta->status == STATUS_PROCESSING) return reading();
  // The result is fetched only for a finished run. A run that ended otherwise, or one whose result
  // is missing, leaves null and is answered as refused.
  const Json* result = meta->status == STATUS_DONE ? reads.result(store, *meta) : nullptr;
  if (!result) {
    // The item still holds its file: choosing its route again reads it, where a new
    // upload would only make a second item of the same file.
    if (meta->error == INTERRUPTED && intake.store->file_path(item)) return needs("refused", std::string(REREAD));
    return needs("refused", is_blank(meta->error) ? std::string("The file could not be read.") : *meta->error);
  }

  Json view = into_run ? statement_view(intake, item, *attempt, *meta, *result, reads)
                       : document_view(intake, item, *attempt, *meta, *result, reads);
  // Only a ready or exported view turns into a duplicate; one that still needs something keeps its
  // own status and reason.
  if ((view["status"] == "ready" || view["status"] == "exported") && !item.duplicates.empty())
    view["status"] = status_name(Status::duplicate);
  // A file that reached a locked month is kept apart from it, whatever else it reads as.
  std::vector<std::string> held;
  try {
    if (intake.held_apart)
      held = intake.held_apart(item.tenant, into_run ? "statement" : "document", *meta, attempt->file_id.value_or(""));
  } catch (const std::exception&) {
    // Month-end files that cannot be read leave the item as its result reads; the
    // month-end says what is damaged.
  }
  if (!held.empty()) {
    const std::string text = kept_apart_text(held);
    // Added whatever the status is. A view already changed to duplicate above keeps that status
    // and carries the months here.
    view["held_apart"] = Json{{"months", held}, {"text", text}};
    // Not ready for the month it reached: it waits for the month's reopening.
    if (view["status"] == "ready") {
      const Json waiting = needs("kept_apart", text, {{"months", Json(held)}});
      // Merged member by member, so the status and reason are replaced while the rest of the
      // statement or document view stays.
      for (auto it = waiting.begin(); it != waiting.end(); ++it) view[it.key()] = it.value();
    }
  }
  return view;
}

Json describe(const Intake& intake, const IntakeItem& item, const std::string& who, bool keys, RunReads* reads) {
  const std::optional<Attempt> latest = item.latest();
  const Json decision = item.decision ? *item.decision : Json(nullptr);
  Json run = nullptr;
  // The run stays null unless the latest attempt has a run id with text in it, which also makes
  // the dereference below valid.
  if (latest && !is_blank(latest->run_id))
    run = Json{{"kind", optional_text(latest->target)}, {"id", *latest->run_id}, {"file_id", optional_text(latest->file_id)}};
  Json duplicates = Json::array();
  for (const Json& entry : item.duplicates) duplicates.push_back(entry);

  // Route and kind come from the latest attempt when there is one, since it tells what was really
  // tried, and otherwise from the decision. has_file is true for a single stored file and for
  // capture pages alike.
  Json view = {
      {"item_id", item.item_id},
      {"arrival_id", item.arrival_id},
      {"client_id", optional_text(item.client_id)},
      {"channel", item.channel},
      {"received_at", item.received_at},
      {"name", item.name},
      {"file_kind", optional_text(item.kind)},
      {"has_file", item.stored_name.has_value() || !item.pages.empty()},
      {"currency_assertion", optional_text(item.currency_assertion)},
      {"size", item.size},
      {"sender", optional_text(item.sender)},
      {"confirmation_code", optional_text(item.confirmation_code)},
      {"decision", decision},
      {"route", latest ? Json(latest->route) : member(decision, "route")},
      {"document_kind", latest ? optional_text(latest->kind) : member(decision, "kind")},
      {"run", std::move(run)},
      // Every field of each attempt in its declared order, as the record writes it.
      {"attempts", attempts_json(item)},
      {"duplicates", std::move(duplicates)},
  };
  const Json status = status_of(intake, item, who, reads);
  // Merged last, so a status member replaces an item field of the same name.
  for (auto it = status.begin(); it != status.end(); ++it) view[it.key()] = it.value();

  const std::string keys_member(KEYS_MEMBER);
  if (!keys) {
    view.erase(keys_member);
  } else if (item.content_key) {
    // The view may have brought no keys, or something that is no array; the item's content key
    // then starts a new list. Without a content key the view's own keys stay as they are.
    Json pairs = view.contains(keys_member) && view[keys_member].is_array() ? view[keys_member] : Json::array();
    pairs.push_back(Json::array({"same_bytes", *item.content_key}));
    view[keys_member] = std::move(pairs);
  }
  return view;
}

}  // namespace cw::intake
