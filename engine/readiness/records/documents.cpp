/*
 * Builds one period record per wanted document of a batch and moves such records to and from their
 * stored JSON. document_records walks the wire object, counting duplicate flags and taking the
 * date from printed_date. It carries a person's events and set-aside over from the earlier record
 * of the same id, but leaves held_after_lock empty for a later step to fill. The month a document
 * counts in is derived from its date on each call, so it is never stored. to_json and from_json
 * must agree on member names and on which members may be absent.
 */
#include "engine/readiness/records/documents.h"

#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/documents/one_document.h"

namespace cw::readiness {

namespace {

// An absent or null array member reads as none; any other non-array is not the wire's shape.
const Json* list_member(const Json& object, const char* name) {
  if (!object.is_object()) throw InvalidValue("a document element is not an object");
  const auto it = object.find(name);
  // The pointer returned points into the caller's object, so that object must outlive its use.
  if (it == object.end() || it->is_null()) return nullptr;
  if (!it->is_array()) throw InvalidValue("a document member is not an array");
  return &*it;
}

}  // namespace

// Takes the first non-empty value named "date", going through records and then values in order. A
// record that is not an object throws, while a value that is not one is passed over.
Text printed_date(const Json& document) {
  const Json* records = list_member(document, "records");
  if (!records) return std::nullopt;
  for (const Json& record : *records) {
    const Json* values = list_member(record, "values");
    if (!values) continue;
    for (const Json& value : *values) {
      if (!value.is_object()) continue;
      const auto name = value.find("name");
      if (name == value.end() || !name->is_string() || name->get_ref<const std::string&>() != "date") continue;
      const auto text = value.find("value");
      if (text == value.end() || !stored::truthy(*text)) continue;
      // Ten characters hold an extended date, so "2024-03-31T08:00" is cut to "2024-03-31" before
      // reading.
      const std::string head = stored::text(*text).substr(0, 10);
      const auto prefix = read_iso8601_date_prefix(head);
      // An unreadable date ends the search: later dates of the document are not tried in its
      // place. An empty one was skipped above and does let the search go on.
      if (!prefix) return std::nullopt;
      return iso(prefix->date);
    }
  }
  return std::nullopt;
}

Text DocumentRecord::month() const { return month_of(date); }

// A post event does not count here, unlike in StatementRecord::exported, which accepts all three
// kinds.
bool DocumentRecord::exported() const {
  for (const Event& event : events)
    if (event.kind == event_kind_name(EventKind::kExport) || event.kind == event_kind_name(EventKind::kBulkExport))
      return true;
  return false;
}

// Holds one month at most. An undated document gives an empty set, so hold_on_arrival finds no
// locked month to hold it from.
std::set<std::string> DocumentRecord::affected_months() const {
  std::set<std::string> out;
  if (auto own = month()) out.insert(*own);
  return out;
}

Json DocumentRecord::to_json() const {
  Json out = Json::object();
  out["record_id"] = record_id;
  out["batch_id"] = batch_id;
  out["ref"] = ref;
  out["kind"] = kind ? Json(*kind) : Json(nullptr);
  out["disposition"] = disposition;
  out["date"] = date ? Json(*date) : Json(nullptr);
  out["duplicate_flags"] = duplicate_flags;
  out["harvested_at"] = harvested_at;
  out["set_aside"] = set_aside ? set_aside->to_json() : Json(nullptr);
  Json event_list = Json::array();
  for (const Event& event : events) event_list.push_back(event.to_json());
  out["events"] = std::move(event_list);
  stored::put_held_after_lock(out, held_after_lock);
  // Said only of a document read so, in the words every place describing it uses.
  if (read_as_one_by_answer) {
    // Only the flag is read back by from_json; the note is written for readers of the JSON.
    out["read_as_one_by_answer"] = true;
    out["answer_note"] = std::string(documents::READ_AS_ONE_BY_ANSWER);
  }
  return out;
}

bool DocumentRecord::held_in(std::string_view month) const { return stored::held_in(held_after_lock, month); }

DocumentRecord DocumentRecord::from_json(const Json& data) {
  if (!data.is_object()) throw DamagedRecord("damaged period record: not an object");
  using namespace stored;
  // Absent and null both read as none; a value of another type is kept as its JSON text.
  auto as_text = [&](const char* name) -> Text {
    const Json value = optional_member(data, name);
    if (value.is_null()) return std::nullopt;
    return text(value);
  };
  DocumentRecord record;
  record.record_id = text(required(data, "record_id"));
  record.batch_id = text(required(data, "batch_id"));
  record.ref = text(required(data, "ref"));
  record.kind = as_text("kind");
  record.disposition = text(required(data, "disposition"));
  record.date = as_text("date");
  record.duplicate_flags = whole(required(data, "duplicate_flags"));
  record.harvested_at = text(required(data, "harvested_at"));
  record.set_aside = stored::set_aside(data);
  record.events = stored::events(data);
  record.held_after_lock = stored::held_after_lock(data);
  const Json answered = optional_member(data, "read_as_one_by_answer");
  // Absent or null means false, so a record without the member still loads; any other type than a
  // boolean fails the record.
  if (!answered.is_null() && !answered.is_boolean()) throw DamagedRecord("damaged period record: an answer is not a flag");
  record.read_as_one_by_answer = answered.is_boolean() && answered.get<bool>();
  return record;
}

std::vector<DocumentRecord> document_records(const Json& wire, const std::string& batch_id, const DocumentRefs* refs,
                                             const std::string& now, const FlagCounts* extra_flags,
                                             const std::map<std::string, DocumentRecord>* previous,
                                             const FlagCounts* open_flags) {
  std::vector<DocumentRecord> out;
  const Json* documents = list_member(wire, "documents");
  if (!documents) return out;
  for (const Json& document : *documents) {
    if (!document.is_object()) throw InvalidValue("a document element is not an object");
    const std::string ref = stored::text(document.at("document_ref"));
    // Unwanted documents are dropped before their records or disposition are read, so only their
    // reference has to be present.
    if (refs && !refs->count(ref)) continue;
    // Sums the lengths of the "duplicates" arrays: two records with 2 and 1 entries give 3. An
    // extra count of 2 for this document then makes 5.
    std::int64_t flags = 0;
    if (const Json* records = list_member(document, "records")) {
      for (const Json& record : *records)
        if (const Json* duplicates = list_member(record, "duplicates"))
          flags += static_cast<std::int64_t>(duplicates->size());
    }
    if (extra_flags) {
      const auto it = extra_flags->find(ref);
      if (it != extra_flags->end()) flags += it->second;
    }
    if (open_flags) {
      const auto it = open_flags->find(ref);
      // Replaces the sum instead of adding to it: with 5 counted so far and an open count of 1,
      // the record says 1. This must therefore stay after the extra flags.
      if (it != open_flags->end()) flags = it->second;
    }
    // The same form keys `previous`; changing it would lose the events and set-aside of records
    // already filed.
    const std::string record_id = batch_id + "/" + ref;
    const DocumentRecord* earlier = nullptr;
    if (previous) {
      const auto it = previous->find(record_id);
      if (it != previous->end()) earlier = &it->second;
    }
    const auto kind = document.find("kind");
    // The values are positional and follow the field order of DocumentRecord, so a field inserted
    // there must be inserted here too.
    out.push_back(DocumentRecord{
        record_id, batch_id, ref,
        kind == document.end() || kind->is_null() ? Text() : Text(stored::text(*kind)),
        stored::text(document.at("disposition")), printed_date(document), flags, now,
        earlier ? earlier->set_aside : std::nullopt, earlier ? earlier->events : std::vector<Event>{}});
    out.back().read_as_one_by_answer = documents::read_as_one_by_answer(document);
  }
  return out;
}

DocumentRecord with_document_event(const DocumentRecord& record, const Event& event) {
  DocumentRecord copy = record;
  copy.events.push_back(event);
  return copy;
}

}  // namespace cw::readiness
