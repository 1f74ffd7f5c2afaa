#pragma once
// A client's confirmed history as "history.json" holds it: entry key to entry
// object, in recording order. The file may hold 200,000 members, so its top level
// is read into a vector with a hash index instead of an ordered Json object (whose
// every insertion searches the members before it), and each member keeps its value
// as the store's own JSON text: recording or forgetting one scope copies the other
// members' text without building them as Json.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/categorise/base.h"
#include "engine/core/json.h"

namespace cw::clients {

// The entry object: description, account, tax_code, direction, when, source.
Json confirmation_to_json(const categorise::Confirmation& confirmation);
// Throws InvalidValue (not an object, a "when" that holds no ISO 8601 date) or
// NotFound (no description or account) for an unreadable entry.
categorise::Confirmation confirmation_from_json(const Json& entry);

// True when `key` begins with `scope` followed by "|".
bool sits_under(std::string_view key, std::string_view scope);

class HistoryMembers {
 public:
  // Entry key and the value's text as dumps() writes it.
  using Member = std::pair<std::string, std::string>;

  // A key already held keeps its place and takes the new value.
  void set_value(std::string key, const Json& value);
  void set_text(std::string key, std::string value_text);
  const std::vector<Member>& members() const { return members_; }
  // Removes every member whose key sits under `scope`; answers how many went.
  std::size_t remove_under(std::string_view scope);
  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }

  // The JSON object, in member order.
  Json to_json() const;
  // The store's one-line ASCII text of that object, written in one pass.
  std::string text() const;

 private:
  void reindex(std::size_t slot_count);
  void place(std::size_t member);

  std::vector<Member> members_;
  // Open addressing over the members' key hashes: a slot holds a member's place + 1.
  std::vector<std::size_t> hashes_;
  std::vector<std::uint32_t> slots_;
};

// The members of the file's top-level object; none when the file is missing or its
// top level is no object. A byte-order mark, malformed UTF-8 or malformed JSON
// throws InvalidValue.
HistoryMembers read_history_file(const std::filesystem::path& path);
HistoryMembers parse_history(std::string_view text);

}  // namespace cw::clients
