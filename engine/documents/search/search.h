#pragma once
// The desktop search over what the engine read: one entry per document of a batch
// and per statement of a run, and a query of words every one of which must match.
// Entries hold only printed, confirmed values; nothing is matched loosely.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

enum class EntryKind : int { kDocument = 0, kStatement = 1 };

}  // namespace documents

template <>
struct NameTable<documents::EntryKind> {
  static constexpr std::array<std::pair<documents::EntryKind, std::string_view>, 2> entries = {{
      {documents::EntryKind::kDocument, "document"},
      {documents::EntryKind::kStatement, "statement"},
  }};
};

namespace documents {

inline constexpr std::size_t MAX_RESULTS = 200;

// One search entry. Fields are JSON values as stored, so an entry read back from
// the index is taken unchanged; matching reads a field only when it is text.
// `rows` (statements only) lists each row's printed description and the payee a
// person confirmed for it, as {"index", "description", "payee"}; entries made
// before rows were kept have none and are searched by the fields they hold.
struct Entry {
  Json id;
  Json type;
  Json source_id;
  Json ref;
  Json status;
  Json supplier = nullptr;
  Json date = nullptr;
  Json total = nullptr;
  Json invoice_number = nullptr;
  Json account = nullptr;
  Json period_start = nullptr;
  Json period_end = nullptr;
  Json rows = nullptr;

  // All twelve keys, nulls written; "rows" after them only when the entry has rows.
  Json to_json() const;
  // Absent keys read as null; other keys are ignored; nothing is validated.
  static Entry from_json(const Json& data);
  bool operator==(const Entry&) const = default;
};

// Supplier names identified for a batch's documents, by document ref.
using SupplierNames = std::map<std::string, std::optional<std::string>>;

// One entry per document, in batch order. Printed values come only from a document
// holding exactly one record, and only those whose words were confirmed. Throws
// MissingMember or WrongType when the wire object lacks what an entry needs.
std::vector<Entry> document_entries(const Json& wire, std::string_view batch_id, const SupplierNames& suppliers);

// Confirmed payees of a run's rows: statement ref, then row index.
using RowPayees = std::map<std::string, std::map<std::int64_t, std::string>>;

// One entry per statement of a run result, in the run's order, each with its rows'
// descriptions and confirmed payees; none when the object cannot be read as a run
// result.
std::vector<Entry> statement_entries(const Json& wire, std::string_view run_id, const RowPayees& payees = {});

// The entries of `kind` (any kind when none) that every word of `query` matches,
// newest first (a document by its date, a statement by its period end, then by id
// descending), at most MAX_RESULTS.
std::vector<Entry> search(const std::vector<Entry>& entries, std::string_view query,
                          std::optional<EntryKind> kind = std::nullopt);

// A found entry as answered: its JSON form with "rows" cut to the rows whose
// description or payee a word of `query` names, so a hit shows which rows it found.
Json found_form(const Entry& entry, std::string_view query);

}  // namespace documents
}  // namespace cw
