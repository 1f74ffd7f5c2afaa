#pragma once
// Document period records: what month-end keeps of one document of a batch.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/readiness/records/records.h"

namespace cw::readiness {

struct DocumentRecord {
  std::string record_id;
  std::string batch_id;
  std::string ref;
  Text kind;
  std::string disposition;
  Text date;
  std::int64_t duplicate_flags = 0;
  std::string harvested_at;
  std::optional<SetAside> set_aside = std::nullopt;
  std::vector<Event> events = {};
  // The months that were locked when the document arrived (see StatementRecord).
  std::vector<std::string> held_after_lock = {};
  // Its pages were read as one document by a person's answer that they are all its own.
  bool read_as_one_by_answer = false;

  Text month() const;
  bool held_in(std::string_view month) const;
  bool exported() const;
  std::set<std::string> affected_months() const;
  Json to_json() const;
  // Throws DamagedRecord on a damaged record.
  static DocumentRecord from_json(const Json& data);
  bool operator==(const DocumentRecord&) const = default;
};

using DocumentRefs = std::set<std::string>;
using FlagCounts = std::map<std::string, std::int64_t>;

// One record per wanted document of the batch, in the batch's order. A null `refs`
// takes every document. Throws on a document of another shape than the wire object's.
std::vector<DocumentRecord> document_records(const Json& wire, const std::string& batch_id, const DocumentRefs* refs,
                                             const std::string& now, const FlagCounts* extra_flags = nullptr,
                                             const std::map<std::string, DocumentRecord>* previous = nullptr,
                                             const FlagCounts* open_flags = nullptr);

DocumentRecord with_document_event(const DocumentRecord& record, const Event& event);

// The printed date of one document object of the wire, as an extended ISO date.
Text printed_date(const Json& document);

}  // namespace cw::readiness
