#pragma once
// The one place the engine learns which statement readers exist. READERS lists
// every reader instance in ascending character order of its registry name, however
// the entries are written down; a duplicate name or id fails the first use of the
// registry. A reader component adds its instance with one entry in
// registry_entries.cpp.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/reader.h"

namespace cw {

struct RegistryEntry {
  // The registry's own label for the instance, e.g. "TD_VISA_TEXT".
  std::string_view name;
  const Reader* reader;
};

using ReaderList = std::vector<const Reader*>;

// The entries as written down in registry_entries.cpp, in any order.
std::vector<RegistryEntry> registry_entries();
// The entries sorted by name; throws InvalidValue on a duplicate name or reader id.
ReaderList build_registry(std::vector<RegistryEntry> entries);

// Every registered reader, in registry order. Built once, on first use.
class ReaderRegistry {
 public:
  const ReaderList& list() const;
  std::size_t size() const { return list().size(); }
  bool empty() const { return list().empty(); }
  const Reader& operator[](std::size_t index) const { return *list()[index]; }
  ReaderList::const_iterator begin() const { return list().begin(); }
  ReaderList::const_iterator end() const { return list().end(); }
};
inline constexpr ReaderRegistry READERS{};

// The readers whose acquisitions hold this label, in registry order; none for a
// label that names no acquisition.
ReaderList candidate_readers(std::string_view acquisition, const ReaderList& readers = READERS.list());
// Every reader's id mapped to its period join.
std::map<std::string, PeriodJoin> period_joins(const ReaderList& readers = READERS.list());
// The doc_kind of the first reader with this id; none for no id or an unknown one.
std::optional<DocKind> doc_kind_for(const std::optional<std::string>& profile_id,
                                        const ReaderList& readers = READERS.list());

}  // namespace cw
