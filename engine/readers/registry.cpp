#include "engine/readers/registry.h"

#include <algorithm>
#include <set>

#include "engine/core/errors.h"

namespace cw {

ReaderList build_registry(std::vector<RegistryEntry> entries) {
  // Registry order is the character order of the names, never the order in which
  // components happen to be written down.
  std::sort(entries.begin(), entries.end(),
            [](const RegistryEntry& a, const RegistryEntry& b) { return a.name < b.name; });
  ReaderList readers;
  readers.reserve(entries.size());
  std::set<std::string_view> ids;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const RegistryEntry& entry = entries[index];
    if (entry.reader == nullptr) throw InvalidValue("registry entry " + std::string(entry.name) + " has no reader");
    if (index > 0 && entries[index - 1].name == entry.name) {
      throw InvalidValue("registry name " + std::string(entry.name) + " is registered twice");
    }
    // A second reader with an existing id would be shadowed in the document-kind
    // lookup and overwrite the first one's period join.
    if (!ids.insert(entry.reader->id).second) {
      throw InvalidValue("reader id " + entry.reader->id + " is registered twice");
    }
    readers.push_back(entry.reader);
  }
  return readers;
}

const ReaderList& ReaderRegistry::list() const {
  static const ReaderList readers = build_registry(registry_entries());
  return readers;
}

ReaderList candidate_readers(std::string_view acquisition, const ReaderList& readers) {
  ReaderList candidates;
  const std::optional<Acquisition> label = from_name<Acquisition>(acquisition);
  for (const Reader* reader : readers) {
    if (label && reader->acquisitions.contains(*label)) candidates.push_back(reader);
  }
  return candidates;
}

std::map<std::string, PeriodJoin> period_joins(const ReaderList& readers) {
  std::map<std::string, PeriodJoin> joins;
  for (const Reader* reader : readers) joins.emplace(reader->id, reader->period_join);
  return joins;
}

std::optional<DocKind> doc_kind_for(const std::optional<std::string>& profile_id, const ReaderList& readers) {
  if (!profile_id) return std::nullopt;
  for (const Reader* reader : readers) {
    if (reader->id == *profile_id) return reader->doc_kind;
  }
  return std::nullopt;
}

}  // namespace cw
