/*
 * Decides whether a document counts as a possible duplicate, and copies a batch without the
 * documents a caller names. Each named ref must pass duplicate_flagged before anything is copied,
 * so one bad ref stops the call with no partial result.
 */
#include "engine/documents/exports/exclusion.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/documents/wire_members.h"

namespace cw::documents {
namespace {

// A stored value read as true or false the way the service stored it.
bool truth_of(const Json& value) {
  // Null, zero, empty text and an empty array or object read as false. Text is judged by its
  // length alone, so "false" reads as true.
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_null()) return false;
  if (value.is_number()) return value != 0;
  if (value.is_string()) return !value.get<std::string>().empty();
  return !value.empty();
}

}  // namespace

bool duplicate_flagged(const Json& document) {
  const Json& state = optional_member(document, "duplicate");
  // A stored answer settles it both ways: false here returns false even when the records still
  // list duplicates.
  if (state.is_object() && state.contains("blocks_publishing")) return truth_of(state.at("blocks_publishing"));
  for (const Json& record : list_member(document, "records")) {
    if (!list_member(record, "duplicates").empty()) return true;
  }
  return false;
}

Json without(const Json& wire, const std::vector<std::string>& excluded) {
  const Json& documents = list_member(wire, "documents");
  // The pointers look into wire, which stays unchanged for the whole call.
  std::unordered_map<std::string, const Json*> by_ref;
  for (const Json& document : documents)
    by_ref.try_emplace(text_of(required_member(document, "document_ref")), &document);
  for (const std::string& ref : excluded) {
    const auto found = by_ref.find(ref);
    if (found == by_ref.end() || !duplicate_flagged(*found->second)) throw ExclusionRefused();
  }
  const std::unordered_set<std::string> left_out(excluded.begin(), excluded.end());
  Json kept = Json::array();
  for (const Json& document : documents) {
    if (!left_out.contains(text_of(required_member(document, "document_ref")))) kept.push_back(document);
  }
  Json result = wire;
  result["documents"] = std::move(kept);
  return result;
}

}  // namespace cw::documents
