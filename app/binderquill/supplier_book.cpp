/*
 * Turns a supplier book into JSON and back, and lists its suppliers as plain records. Reading is
 * strict about shape and lenient about single entries: a section of the wrong kind or a supplier
 * without a name refuses the whole book, while a rule or decision that cannot be read is left out.
 * records() relies on that name check. What reading leaves out is also missing from the JSON
 * written afterwards.
 */
#include "app/binderquill/supplier_book.h"

#include <string>

namespace cw::binderquill {
namespace {

using categorise::SupplierRule;
using categorise::suppliers::Decision;

// Null, false, 0, "", [] and {} all count as empty, so a section holding one of them reads as
// absent and not as a wrong shape.
bool empty_value(const Json& value) {
  if (value.is_null()) return true;
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_number()) return value == 0;
  if (value.is_string()) return value.get_ref<const std::string&>().empty();
  return value.empty();
}

std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : dumps(value); }

// The section's entries; none when it is absent or empty of any kind.
const Json* section(const Json& data, const char* name) {
  const auto found = data.find(name);
  if (found == data.end() || empty_value(*found)) return nullptr;
  if (!found->is_object()) throw BookShapeError(std::string("a section of the supplier book is not an object"));
  return &*found;
}

}  // namespace

std::vector<documents::Supplier> SupplierBook::records() const {
  std::vector<documents::Supplier> records;
  records.reserve(suppliers.size());
  for (const auto& [id, entry] : suppliers.entries()) {
    std::optional<std::string> registration;
    // A null registration stays none, while one stored as a number becomes its text, 123 as "123".
    if (const auto found = entry.find("registration"); found != entry.end() && !found->is_null())
      registration = text_of(*found);
    records.push_back({.id = id, .name = text_of(entry.at("name")), .registration = registration});
  }
  return records;
}

Json SupplierBook::to_json() const {
  Json data = Json::object();
  // All four sections are written, even when empty. Each is filled before the next key is added,
  // so no reference into `data` is used after it has grown.
  Json& supplier_entries = data["suppliers"] = Json::object();
  for (const auto& [id, entry] : suppliers.entries()) supplier_entries[id] = entry;
  Json& rule_entries = data["rules"] = Json::object();
  for (const auto& [id, rule] : rules.entries()) rule_entries[id] = rule.to_json();
  Json& choice_entries = data["assignments"] = Json::object();
  for (const auto& [key, entry] : assignments.entries()) choice_entries[key] = entry;
  Json& decision_entries = data["decisions"] = Json::object();
  for (const auto& [key, decision] : decisions.entries()) decision_entries[key] = decision.to_json();
  return data;
}

SupplierBook SupplierBook::from_json(const Json& data) {
  SupplierBook book;
  if (data.is_null()) return book;
  if (!data.is_object()) throw BookShapeError("the supplier book is not an object");
  // The four sections are looked up before any entry is read, so a wrong shape is thrown whatever
  // the entries hold.
  const Json* rules = section(data, "rules");
  const Json* decisions = section(data, "decisions");
  const Json* suppliers = section(data, "suppliers");
  const Json* assignments = section(data, "assignments");
  if (rules != nullptr) {
    for (const auto& [id, entry] : rules->items()) {
      if (!entry.is_object()) continue;
      try {
        book.rules.set(id, SupplierRule::from_json(entry));
      } catch (const std::exception&) {
        // A rule its checks refuse is left out; the next save drops it.
      }
    }
  }
  if (decisions != nullptr) {
    for (const auto& [key, entry] : decisions->items()) {
      if (!entry.is_object()) continue;
      try {
        // A decision that cannot be read is skipped like a rule, without refusing the book.
        book.decisions.set(key, Decision::from_json(entry));
      } catch (const std::exception&) {
      }
    }
  }
  if (suppliers != nullptr) {
    for (const auto& [id, entry] : suppliers->items()) {
      if (!entry.is_object()) continue;
      // Every reader of the book names the supplier; an entry without a name is
      // refused whole rather than failing later half way through a change.
      if (!entry.contains("name")) throw BookShapeError("a supplier entry has no name");
      // The entry is kept as it was read, fields unknown here included, and to_json writes it back
      // that way.
      book.suppliers.set(id, entry);
    }
  }
  if (assignments != nullptr) {
    // Choices are not checked beyond being objects, so readers such as delete_supplier test for
    // supplier_id themselves.
    for (const auto& [key, entry] : assignments->items())
      if (entry.is_object()) book.assignments.set(key, entry);
  }
  return book;
}

}  // namespace cw::binderquill
