// The desktop search over a client's kept index of its runs and batches: entries
// made once per source, a batch's remade only when the supplier book changes.
#include "app/binderquill/search_index.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <unordered_set>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/documents/search/search.h"
#include "engine/documents/wire_members.h"

namespace cw::binderquill {
namespace {

// A run's entries are of a version: "1" held the statement's own fields only; "2"
// adds each row's description and confirmed payee, followed by a digest of those
// payees when there are any, so that a payee confirmed later remakes the entries.
// A kept source of any other stamp is made again.
constexpr std::string_view RUN_STAMP = "2";

Json member_or_null(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? Json(nullptr) : *found;
}

// The stored index's two maps; empty for a file absent, damaged or of another shape.
std::pair<Json, Json> stored_index(const std::optional<Json>& index) {
  Json sources = Json::object();
  Json entries = Json::object();
  if (!index || !index->is_object()) return {sources, entries};
  const Json stored_sources = member_or_null(*index, "sources");
  const Json stored_entries = member_or_null(*index, "entries");
  const auto usable = [](const Json& member) { return member.is_null() || member.is_object(); };
  if (!usable(stored_sources) || !usable(stored_entries)) return {sources, entries};
  if (stored_sources.is_object()) sources = stored_sources;
  if (stored_entries.is_object()) entries = stored_entries;
  return {sources, entries};
}

// The stamp kept for `key`, none when its entries are not there to keep.
std::optional<std::string> kept_stamp(const Json& sources, const Json& entries, const std::string& key) {
  const auto stamp = sources.find(key);
  const auto listed = entries.find(key);
  if (stamp == sources.end() || !stamp->is_string() || listed == entries.end() || !listed->is_array())
    return std::nullopt;
  return stamp->get<std::string>();
}

Json entries_json(const std::vector<documents::Entry>& made) {
  Json list = Json::array();
  for (const documents::Entry& entry : made) list.push_back(entry.to_json());
  return list;
}

// The payees confirmed for the run's rows, from its codes side file. Codes that do
// not read give no payees: the rows are still found by their descriptions, and the
// coding screens name the damage.
documents::RowPayees run_payees(RunStore& runs, const RunMeta& meta) {
  documents::RowPayees payees;
  std::optional<Json> codes;
  try {
    codes = runs.extra(meta, "codes");
  } catch (const InvalidValue&) {  // not JSON
    return payees;
  }
  if (!codes || !codes->is_object()) return payees;
  const Json statements = member_or_null(*codes, "statements");
  if (!statements.is_object()) return payees;
  for (const auto& [ref, rows] : statements.items()) {
    if (!rows.is_object()) continue;
    for (const auto& [key, code] : rows.items()) {
      const Json payee = member_or_null(code, "payee");
      if (!payee.is_string() || payee.get<std::string>().empty()) continue;
      std::int64_t index = 0;
      const auto [stop, error] = std::from_chars(key.data(), key.data() + key.size(), index);
      if (key.empty() || error != std::errc() || stop != key.data() + key.size()) continue;
      payees[ref][index] = payee.get<std::string>();
    }
  }
  return payees;
}

std::string run_stamp(const documents::RowPayees& payees) {
  if (payees.empty()) return std::string(RUN_STAMP);
  Json listed = Json::array();
  for (const auto& [ref, rows] : payees)
    for (const auto& [index, payee] : rows) listed.push_back(Json::array({ref, index, payee}));
  return std::string(RUN_STAMP) + ":" + sha256_hex(dumps(listed)).substr(0, 16);
}

}  // namespace

std::string book_stamp_text(const SupplierBook& book) {
  std::vector<std::pair<std::string, Json>> triples;
  for (const auto& [id, entry] : book.suppliers.entries())
    triples.emplace_back(id, Json::array({id, member_or_null(entry, "name"), member_or_null(entry, "registration")}));
  std::vector<std::pair<std::string, Json>> pairs;
  for (const auto& [key, choice] : book.assignments.entries())
    pairs.emplace_back(key, Json::array({key, member_or_null(choice, "supplier_id")}));
  // Byte order of UTF-8 is code-point order.
  const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(triples.begin(), triples.end(), by_key);
  std::stable_sort(pairs.begin(), pairs.end(), by_key);
  Json suppliers = Json::array();
  for (auto& triple : triples) suppliers.push_back(std::move(triple.second));
  Json choices = Json::array();
  for (auto& pair : pairs) choices.push_back(std::move(pair.second));
  return dumps(Json::array({std::move(suppliers), std::move(choices)}));
}

std::string book_stamp(const SupplierBook& book) { return sha256_hex(book_stamp_text(book)).substr(0, 16); }

Json Binderquill::search(const Principal& who, std::string_view client_id, std::string_view query,
                         const std::optional<std::string>& kind) {
  std::vector<documents::Entry> all;
  {
    std::lock_guard hold(lock_);
    const std::string tenant = who.tenant();
    const std::filesystem::path path = file(tenant, client_id, SEARCH_INDEX);
    auto [sources, entries] = stored_index(read_loose(path));
    const SupplierBook supplier_book = book(tenant, client_id);
    const std::string stamp = book_stamp(supplier_book);
    std::unordered_set<std::string> live;
    bool changed = false;

    for (const auto& [meta, result] : client_batches(who, client_id)) {
      const std::string key = "documents:" + meta.run_id;
      live.insert(key);
      if (kept_stamp(sources, entries, key) == stamp) continue;
      try {
        documents::SupplierNames names;
        const auto listed = result.find("documents");
        if (listed != result.end() && listed->is_array()) {
          for (const Json& document : *listed) {
            const Json ref_value = member_or_null(document, "document_ref");
            const std::string ref = ref_value.is_string() ? ref_value.get<std::string>() : dumps(ref_value);
            std::optional<std::string> name;
            const documents::Identification ident = identification(supplier_book, meta.run_id + "/" + ref, document);
            if (ident.supplier_id)
              if (const Json* record = supplier_book.suppliers.find(*ident.supplier_id))
                if (const Json found = member_or_null(*record, "name"); found.is_string())
                  name = found.get<std::string>();
            names[ref] = name;
          }
        }
        entries[key] = entries_json(documents::document_entries(result, meta.run_id, names));
      } catch (const documents::MissingMember&) {
        // A stored result that lacks what a document needs gives no entries, as a
        // run's that does not read.
        entries[key] = Json::array();
      } catch (const documents::WrongType&) {
        entries[key] = Json::array();
      }
      sources[key] = stamp;
      changed = true;
    }

    for (const auto& [meta, result] : client_runs(who, client_id)) {
      const std::string key = "runs:" + meta.run_id;
      live.insert(key);
      // A run's result never changes: its entries are remade only when they are of
      // an older version or its confirmed payees changed.
      const documents::RowPayees payees = run_payees(runs, meta);
      const std::string stamp_now = run_stamp(payees);
      if (kept_stamp(sources, entries, key) == stamp_now) continue;
      entries[key] = entries_json(documents::statement_entries(result, meta.run_id, payees));
      sources[key] = stamp_now;
      changed = true;
    }

    for (Json* map : {&entries, &sources}) {
      std::vector<std::string> gone;
      for (const auto& [key, value] : map->items())
        if (!live.contains(key)) gone.push_back(key);
      for (const std::string& key : gone) map->erase(key);
      changed = changed || !gone.empty();
    }

    if (changed) write_kept(path, Json{{"sources", sources}, {"entries", entries}}, write_options);
    for (const auto& [key, listed] : entries.items())
      for (const Json& entry : listed)
        if (entry.is_object()) all.push_back(documents::Entry::from_json(entry));
  }

  std::optional<documents::EntryKind> wanted;
  if (kind) wanted = from_name<documents::EntryKind>(*kind);
  Json results = Json::array();
  for (const documents::Entry& found : documents::search(all, query, wanted))
    results.push_back(documents::found_form(found, query));
  return Json{{"client_id", std::string(client_id)}, {"results", std::move(results)}};
}

}  // namespace cw::binderquill
